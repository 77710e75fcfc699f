#pragma once
// PreferencesStore: the game's face of the progress store. Static, so components call it from
// anywhere (`PreferencesStore::read(kLevels)`); it forwards to the store the app set with use().
#include <cstdint>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace bv {

class PreferencesStore {
public:
    // Makes `store` the one every call goes to (the app at start-up, tests); nullptr = none.
    static void use(PrefsStore* store);
    static PrefsStore* current();

    // The stored value; 0 (or `def`) when never stored or when there is no store.
    static std::int32_t read(const PrefKey& key) { return current_ ? current_->read(key) : 0; }
    static std::int32_t read(std::string_view key);
    static std::int32_t read(const PrefKey& key, std::int32_t def);
    static std::int32_t read(std::string_view key, std::int32_t def);
    // Sets the value for every later read. Without a store it is dropped, said once on stderr.
    static void store(const PrefKey& key, std::int32_t value);
    static void store(std::string_view key, std::int32_t value);
    // Whether the key was ever stored.
    static bool exists(const PrefKey& key);
    static bool exists(std::string_view key);
    // Writes everything to storage now (the pickup button after each press).
    static void flush();

private:
    // In the class so that a key read, made by many components every frame, is in line.
    static inline PrefsStore* current_ = nullptr;
};

}  // namespace bv
