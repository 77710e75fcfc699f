#pragma once
// The progress store: named 32-bit integers that the game remembers between scenes and runs.
//
// The in-memory map is the truth for reads; reads and stores act on it at once. The keys changed
// since the last commit go to an SQLite file in one transaction at the end of every frame
// (commitFrame), so a process that dies loses nothing committed; flush() also makes them survive
// a power loss, syncing on a thread of its own so that no frame waits for the disk. A file that is not a usable store is moved aside and a fresh one made; a file
// that cannot be written leaves the game running on memory, saying so once on stderr, and every
// later commit tries again until the pending keys are out. Nothing here throws or aborts.
// Main thread only (the syncing thread has its own connection and touches nothing here).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bv {

class PrefsDatabase;
class PrefsSyncer;
struct PrefsContents;

// A key known at compile time; caches its slot in the store so a read costs one array index.
// Declare it once, e.g. `inline constexpr PrefKey kLevels{"levels"};`.
struct PrefKey {
    constexpr explicit PrefKey(std::string_view name) : name(name) {}
    std::string_view name;
    mutable std::uint32_t slot = 0;     // cached slot index
    mutable std::uint32_t storeId = 0;  // which store instance the cache belongs to (0 = none)
};

class PrefsStore {
public:
    // A store on memory only (tests, benchmarks): commits write nothing.
    PrefsStore();
    ~PrefsStore();  // commits what is pending, then closes the file
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The store kept in `file`, loaded into memory; on memory only (and retrying) when the file
    // cannot be written. Never throws, never null.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/binrovia/prefs.sqlite3, else ~/.local/share/binrovia/prefs.sqlite3.
    static std::filesystem::path defaultFile();

    // The stored value; 0 (or `def`) when the key was never stored. Keys are exact text.
    std::int32_t read(std::string_view key) const;
    std::int32_t read(std::string_view key, std::int32_t def) const;
    std::int32_t read(const PrefKey& key) const;  // same answers, one array index once cached
    std::int32_t read(const PrefKey& key, std::int32_t def) const;
    // Whether the key was ever stored.
    bool exists(std::string_view key) const;
    bool exists(const PrefKey& key) const;
    // Sets the value now for every later read; written to the file at the next commit.
    void store(std::string_view key, std::int32_t value);
    void store(const PrefKey& key, std::int32_t value);

    // End of every frame: the keys changed since the last commit, in one transaction.
    void commitFrame();
    // Commits now and starts syncing everything committed so far to disk.
    void flush();
    // Returns once the syncs started so far are done (the store's end waits for them too).
    void waitForFlush();

    // Every stored key and its value, sorted by key (the console's `dump keys`).
    std::vector<std::pair<std::string, std::int32_t>> entries() const;
    // Called on every store() (also of an unchanged value), after the value is set.
    void setObserver(std::function<void(std::string_view key, std::int32_t value)> observer);
    // The file behind the store; empty for a store on memory only.
    const std::filesystem::path& file() const { return file_; }
    // True while the values reach the file; false on memory only or while writing fails.
    bool persistent() const;

private:
    struct Slot {
        std::int32_t value = 0;
        bool exists = false;     // stored at least once (here or in the file)
        bool dirty = false;      // listed in dirty_, waiting for the next commit
        bool onDisk = false;     // the file holds diskValue for this key
        std::int32_t diskValue = 0;
        const std::string* key = nullptr;  // the index_ entry's key (its nodes never move)
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::uint32_t slotOf(const PrefKey& key) const {
        if (key.storeId != id_) cache(key);
        return key.slot;
    }
    void cache(const PrefKey& key) const;
    std::uint32_t slotOf(std::string_view key) const;  // made (never stored) when missing
    const Slot* find(std::string_view key) const;
    void set(std::uint32_t slot, std::int32_t value);
    void take(const PrefsContents& contents);  // rows of a freshly opened file
    void carry(const PrefsContents& carried);  // rows of a moved-aside file, to be written anew
    bool connect();
    bool writePending();
    void reportFailure(std::string_view reason);
    void dropAfter(std::string_view error);  // a write of the open file failed
    void reportSyncFailure();                 // when the syncing thread's last sync failed

    std::uint32_t id_;
    // Lookups of a PrefKey add a slot for a key never stored, so the cache also works for it.
    mutable std::vector<Slot> slots_;
    mutable std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> index_;
    std::vector<std::uint32_t> dirty_;
    std::function<void(std::string_view, std::int32_t)> observer_;
    std::filesystem::path file_;
    std::unique_ptr<PrefsDatabase> db_;
    std::unique_ptr<PrefsSyncer> syncer_;  // after db_: stops before the file closes
    bool failing_ = false;   // a failure was reported and writing has not worked since
    bool fileRead_ = false;  // the file's rows were read at least once
};

inline std::int32_t PrefsStore::read(const PrefKey& key) const { return slots_[slotOf(key)].value; }

inline std::int32_t PrefsStore::read(const PrefKey& key, std::int32_t def) const {
    const Slot& s = slots_[slotOf(key)];
    return s.exists ? s.value : def;
}

inline bool PrefsStore::exists(const PrefKey& key) const { return slots_[slotOf(key)].exists; }

}  // namespace bv
