/*
 * Forwards integer reads, writes, existence checks and flushes to the store that use() last
 * installed, held in one static pointer. Nothing here deletes that store, so it must stay alive
 * until use() replaces it. With none installed, reads give the caller's default or 0, exists()
 * answers false, flush() does nothing, and writes are lost.
 */
#include "platform/preferences_store.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace bv {
namespace {

bool droppedReported_ = false;  // one line per stretch without a store: it is a wiring fault

void drop(std::string_view key, std::int32_t value) {
    if (droppedReported_) return;
    droppedReported_ = true;
    Log::error(fmt::format("PreferencesStore: no prefs store in use; dropped \"{}\" = {} (and any "
                           "later store until one is set)",
                           key, value));
}

}  // namespace

void PreferencesStore::use(PrefsStore* store) {
    current_ = store;
    // Re-arms the report even when `store` is null, so after use(nullptr) the next dropped value
    // is logged again.
    droppedReported_ = false;
}

PrefsStore* PreferencesStore::current() { return current_; }

std::int32_t PreferencesStore::read(std::string_view key) {
    return current_ ? current_->read(key) : 0;
}
std::int32_t PreferencesStore::read(const PrefKey& key, std::int32_t def) {
    return current_ ? current_->read(key, def) : def;
}
std::int32_t PreferencesStore::read(std::string_view key, std::int32_t def) {
    return current_ ? current_->read(key, def) : def;
}

void PreferencesStore::store(const PrefKey& key, std::int32_t value) {
    if (current_)
        current_->store(key, value);
    else
        drop(key.name, value);
}
void PreferencesStore::store(std::string_view key, std::int32_t value) {
    if (current_)
        current_->store(key, value);
    else
        drop(key, value);
}

bool PreferencesStore::exists(const PrefKey& key) { return current_ && current_->exists(key); }
bool PreferencesStore::exists(std::string_view key) { return current_ && current_->exists(key); }

void PreferencesStore::flush() {
    if (current_) current_->flush();
}

}  // namespace bv
