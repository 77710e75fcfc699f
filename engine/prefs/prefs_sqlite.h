#pragma once
// Internal to the prefs store: the SQLite file behind it, a table prefs(key TEXT PRIMARY KEY,
// value INTEGER) in write-ahead-log mode. Game code uses PrefsStore, never this.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bv {

struct PrefsRow {
    std::string key;
    std::int32_t value = 0;
};

// What the file held when it was opened.
struct PrefsContents {
    std::vector<PrefsRow> rows;
    std::vector<std::string> badKeys;  // rows whose value is not a 32-bit integer (skipped)
};

class PrefsDatabase {
public:
    enum class Status {
        Ok,
        Unusable,    // the file is not a store we can use (not a database, corrupt, another layout)
        Unwritable,  // the file or its folder cannot be written now (permissions, disk, lock)
    };
    struct Opened {
        Status status = Status::Unwritable;
        std::string reason;                 // why, when not Ok
        std::unique_ptr<PrefsDatabase> db;  // when Ok
        // contents hold the file's rows (also when Unwritable; when Unusable, the rows that
        // could be read out of it, to carry over into a fresh store)
        bool read = false;
        PrefsContents contents;
    };

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens the store at `file` for writing, creating it and its folder when missing, and reads
    // every row. A file found unusable is left exactly as it was.
    static Opened open(const std::filesystem::path& file);
    // Reads the rows of an existing file without writing anything (the game can still show the
    // player's progress when the store cannot be written). False when it cannot be read either.
    static bool readOnly(const std::filesystem::path& file, PrefsContents& contents);
    // A second connection to a store that open() made, good only for checkpoint(): the syncing
    // thread's own. Null with `error` set when the file cannot be opened.
    static std::unique_ptr<PrefsDatabase> attach(const std::filesystem::path& file,
                                                 std::string& error);

    // Writes `rows` in one transaction, durable against a process crash (not a power loss).
    // On failure nothing is written, `error` says why and stale() tells whether to reopen.
    bool write(const std::vector<std::pair<std::string_view, std::int32_t>>& rows,
               std::string& error);
    // Syncs every commit so far to disk: the checkpoint syncs the log before copying it into the
    // main file and syncs the main file afterwards.
    bool checkpoint(std::string& error);
    // After a failure: true unless it was a lock held by another connection, which passes by
    // itself; any other failure may have left this connection unable to write (a log opened
    // read-only, an I/O error), so the file is opened afresh before the next try.
    bool stale() const { return stale_; }

private:
    PrefsDatabase() = default;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    bool stale_ = false;

    bool failed(int rc, std::string& error);
    // Writes a probe key and reads it back in a transaction that is rolled back. SQLITE_OK, or
    // the rc of the failure, with `refused` saying why when the table itself refused the write.
    int roundTrip(std::string& refused);
};

// Renames a file that is not a usable store (with its -wal and -shm companions) to
// "<file>.corrupt-<UTC time as 20261223T084400>" (plus "-N" if that name is taken); `movedTo`
// gets the new name of the main file.
bool moveAsideUnusable(const std::filesystem::path& file, std::filesystem::path& movedTo,
                       std::string& error);

}  // namespace bv
