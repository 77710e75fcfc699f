/*
 * Writes 0 over the progress of the last run as soon as the component starts, first through an
 * explicit list of keys and then through the completed marks.
 */
#include "game/menus/reset_map.h"

#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

// Empty because the component has no fields or handlers to offer the scene; its work hangs on
// start alone.
void resetmap::bind(Binding<resetmap>&) {}

void resetmap::start() {
    // In the game's own order, "point2 is disable" twice included.
    const PrefKey* const order[] = {
        &keys::freemodescriptoff, &keys::load,
        &keys::isActive[0],       &keys::point2IsDisable,
        &keys::isActive[1],       &keys::point2IsDisable,
        &keys::isActive[2],       &keys::level3point2,
        &keys::level3point3,      &keys::isActive[3],
        &keys::level4point2,      &keys::level4point3,
        &keys::level4point4,      &keys::isActive[4],
        &keys::level5point2,      &keys::level5point3,
        &keys::level5point4,      &keys::level5point5,
        &keys::isActive[5],       &keys::level6point2,
        &keys::level6point3,      &keys::isActive[6],
        &keys::level7point2,      &keys::level7point3,
        &keys::isActive[7],       &keys::level8point2,
        &keys::level8point3,      &keys::lastpoint,
    };
    // The list holds pointers to the shared key objects, so no key is copied. Its 28 entries and
    // the 8 completed marks below make the 36 stores.
    for (const PrefKey* key : order) PreferencesStore::store(*key, 0);
    for (const PrefKey& completed : keys::isCompleted) PreferencesStore::store(completed, 0);
}

}  // namespace bv
