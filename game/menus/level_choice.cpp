/*
 * Writes one level's traffic key; the caller's loop makes the set one-hot.
 */
#include "game/menus/level_choice.h"

#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void storeLevelCars(int i, int chosen) {
    PreferencesStore::store(keys::levelCars(i), i == chosen ? 1 : 0);
}

}  // namespace bv
