#pragma once
// Rigidbody: makes its object, with the colliders on it and below it, one moving physics body.
// Dynamic bodies fall, collide and are written back to their object after every step; a
// component drives one by setting `velocity` (applied before the next step when it differs from
// the value read back). Kinematic bodies follow their object, which components move.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/math/maths.h"

class btRigidBody;

namespace bv {

class PhysicsWorld;
namespace physics {
struct Entry;
struct WorldImpl;
}  // namespace physics

class Rigidbody : public Component {
public:
    static constexpr const char* kClassName = "Rigidbody";
    static void bind(Binding<Rigidbody>& b);

    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

    // The Bullet body while it is in a physics world, else null. For platform code that builds
    // on it (the truck); read it again every step, as it is remade when the body rejoins.
    btRigidBody* body() const;

    float mass = 1;             // kg
    float drag = 0;             // linear: speed falls by 1 / (1 + drag × dt) per step
    float angularDrag = 0.05f;  // the same for turning
    bool useGravity = true;
    bool isKinematic = false;   // moved by its object's transform only
    Vec3 velocity{0, 0, 0};     // m/s; read back after every step

private:
    friend struct physics::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    physics::Entry* entry_ = nullptr;
};

}  // namespace bv
