/*
 * Sets one preference flag from a click, and must run before the loading scene reads it.
 */
#include "game/menus/load_handover.h"

#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void LoadHandover::bind(Binding<LoadHandover>& b) {
    b.op("toGameplay", &LoadHandover::toGameplay);
}

void LoadHandover::toGameplay() { PreferencesStore::store(keys::load, 1); }

}  // namespace bv
