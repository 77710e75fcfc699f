/*
 * Enabling hands the component to the physics world's join, and disabling or destruction takes it
 * out through leave; world_ and entry_ are only read here, as WorldImpl is the friend that can set
 * them.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace bv {

void Rigidbody::bind(Binding<Rigidbody>& b) {
    // Masses and drags beyond these turn a body's state into NaN within a step.
    b.field("mass", &Rigidbody::mass)
        .range(0.001, 1e6)
        .field("drag", &Rigidbody::drag)
        .range(0, 1000)
        .field("angularDrag", &Rigidbody::angularDrag)
        .range(0, 1000)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("velocity", &Rigidbody::velocity)
        .range(-1000, 1000);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->impl().leave(*this);
}

void Rigidbody::onEnable() {
    // With no PhysicsWorld on the engine nothing is joined, and body() stays null.
    if (PhysicsWorld* w = PhysicsWorld::of(*this)) w->impl().join(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl().leave(*this);
}

btRigidBody* Rigidbody::body() const {
    // Null until the world has built the entry, which can be later than onEnable.
    return entry_ ? static_cast<btRigidBody*>(entry_->bt.get()) : nullptr;
}

}  // namespace bv
