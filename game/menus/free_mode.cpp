/*
 * Starts a free-mode run from one button press: it sets the mode flags, draws a level and leaves
 * the result in the preferences for the next scenes to read.
 */
#include "game/menus/free_mode.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/menus/level_choice.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void freemode::bind(Binding<freemode>& b) {
    b.field("num", &freemode::num, Access::Private).op("freemode1", &freemode::freemode1);
}

void freemode::freemode1() {
    PreferencesStore::store(keys::freemodeslect, 0);
    PreferencesStore::store(keys::freemodescriptoff, 0);
    PreferencesStore::store(keys::freemodepoints, 1);
    num = engine().random().range(kFirstLevel, kPastLastLevel);
    // The scene changes after this handler returns, so the stores below still land first.
    engine().requestScene("Loading");
    Log::debug("number" + std::to_string(num));
    PreferencesStore::store(keys::levels, num);
    // Writes all eight keys, so an earlier choice is cleared: a draw of 3 leaves only "level3
    // cars" at 1.
    for (int i = 1; i <= kLevelCount; ++i) storeLevelCars(i, num);
}

}  // namespace bv
