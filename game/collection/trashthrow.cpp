/*
 * Runs the last sequence of a level as a chain of delayed calls. A trigger entry offers the pickup
 * button, and pickupanimation then swaps the driving view for the filmed dump and schedules both
 * tras and maincamerainvoke. maincamerainvoke restores the main camera, reports the win and
 * schedules collider, which closes the point. The steps find each other by the names given in
 * bind.
 */
#include "game/collection/trashthrow.h"

#include "engine/animation/animation.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/level/missioncomplete.h"
#include "game/level/steering_mode.h"
#include "game/level/truck_paint.h"

namespace bv {
namespace {
constexpr float kTrashDelay = 3.0f;    // from the dump step to trashanimation
// Counted from the same moment as kTrashDelay, not after it, so the trash object has been showing
// for 6 s when the driving view returns.
constexpr float kReturnDelay = 9.0f;   // from the dump step to the driving view
constexpr float kCloseDelay = 1.0f;    // from the driving view to closing
}  // namespace

void trashthrow::bind(Binding<trashthrow>& b) {
    using Obj = Ref<GameObject>;  // PickupSite's fields name their type: they are the base's
    // The inherited fields need the explicit type because a pointer to one of them has the base
    // class in its type, which would not match trashthrow if it were deduced.
    b.field("level1p1", &trashthrow::level1p1)
        .field("level2p2", &trashthrow::level2p2)
        .field("level3p3", &trashthrow::level3p3)
        .field("level4p4", &trashthrow::level4p4)
        .field("level5p5", &trashthrow::level5p5)
        .field("level6p3", &trashthrow::level6p3)
        .field("level7p3", &trashthrow::level7p3)
        .field("level8p3", &trashthrow::level8p3)
        .field<Obj>("animationcamera", &trashthrow::animationcamera)
        .field<Obj>("maincamera", &trashthrow::maincamera)
        .field<Obj>("animationObj", &trashthrow::animationObj)
        .field<Obj>("truck", &trashthrow::truck)
        .field<Obj>("collidercube", &trashthrow::collidercube)
        .field("lastpoint", &trashthrow::lastpoint)
        .field<Obj>("levelcomplete", &trashthrow::levelcomplete)
        .field<Obj>("missioncontrolls", &trashthrow::missioncontrolls)
        .field<Ref<missioncomplete>>("missionComplete", &trashthrow::missionComplete)
        .field<Obj>("fillimg", &trashthrow::fillimg)
        .field<Ref<VehicleController>>("steeringwheel", &trashthrow::steeringwheel)
        .field("check", &trashthrow::check, Access::Private)
        .field<std::vector<Material*>>("materials", &trashthrow::materials)
        .field<Obj>("truckBody", &trashthrow::truckBody)
        .field<Obj>("pickupbtn", &trashthrow::pickupbtn)
        .field("trashanimation", &trashthrow::trashanimation)
        .field("wastagetruck", &trashthrow::wastagetruck);
    // These strings are what invoke looks up. Renaming one here without changing the matching
    // invoke call breaks the sequence; "pickupanimation" is also the name that
    // pickupgarbage::takeRequest schedules.
    b.op("pickupanimation", &trashthrow::pickupanimation)
        .op("tras", &trashthrow::tras)
        .op("maincamerainvoke", &trashthrow::maincamerainvoke)
        .op("collider", &trashthrow::collider)
        .op("truckslection", &trashthrow::truckslection);
}

void trashthrow::start() {
    switchDumpAnimation(false);
    truckslection();
}

void trashthrow::onTriggerEnter(const Collider& other) {
    const GameObject* entering = other.gameObject();
    if (entering && entering->tag() == kLevelEndTag)
        switchObject(missioncontrolls, false, "missioncontrolls");
    // Only the tag test above looks at what entered: the first entry of any collider shows the
    // button. check is not lowered again in this class, so later entries leave the button alone,
    // while "levelend" entries keep hiding the controls.
    if (!check) switchObject(pickupbtn, true, "pickupbtn");
    check = true;
}

void trashthrow::pickupanimation() {
    setWheelSteering(*this, steeringwheel, false);
    switchObject(fillimg, false, "fillimg");
    switchObject(maincamera, false, "maincamera");
    switchObject(truck, true, "truck");
    aimAnimationCamera();
    switchObject(animationcamera, true, "animationcamera");
    switchDumpAnimation(true);
    // Both delayed calls are scheduled from this step. Counted from the moment the request is
    // taken, this step runs at 3 s, tras at 6 s, maincamerainvoke at 12 s and collider at 13 s.
    invoke("tras", kTrashDelay);
    switchObject(missioncontrolls, false, "missioncontrolls");
    Log::debug("animation start");
    invoke("maincamerainvoke", kReturnDelay);
}

void trashthrow::tras() { switchObject(trashanimation, true, "trashanimation"); }

void trashthrow::maincamerainvoke() {
    switchObject(animationcamera, false, "animationcamera");
    switchObject(maincamera, true, "maincamera");
    // The level is over: the driving controls stay off.
    switchObject(missioncontrolls, false, "missioncontrolls");
    // With no missionComplete reference the win is skipped, but the closing step below is still
    // scheduled.
    if (missioncomplete* outcome = need(missionComplete, "missionComplete")) outcome->wingame();
    invoke("collider", kCloseDelay);
}

void trashthrow::collider() {
    switchObject(collidercube, false, "collidercube");
    switchObject(lastpoint, false, "lastpoint");
}

// The bv:: prefix is needed: inside the class the plain name finds this member, which takes no
// arguments.
void trashthrow::truckslection() { bv::truckslection(*this, materials, truckBody); }

void trashthrow::switchDumpAnimation(bool on) {
    // Held as a Component so that either kind can be switched by the same call. The Animator is
    // looked for only when there is no Animation, so an object with both has just its Animation
    // switched.
    Component* animation = gameObject()->getComponent<Animation>();
    if (!animation) animation = gameObject()->getComponent<Animator>();
    if (animation)
        animation->setEnabled(on);
    else
        setupFault("dump animation", "no Animation or Animator on the dump point's object");
}

}  // namespace bv
