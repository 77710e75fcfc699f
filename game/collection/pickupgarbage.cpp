#include "game/collection/pickupgarbage.h"

#include "game/collection/level3_points.h"
#include "game/collection/scene_switches.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

bool pickupgarbage::checkanimation = false;

void pickupgarbage::bind(Binding<pickupgarbage>& b) {
    b.field("pickupbtn", &pickupgarbage::pickupbtn)
        .field("pickupanimation", &pickupgarbage::pickupanimation)
        .staticField("checkanimation", &pickupgarbage::checkanimation);
    b.op("pickupanim", &pickupgarbage::pickupanim);
}

void pickupgarbage::start() {
    checkanimation = false;
    PreferencesStore::store(keys::pickuptrash, 0);
}

void pickupgarbage::pickupanim() {
    switchObject(*this, pickupbtn, false, "pickupbtn");
    const colliderscriptllevel3p222* shared = pickupanimation.get();
    if (!shared) setupFault("pickupanimation", "empty reference");
    if (shared) {
        setWheelSteering(*this, shared->steeringwheel, false, "pickupanimation.steeringwheel");
        switchObject(*this, shared->missioncontrolls, false, "pickupanimation.missioncontrolls");
    }
    PreferencesStore::store(keys::fillimage, 0);
    if (shared && !shared->check)
        switchObject(*this, shared->fillimg, true, "pickupanimation.fillimg");
    checkanimation = true;
    PreferencesStore::store(keys::pickuptrash, 1);
    PreferencesStore::flush();
}

void pickupgarbage::takeRequest(Component& taker, const Ref<GameObject>& collidercube) {
    if (PreferencesStore::read(keys::pickuptrash) == 1) {
        switchObject(taker, collidercube, false, "collidercube");
        taker.invoke("pickupanimation", kPickupDelay);
    }
    checkanimation = false;
}

}  // namespace bv
