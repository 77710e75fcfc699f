#include "game/level/loadingbar.h"

#include "engine/core/engine.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void loadingbar::bind(Binding<loadingbar>& b) {
    b.op("loadmenu", &loadingbar::loadmenu).op("loadgameplay", &loadingbar::loadgameplay);
}

void loadingbar::start() {
    // Two separate reads, as the game has always made them: a 0 and a 1 cannot both hold.
    if (PreferencesStore::read(keys::load) == 0) invoke("loadmenu", kHandOverDelay);
    if (PreferencesStore::read(keys::load) == 1) {
        PreferencesStore::store(keys::load, 0);
        invoke("loadgameplay", kHandOverDelay);
    }
}

void loadingbar::loadmenu() { engine().requestScene("Mainmenu"); }

void loadingbar::loadgameplay() { engine().requestScene("gameplay"); }

}  // namespace bv
