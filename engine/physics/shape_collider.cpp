#include "engine/physics/shape_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace bv {

ShapeCollider::~ShapeCollider() {
    if (world_) world_->impl().leave(*this);
}

void ShapeCollider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(*this)) w->impl().join(*this);
}

void ShapeCollider::onDisable() {
    // A collider not built yet has nothing in the world; the next step finds it not running.
    if (world_) world_->impl().leave(*this);
}

Pose ShapeCollider::shapePose() const {
    const GameObject& o = *gameObject();
    const Quat r = o.rotation();
    return Pose{o.position() + r * (o.lossyScale() * center), r};
}

}  // namespace bv
