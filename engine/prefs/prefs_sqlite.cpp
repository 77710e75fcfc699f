#include "engine/prefs/prefs_sqlite.h"

#include "engine/prefs/prefs_layout.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include <fmt/format.h>

namespace bv {
namespace fs = std::filesystem;

namespace {

// A lock held by another copy of the game is waited for this long before the commit gives up and
// is retried at a later frame; short, since the wait stalls the frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";

// SQLite's message for the last failure, with the system's reason when a file operation failed.
std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    if (db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM ||
               primary == SQLITE_READONLY)) {
        const int err = sqlite3_system_errno(db);
        if (err != 0) text += fmt::format(" ({})", std::strerror(err));
    }
    return text;
}

// Only a file that SQLite itself calls damaged or foreign counts as unusable; anything else (I/O,
// permissions, locks, memory) may pass and must not cost the player a moved-aside file.
PrefsDatabase::Status statusOf(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return PrefsDatabase::Status::Unusable;
    return PrefsDatabase::Status::Unwritable;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a statement to its end and resets it for the next use.
int run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// Reads every row of prefs; rc of the failure otherwise.
int loadRows(sqlite3* db, PrefsContents& out) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const bool textKey = sqlite3_column_type(select, 0) == SQLITE_TEXT;
        std::string key;
        if (textKey) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            key.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        }
        const bool intValue = sqlite3_column_type(select, 1) == SQLITE_INTEGER;
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (textKey && intValue && value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            out.rows.push_back({std::move(key), static_cast<std::int32_t>(value)});
        } else {
            out.badKeys.push_back(textKey ? key : "(a key that is not text)");
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI for `file`, escaping the characters that URIs give a meaning.
std::string uriFor(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::string uri = "file:";
    for (char c : absolute.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri;
}

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &tm);
    return text;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool anyExists(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(fs::symlink_status(withSuffix(file, suffix), ec))) return true;
    return false;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(stmt);
    sqlite3_close(db_);  // the last connection checkpoints the log and removes it
}

PrefsDatabase::Opened PrefsDatabase::open(const fs::path& file) {
    Opened out;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            out.reason =
                fmt::format("cannot create the folder {}: {}", folder.string(), ec.message());
            return out;
        }
    }

    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase);
    sqlite3*& db = self->db_;
    auto fail = [&](int rc) {
        out.status = statusOf(rc);
        out.reason = describe(db, rc);
        return std::move(out);
    };
    // A file of another layout is not written to: its readable rows go with the store's answer,
    // to be carried over into a fresh store once the file is moved aside.
    auto foreign = [&](std::string reason) {
        out.status = Status::Unusable;
        out.reason = std::move(reason);
        out.contents = {};
        salvageRows(db, out.contents);
        out.read = true;
        return std::move(out);
    };
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Reading comes first and changes nothing, so a file found unusable is moved aside untouched.
    const LayoutVerdict layout = checkLayout(db);
    if (layout.kind == LayoutVerdict::Kind::Failed) return fail(layout.rc);
    if (layout.kind == LayoutVerdict::Kind::Foreign) return foreign(layout.reason);
    const bool hasTable = layout.kind == LayoutVerdict::Kind::Usable;
    out.read = !hasTable;  // no table, no rows
    if (hasTable) {
        rc = loadRows(db, out.contents);
        if (rc == SQLITE_ERROR)
            return foreign(fmt::format("its table prefs cannot be read ({})", sqlite3_errmsg(db)));
        if (rc != SQLITE_OK) return fail(rc);
        out.read = true;
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &self->begin_},
        {"COMMIT", &self->commit_},
        {"ROLLBACK", &self->rollback_},
    };
    for (const auto& [sql, stmt] : statements)
        if ((rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr)) != SQLITE_OK) return fail(rc);
    // An existing table is tried before the file is switched to the log, so that a file found
    // foreign is still moved aside exactly as it was.
    if (hasTable) {
        if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &self->upsert_, nullptr)) != SQLITE_OK)
            return rc == SQLITE_ERROR ? foreign(fmt::format("its table prefs refuses the store's "
                                                            "writes ({})",
                                                            sqlite3_errmsg(db)))
                                      : fail(rc);
        std::string refused;
        if ((rc = self->roundTrip(refused)) != SQLITE_OK)
            return refused.empty() ? fail(rc) : foreign(refused);
    }

    // The log keeps a frame's commit cheap; NORMAL syncs only at checkpoints, which still loses
    // nothing committed when the process dies, only (at worst) the last commits on a power loss.
    if ((rc = exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if (!hasTable) {
        if ((rc = exec(db, kCreateTable)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &self->upsert_, nullptr)) != SQLITE_OK)
            return fail(rc);
        std::string refused;
        if ((rc = self->roundTrip(refused)) != SQLITE_OK) return fail(rc);
    }

    out.status = Status::Ok;
    out.db = std::move(self);
    return out;
}

int PrefsDatabase::roundTrip(std::string& refused) {
    // A key no game code stores; the transaction is rolled back, so nothing of it stays. Both
    // ends of the value range, the second through the conflict path of the upsert.
    constexpr std::string_view kProbe = "\x01layout probe";
    constexpr std::int32_t kValues[] = {std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()};
    int rc = run(begin_);
    if (rc != SQLITE_DONE) return rc;
    for (std::int32_t value : kValues) {
        sqlite3_bind_text(upsert_, 1, kProbe.data(), static_cast<int>(kProbe.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        if ((rc = run(upsert_)) != SQLITE_DONE) break;
    }
    sqlite3_clear_bindings(upsert_);
    bool readBack = false;
    if (rc == SQLITE_DONE) {
        sqlite3_stmt* select = nullptr;
        rc =
            sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(select, 1, kProbe.data(), static_cast<int>(kProbe.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(select);
            readBack = rc == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER &&
                       sqlite3_column_int64(select, 0) == kValues[1] &&
                       sqlite3_step(select) == SQLITE_DONE;
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_DONE;
        }
        sqlite3_finalize(select);
    }
    const int primary = rc & 0xff;
    if (rc == SQLITE_DONE && !readBack)
        refused = "a value written to its table prefs does not read back the same";
    else if (primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR)
        refused =
            fmt::format("its table prefs refuses the store's writes ({})", sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    if (!refused.empty()) return SQLITE_ERROR;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PrefsDatabase::readOnly(const fs::path& file, PrefsContents& contents) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    // mode=ro still needs the log's shared-memory file; immutable reads the main file alone,
    // which after a clean exit holds everything.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = uriFor(file) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        PrefsContents read;
        if (rc == SQLITE_OK) rc = loadRows(db, read);
        sqlite3_close(db);
        if (rc == SQLITE_OK) {
            contents = std::move(read);
            return true;
        }
    }
    return false;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::attach(const fs::path& file, std::string& error) {
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase);
    // No CREATE: the file is the one the game's own connection made and keeps open.
    const int rc = sqlite3_open_v2(file.c_str(), &self->db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error = describe(self->db_, rc);
        return nullptr;
    }
    sqlite3_busy_timeout(self->db_, kBusyTimeoutMs);
    // A connection learns that the file is in log mode only once it has read it; until then
    // a checkpoint does nothing and says it worked.
    if (const int read = exec(self->db_, "PRAGMA schema_version"); read != SQLITE_OK) {
        error = describe(self->db_, read);
        return nullptr;
    }
    return self;
}

bool PrefsDatabase::failed(int rc, std::string& error) {
    error = describe(db_, rc);
    const int primary = rc & 0xff;
    stale_ = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
    return false;
}

bool PrefsDatabase::write(const std::vector<std::pair<std::string_view, std::int32_t>>& rows,
                          std::string& error) {
    int rc = run(begin_);
    if (rc != SQLITE_DONE) return failed(rc, error);
    for (const auto& [key, value] : rows) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        rc = run(upsert_);
        if (rc != SQLITE_DONE) break;
    }
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) rc = run(commit_);
    if (rc == SQLITE_DONE) return true;
    failed(rc, error);
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    return false;
}

bool PrefsDatabase::checkpoint(std::string& error) {
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return rc == SQLITE_OK || failed(rc, error);
}

bool moveAsideUnusable(const fs::path& file, fs::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utcTimestamp();
    fs::path target = base;
    for (int n = 1; anyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = fmt::format("cannot rename it to {}: {}", target.string(), ec.message());
        return false;
    }
    movedTo = target;
    // A log left beside the old file would be replayed into the fresh store: it goes with the
    // file, or is removed.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, withSuffix(target, suffix), ec);
        if (ec) fs::remove(companion, ec);
        if (ec) {
            error = fmt::format("cannot move or remove {}: {}", companion.string(), ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace bv
