/*
 * Passes a pickup request from the button to whichever component polls next, through a static flag
 * and the stored "pickuptrash" key. pickupanim raises both, and takeRequest reads the key to
 * decide whether the taker's sequence gets scheduled. Both outlive the component, so start resets
 * them, or an old press could start a pickup.
 */
#include "game/collection/pickupgarbage.h"

#include "game/collection/level3_points.h"
#include "game/level/steering_mode.h"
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
    switchObject(pickupbtn, false, "pickupbtn");
    const colliderscriptllevel3p222* shared = need(pickupanimation, "pickupanimation");
    if (shared) {
        setWheelSteering(*this, shared->steeringwheel, false, "pickupanimation.steeringwheel");
        switchObject(shared->missioncontrolls, false, "pickupanimation.missioncontrolls");
    }
    PreferencesStore::store(keys::fillimage, 0);
    // check is read only behind the null test. A point whose check is already true keeps its fill
    // image as it is, but the request below is raised either way.
    if (shared && !shared->check)
        switchObject(shared->fillimg, true, "pickupanimation.fillimg");
    checkanimation = true;
    PreferencesStore::store(keys::pickuptrash, 1);
    PreferencesStore::flush();
}

void pickupgarbage::takeRequest(Component& taker, const Ref<GameObject>& collidercube) {
    if (PreferencesStore::read(keys::pickuptrash) == 1) {
        taker.switchObject(collidercube, false, "collidercube");
        taker.invoke("pickupanimation", kPickupDelay);
    }
    // Only the flag is lowered; "pickuptrash" keeps its value here.
    checkanimation = false;
}

}  // namespace bv
