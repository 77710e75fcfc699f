// The pickup sequence of every collection point, written once; the class's row supplies the
// literals and says where the class departs from it (collection_table.cpp).
#include <fmt/format.h>

#include "engine/animation/animation.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/collection/animatiotrucktexture.h"
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"
#include "game/level/missioncomplete.h"
#include "game/level/steering_mode.h"
#include "game/level/truck_paint.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {
constexpr float kClipLength = 11.0f;   // from the clip's start to the camera return
constexpr float kCloseDelay = 1.0f;    // from the camera return to the next point
}  // namespace

void CollectionPoint::start() {
    const PointHooks& h = row_->hooks;
    if (h.paintsBeforeOwnKey) paintTruckBody();
    if (row_->ownKey) PreferencesStore::store(*row_->ownKey, 0);
    if (!h.skipsFillImage) PreferencesStore::store(keys::fillimage, 1);
    if (!h.paintsBeforeOwnKey) paintTruckBody();
    // Level 1's point also dresses the truck of the pickup clips, which has started before it.
    if (h.repaintsClipTruckAtStart) animatiotrucktexture::Instance()->Animationtruck();
    if (h.clearsCheckAtStart) check = false;
}

void CollectionPoint::onTriggerEnter(const Collider& other) {
    const GameObject* entering = other.gameObject();
    // A collider carrying the point's own tag takes the point away for the rest of the play.
    if (entering && entering->tag() == row_->tag) gameObject()->destroy();
    switchObject(pickupbtn, true, "pickupbtn");
}

void CollectionPoint::pickupanimation() {
    const PointHooks& h = row_->hooks;
    if (!h.keepsSteeringAtPickup) setWheelSteering(*this, steeringwheel, false);
    switchObject(fillimg, false, "fillimg");
    switchObject(trashcan, false, "trashcan");
    switchObject(maincamera, false, "maincamera");
    if (h.hidesLevelComplete) switchObject(levelcomplete, false, "levelcomplete");
    switchObject(missioncontrolls, false, "missioncontrolls");
    switchObject(truck, true, "truck");
    aimAnimationCamera();
    switchObject(animationcamera, true, "animationcamera");
    playClip();
    if (!h.skipsAnimationStartLog) Log::debug("animation start");
    store(row_->pickupStores);
    invoke("maincamerainvoke", kClipLength);
    invoke("trashcans", kClipLength);
}

// A clip object that is missing (or has no such clip) is reported and the sequence goes on, so
// the driving view still comes back and the chain still opens the next point.
void CollectionPoint::playClip() {
    GameObject* clipObject = scene().findActiveByName(row_->clipObject);
    animationObj = clipObject;
    if (!clipObject) {
        setupFault(row_->clipObject, "no active object of this name to play the pickup clip on");
        return;
    }
    auto* player = clipObject->getComponent<Animation>();
    if (!player) {
        setupFault(row_->clipObject, fmt::format("{} has no Animation", clipObject->path()));
        return;
    }
    if (!player->play(row_->clip))
        setupFault(row_->clipObject,
                   fmt::format("the Animation of {} has no clip \"{}\"", clipObject->path(),
                               row_->clip));
}

void CollectionPoint::maincamerainvoke() {
    const PointHooks& h = row_->hooks;
    if (h.repaintsOnReturn) {
        // Level 1: the truck is painted again and the driving view is back before the steering.
        paintTruckBody();
        switchObject(maincamera, true, "maincamera");
        switchObject(missioncontrolls, true, "missioncontrolls");
        restoreSteering();
        switchObject(animationcamera, false, "animationcamera");
    } else {
        restoreSteering();
        switchObject(animationcamera, false, "animationcamera");
        switchObject(maincamera, true, "maincamera");
        if (h.showsBinOnReturn) switchObject(trashcan, true, "trashcan");
        switchObject(missioncontrolls, true, "missioncontrolls");
    }
    if (h.storesPoint2Disable) PreferencesStore::store(keys::point2IsDisable, 1);
    checkCompletion();
    invoke("collider", kCloseDelay);
}

void CollectionPoint::restoreSteering() {
    const bool wheel = restoreSteeringMode(*this, steeringwheel);
    const PointHooks& h = row_->hooks;
    if (h.restoresSteeringQuietly) return;
    if (wheel)
        Log::debug("steeringcontrols offffff");
    else if (!h.logsOnlyWheelSteering)
        Log::debug("steeringcontrols onnnnnnnn");
}

void CollectionPoint::checkCompletion() {
    if (!row_->checksCompletion) return;
    for (const PrefKey* sibling : row_->siblings)
        if (PreferencesStore::read(*sibling) != 1) return;
    store(row_->completionStores);
    if (!row_->hooks.winsOnCompletion) return;
    switchObject(missioncontrolls, false, "missioncontrolls");
    if (missioncomplete* outcome = need(missionComplete, "missionComplete")) outcome->wingame();
}

void CollectionPoint::trashcans() { switchObject(trashcan, true, "trashcan"); }

void CollectionPoint::collider() {
    switchObject(collidercube, false, "collidercube");
    switchObject(ownRoot(), false, row_->ownRootField);
    if (GameObject* next = nextRoot()) next->setActive(true);
}

GameObject* CollectionPoint::nextRoot() const {
    Component* next = need(nextPoint(), row_->nextField);
    if (!next) return nullptr;
    Ref<GameObject> root;
    std::string field;
    if (auto* point = dynamic_cast<CollectionPoint*>(next)) {
        root = point->ownRoot();
        field = fmt::format("{}.{}", row_->nextField, point->row().ownRootField);
    } else if (auto* dump = dynamic_cast<trashthrow*>(next)) {
        root = dump->lastpoint;
        field = fmt::format("{}.lastpoint", row_->nextField);
    }
    return need(root, field.empty() ? row_->nextField : field);
}

void CollectionPoint::truckslection() { paintTruckBody(); }

void CollectionPoint::paintTruckBody() {
    if (!row_->hooks.logsPaintColour) {
        bv::truckslection(*this, materials, truckBody);
        return;
    }
    const int colour = PreferencesStore::read(keys::truckcolor, 0);
    Log::debug(fmt::format("abc value is = {}", colour));
    bv::paintTruck(*this, materials, truckBody, colour, 2);
}

void CollectionPoint::store(const std::vector<KeyStore>& stores) const {
    for (const KeyStore& s : stores) PreferencesStore::store(*s.key, s.value);
}

}  // namespace bv
