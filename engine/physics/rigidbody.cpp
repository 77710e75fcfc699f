#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace bv {

void Rigidbody::bind(Binding<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("velocity", &Rigidbody::velocity);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->impl().leave(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(*this)) w->impl().join(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->impl().leave(*this);
}

btRigidBody* Rigidbody::body() const {
    return entry_ ? static_cast<btRigidBody*>(entry_->bt.get()) : nullptr;
}

}  // namespace bv
