/*
 * Hands a character's moves to the physics world and gives it the capsule to sweep. The object is
 * shifted directly when no world is running; otherwise moveCharacter slides it and sets its
 * position. Each call to move overwrites flags_, so bits from an earlier move do not linger.
 */
#include "engine/physics/character_controller.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace bv {

void CharacterController::bind(Binding<CharacterController>& b) {
    bindBase(b);
    b.field("radius", &CharacterController::radius)
        .range(0.01, 100)
        .field("height", &CharacterController::height)
        .range(0, 100)
        .field("skinWidth", &CharacterController::skinWidth)
        .range(0, 10);
}

unsigned CharacterController::move(Vec3 delta) {
    // A NaN or infinite delta is dropped whole, since adding it would spoil the object's position.
    if (!attached() || !std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z))
        return flags_ = None;
    PhysicsWorld* world = running() ? PhysicsWorld::of(*this) : nullptr;
    if (!world) {
        gameObject()->setPosition(gameObject()->position() + delta);
        return flags_ = None;
    }
    // The lower limit keeps a small gap even at skinWidth 0, which bind allows.
    return flags_ = world->impl().moveCharacter(*this, delta, std::max(skinWidth, 1e-4f));
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(Vec3 scale) const {
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    if (!(r > 0)) {
        setupFault("radius", "the character's radius must be greater than 0");
        return nullptr;
    }
    return makeCapsuleShape(r, height * std::fabs(scale.y));
}

Pose CharacterController::shapePose() const {
    // Upright whatever the object's rotation.
    Pose p = ShapeCollider::shapePose();
    // Must be exactly the identity for crossesOpenGround to spare the move its sweeps.
    p.rotation = Quat{1, 0, 0, 0};
    return p;
}

}  // namespace bv
