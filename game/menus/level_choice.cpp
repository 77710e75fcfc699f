#include "level_choice.h"

#include "preferences_store.h"
#include "progress/progress_keys.h"

namespace bv {

void storeLevelCars(int i, int chosen) {
    PreferencesStore::store(keys::levelCars(i), i == chosen ? 1 : 0);
}

}  // namespace bv
