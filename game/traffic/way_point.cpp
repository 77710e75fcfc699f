/*
 * Drives a walker one frame at a time: update calls patrol, which either steps towards the current
 * point or runs the pause there. The two meet in `currentWaypoint`, which patrol raises and update
 * resets. start has to fetch the mover first, since without it patrol turns the body but moves
 * nothing.
 */
#include "game/traffic/way_point.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/physics/character_controller.h"

namespace bv {

void WayPoint::bind(Binding<WayPoint>& b) {
    b.field("waypoint", &WayPoint::waypoint)
        .field("patrolSpeed", &WayPoint::patrolSpeed)
        .field("loop", &WayPoint::loop)
        .field("dampingLook", &WayPoint::dampingLook)
        .field("pauseDuration", &WayPoint::pauseDuration)
        .field("curTime", &WayPoint::curTime, Access::Private)
        .field("currentWaypoint", &WayPoint::currentWaypoint, Access::Private)
        .field("character", &WayPoint::character, Access::Private);
    b.op("patrol", &WayPoint::patrol);
}

void WayPoint::start() {
    character = gameObject()->getComponent<CharacterController>();
    if (!character) setupFault("character", "no CharacterController on the walker");
}

void WayPoint::update() {
    if (currentWaypoint < static_cast<int>(waypoint.size()))
        patrol();
    else if (loop)
        currentWaypoint = 0;
}

void WayPoint::patrol() {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoint.size())) return;
    const GameObject* point = waypoint[static_cast<size_t>(currentWaypoint)].get();
    if (!point) {
        setupFault("waypoint", "empty point reference");
        return;
    }
    GameObject& self = *gameObject();
    const Vec3 at = self.position();
    // Taking the walker's own y keeps `v` level, so height neither delays arrival nor tilts the
    // body.
    const Vec3 p{point->position().x, at.y, point->position().z};
    const Vec3 v = p - at;
    if (glm::length(v) < kArrived) {
        const auto clock = static_cast<float>(engine().time().time);
        // Zero means no pause is running. Arriving at 10 s with a pause of 2 stores 10, and the
        // first frame at 12 s or later moves on; a pause of 0 moves on at once.
        if (curTime == 0) curTime = clock;
        if (clock - curTime >= pauseDuration) {
            curTime = 0;
            ++currentWaypoint;
        }
        return;
    }
    const float dt = engine().time().deltaTime;
    // Capped at 1 so a long frame cannot turn past the point: 0.25 s * 6 = 1.5 becomes 1.
    self.setRotation(slerp(self.rotation(), lookRotation(v), std::min(dt * dampingLook, 1.0f)));
    if (CharacterController* mover = character.get())
        mover->move(glm::normalize(v) * patrolSpeed * dt);
}

}  // namespace bv
