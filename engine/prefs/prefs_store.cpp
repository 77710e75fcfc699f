#include "engine/prefs/prefs_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs_sqlite.h"
#include "engine/prefs/prefs_syncer.h"

namespace bv {
namespace fs = std::filesystem;

namespace {

// 0 is "no store" in a PrefKey's cache; ids are never reused, so a cache made for a store that
// is gone never matches a later one.
std::uint32_t nextStoreId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

std::string quotedList(const std::vector<std::string>& keys) {
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i)
        text += fmt::format("{}{:?}", i ? ", " : "", keys[i]);  // quoted, control chars escaped
    if (keys.size() > kShown) text += ", ...";
    return text;
}

}  // namespace

PrefsStore::PrefsStore() : id_(nextStoreId()) {}

PrefsStore::~PrefsStore() {
    if (!file_.empty() && !dirty_.empty()) writePending();
    waitForFlush();
}

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& file) {
    auto store = std::make_unique<PrefsStore>();
    if (file.empty()) return store;
    store->file_ = file;
    store->connect();
    return store;
}

fs::path PrefsStore::defaultFile() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') {  // a relative value is to be ignored
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return base / "binrovia" / "prefs.sqlite3";
}

// --- memory ---

void PrefsStore::cache(const PrefKey& key) const {
    key.slot = slotOf(key.name);
    key.storeId = id_;
}

std::uint32_t PrefsStore::slotOf(std::string_view key) const {
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    const auto slot = static_cast<std::uint32_t>(slots_.size());
    const auto it = index_.emplace(std::string(key), slot).first;
    slots_.push_back(Slot{});
    slots_.back().key = &it->first;
    return slot;
}

const PrefsStore::Slot* PrefsStore::find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second];
}

std::int32_t PrefsStore::read(std::string_view key) const {
    const Slot* s = find(key);
    return s ? s->value : 0;
}

std::int32_t PrefsStore::read(std::string_view key, std::int32_t def) const {
    const Slot* s = find(key);
    return s && s->exists ? s->value : def;
}

bool PrefsStore::exists(std::string_view key) const {
    const Slot* s = find(key);
    return s && s->exists;
}

void PrefsStore::store(std::string_view key, std::int32_t value) {
    set(slotOf(key), value);
}
void PrefsStore::store(const PrefKey& key, std::int32_t value) {
    set(slotOf(key), value);
}

void PrefsStore::set(std::uint32_t slot, std::int32_t value) {
    Slot& s = slots_[slot];
    s.value = value;
    s.exists = true;
    // Storing what the file already holds needs no write.
    if (!s.dirty && !(s.onDisk && s.diskValue == value)) {
        s.dirty = true;
        dirty_.push_back(slot);
    }
    if (observer_) observer_(*s.key, value);
}

std::vector<std::pair<std::string, std::int32_t>> PrefsStore::entries() const {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const Slot& s : slots_)
        if (s.exists) out.emplace_back(*s.key, s.value);
    std::sort(out.begin(), out.end());
    return out;
}

void PrefsStore::setObserver(std::function<void(std::string_view, std::int32_t)> observer) {
    observer_ = std::move(observer);
}

bool PrefsStore::persistent() const {
    return db_ && !failing_;
}

// --- the file ---

void PrefsStore::commitFrame() {
    if (syncer_) reportSyncFailure();
    if (dirty_.empty()) return;
    if (file_.empty()) {  // memory only: nothing to write
        for (std::uint32_t slot : dirty_) slots_[slot].dirty = false;
        dirty_.clear();
        return;
    }
    writePending();
}

void PrefsStore::flush() {
    if (file_.empty() || !writePending()) return;
    if (!syncer_) syncer_ = std::make_unique<PrefsSyncer>(file_);
    syncer_->request();
}

void PrefsStore::waitForFlush() {
    if (!syncer_) return;
    syncer_->wait();
    reportSyncFailure();
}

void PrefsStore::reportSyncFailure() {
    if (const std::string error = syncer_->takeError(); !error.empty()) reportFailure(error);
}

bool PrefsStore::writePending() {
    if (!db_ && !connect()) return false;
    std::vector<std::pair<std::string_view, std::int32_t>> rows;
    rows.reserve(dirty_.size());
    for (std::uint32_t slot : dirty_) {
        const Slot& s = slots_[slot];
        if (!(s.onDisk && s.diskValue == s.value)) rows.emplace_back(*s.key, s.value);
    }
    if (!rows.empty()) {
        std::string error;
        if (!db_->write(rows, error)) {
            dropAfter(error);  // the keys stay pending for the next try
            return false;
        }
    }
    failing_ = false;
    for (std::uint32_t slot : dirty_) {
        Slot& s = slots_[slot];
        s.dirty = false;
        s.onDisk = true;
        s.diskValue = s.value;
    }
    dirty_.clear();
    return true;
}

bool PrefsStore::connect() {
    // A file moved aside below must not be synced in place of the fresh one.
    syncer_.reset();
    auto opened = PrefsDatabase::open(file_);
    if (opened.status == PrefsDatabase::Status::Unusable) {
        // Whatever could be read out of it comes over into the fresh store.
        PrefsContents carried = opened.read ? std::move(opened.contents) : PrefsContents{};
        fs::path movedTo;
        std::string error;
        if (!moveAsideUnusable(file_, movedTo, error)) {
            carry(carried);
            reportFailure(
                fmt::format("it is not a usable store ({}) and {}", opened.reason, error));
            return false;
        }
        std::string kept;
        if (!carried.rows.empty())
            kept = fmt::format(" holding its {} readable key(s)", carried.rows.size());
        if (!carried.badKeys.empty())
            kept += fmt::format(
                "{} {} row(s) without a readable key and integer value stay in the "
                "moved file",
                kept.empty() ? "; " : ";", carried.badKeys.size());
        Log::error(
            fmt::format("prefs store: {} is not a usable store ({}); moved it to {} and "
                        "started a fresh store{}",
                        file_.string(), opened.reason, movedTo.string(), kept));
        opened = PrefsDatabase::open(file_);
        if (opened.status == PrefsDatabase::Status::Ok) {
            take(opened.contents);
            db_ = std::move(opened.db);
            carry(carried);
            return writePending();  // the carried keys are on disk before the game goes on
        }
        carry(carried);
    }
    if (opened.status != PrefsDatabase::Status::Ok) {
        // Still show the player's progress when the file can be read but not written.
        if (opened.read)
            take(opened.contents);
        else if (!fileRead_ && PrefsDatabase::readOnly(file_, opened.contents))
            take(opened.contents);
        reportFailure(opened.reason);
        return false;
    }
    take(opened.contents);
    db_ = std::move(opened.db);
    return true;
}

void PrefsStore::carry(const PrefsContents& carried) {
    fileRead_ = true;
    for (const PrefsRow& row : carried.rows) {
        const std::uint32_t slot = slotOf(row.key);
        Slot& s = slots_[slot];
        if (s.dirty) continue;  // a value stored while the file was out of reach wins
        s.value = row.value;
        s.exists = true;
        s.dirty = true;
        dirty_.push_back(slot);
    }
}

void PrefsStore::dropAfter(std::string_view error) {
    reportFailure(error);
    if (db_->stale()) db_.reset();  // the next try opens the file afresh
}

void PrefsStore::take(const PrefsContents& contents) {
    const bool firstRead = !fileRead_;
    fileRead_ = true;
    for (Slot& s : slots_) s.onDisk = false;
    for (const PrefsRow& row : contents.rows) {
        Slot& s = slots_[slotOf(row.key)];
        s.onDisk = true;
        s.diskValue = row.value;
        if (!s.dirty) {  // a value stored while the file was out of reach wins
            s.value = row.value;
            s.exists = true;
        }
    }
    // Memory is the truth: a stored key the file lacks goes (back) into it.
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
        Slot& s = slots_[slot];
        if (s.exists && !s.onDisk && !s.dirty) {
            s.dirty = true;
            dirty_.push_back(slot);
        }
    }
    if (firstRead && !contents.badKeys.empty())  // once, not at every retry
        Log::error(
            fmt::format("prefs store: {}: ignored {} row(s) whose value is not a 32-bit "
                        "integer, reading 0 until stored again: {}",
                        file_.string(), contents.badKeys.size(), quotedList(contents.badKeys)));
}

void PrefsStore::reportFailure(std::string_view reason) {
    if (failing_) return;  // said once; later tries fail silently
    failing_ = true;
    Log::error(
        fmt::format("prefs store: cannot write {}: {}; progress is kept in memory and "
                    "saving is retried at every commit",
                    file_.string(), reason));
}

}  // namespace bv
