#include "game/traffic/waypoints.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {

using W = waypoints;

// The switchable fields in the table's column order.
struct Switched {
    const char* name;
    Ref<GameObject> W::*member;
};
constexpr std::array<Switched, W::kSwitched> kColumns{{{"car1", &W::car1},
                                                       {"car2", &W::car2},
                                                       {"car3", &W::car3},
                                                       {"car4", &W::car4},
                                                       {"car5", &W::car5},
                                                       {"car7", &W::car7},
                                                       {"car8", &W::car8},
                                                       {"car9", &W::car9},
                                                       {"car10", &W::car10},
                                                       {"car11", &W::car11}}};

constexpr bool kOn = true, kOff = false;

}  // namespace

const std::array<std::array<bool, W::kSwitched>, 8> W::kCarTable{{
    {kOn, kOn, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOn},    // level 1
    {kOff, kOff, kOn, kOn, kOn, kOff, kOff, kOff, kOff, kOff},    // level 2
    {kOn, kOff, kOff, kOff, kOff, kOn, kOff, kOff, kOff, kOn},    // level 3
    {kOff, kOn, kOn, kOn, kOff, kOff, kOff, kOff, kOff, kOn},     // level 4
    {kOn, kOff, kOn, kOff, kOff, kOn, kOff, kOn, kOff, kOn},      // level 5
    {kOff, kOn, kOn, kOn, kOff, kOn, kOff, kOff, kOff, kOn},      // level 6
    {kOn, kOff, kOff, kOn, kOn, kOff, kOff, kOff, kOn, kOn},      // level 7
    {kOff, kOn, kOn, kOn, kOn, kOff, kOff, kOff, kOn, kOff},      // level 8
}};

void W::bind(Binding<W>& b) {
    b.field("speed", &W::speed)
        .field("waypoint", &W::waypoint)
        .field("target", &W::target)
        .field("Wheelmesh", &W::Wheelmesh)
        .field("rotation", &W::rotation)
        .field("temp", &W::temp)
        .field("isMov", &W::isMov, Access::Private);
    for (const Switched& s : kColumns) b.field(s.name, s.member);
    b.op("movecars", &W::movecars).op("move", &W::moveOp);
}

void W::start() {
    isMov = true;
    body_ = gameObject()->getComponent<Rigidbody>();
    if (!body_) setupFault("Rigidbody", "no Rigidbody on the car");
    if (target.empty()) setupFault("target", "the route has no markers");
    for (const Switched& s : kColumns)
        if (!(this->*s.member)) setupFault(s.name, "empty reference");
}

GameObject* W::currentMarker() const {
    if (waypoint < 0 || waypoint >= static_cast<int>(target.size())) {
        setupFault("waypoint", "index outside the route");
        return nullptr;
    }
    GameObject* marker = target[static_cast<size_t>(waypoint)].get();
    if (!marker) setupFault("target", "empty marker reference");
    return marker;
}

void W::update() {
    // The body, the wheels and the marker lie apart in memory: asked for first, they arrive
    // while the steering's arithmetic runs.
    if (body_) __builtin_prefetch(&body_->velocity);
    for (const Ref<GameObject>& wheel : Wheelmesh)
        if (const GameObject* w = wheel.get()) w->prefetchTurn();
    // Set again only when it changes: a handle copy costs two atomic counts per frame.
    GameObject* marker = currentMarker();
    if (!marker || temp.get() != marker) temp = marker;
    if (isMov) move(true);
}

namespace {

// A wheel's next rotation depends on its rotation alone, and the cars' wheels start alike and
// turn in the same frames: the last turn worked out serves every wheel that stands, bit for bit,
// where that one stood, in the same car or the next. (Frames run on one thread.)
struct WheelTurn {
    bool known = false;
    Quat before, after;
};
WheelTurn lastTurn;

Quat turned(Quat q) {
    // The step is a turn about x alone, (c, s, 0, 0): its product written out takes 8 products
    // in place of 16.
    static const Quat step = eulerDegrees({W::kWheelStep, 0, 0});
    const float c = step.w, s = step.x;
    const Quat r{q.w * c - q.x * s, q.x * c + q.w * s, q.y * c + q.z * s, q.z * c - q.y * s};
    // A unit turned by a unit stays unit to rounding, which the Newton step keeps.
    return unitLength(r);
}

// Out of line: the turn is worked out once a frame, and the wheels' loop stays short.
[[gnu::noinline]] void learnTurn(Quat now) { lastTurn = {true, now, turned(now)}; }

[[gnu::always_inline]] inline void turnWheel(GameObject& wheel) {
    const Quat now = wheel.localRotation();
    if (!lastTurn.known || std::memcmp(&now, &lastTurn.before, sizeof now) != 0) learnTurn(now);
    wheel.setLocalRotation(lastTurn.after);
}

}  // namespace

void W::wheelRotate(GameObject& wheel) { turnWheel(wheel); }

void W::move(bool go) {
    if (!go) return;
    GameObject* marker = temp.get();
    if (!marker || !body_) return;
    GameObject& self = *gameObject();
    const float dt = engine().time().deltaTime;
    const Vec3 d = marker->position() - self.position();
    // A marker exactly at the car's centre gives no direction: the car keeps its heading.
    if (glm::dot(d, d) > 1e-12f) rotation = lookRotation(d);
    self.setRotation(slerp(self.rotation(), rotation, std::min(2 * dt, 1.0f)));
    body_->velocity = self.forward() * speed;
    for (const Ref<GameObject>& wheel : Wheelmesh)
        if (GameObject* w = wheel.get()) turnWheel(*w);
}

int W::carsLevel() {
    const int level = PreferencesStore::read(keys::levels);
    if (level < 1 || level > 8) return 0;
    return PreferencesStore::read(keys::levelCarsKey[static_cast<size_t>(level - 1)]) == 1 ? level
                                                                                         : 0;
}

void W::applyRow(int level) {
    const auto& row = kCarTable[static_cast<size_t>(level - 1)];
    for (size_t i = 0; i < kColumns.size(); ++i)
        if (GameObject* o = (this->*kColumns[i].member).get()) o->setActive(row[i]);
}

void W::onTriggerEnter(const Collider& other) {
    const GameObject* touching = other.gameObject();
    if (!touching) return;
    const bool onRoute = waypoint >= 0 && waypoint < static_cast<int>(target.size());
    if (onRoute && touching == target[static_cast<size_t>(waypoint)].get()) {
        const int level = carsLevel();
        if (level == 0) return;
        applyRow(level);
        if (++waypoint == static_cast<int>(target.size())) waypoint = 0;
        if (GameObject* next = target[static_cast<size_t>(waypoint)].get()) next->setActive(true);
        return;
    }
    if (touching->tag() == "Player" || touching->tag() == "Traffic") {
        isMov = false;
        invoke("movecars", kTouchPause);
    }
}

void W::onTriggerExit(const Collider& other) {
    const GameObject* leaving = other.gameObject();
    if (leaving && leaving->tag() == "Player") {
        isMov = false;
        invoke("movecars", kLeavePause);
    }
}

void W::movecars() {
    isMov = true;
}

}  // namespace bv
