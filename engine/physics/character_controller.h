#pragma once
// CharacterController: an upright capsule that components walk with move(delta). The move stops
// at what it hits and slides the rest along the surface, so a wall met at an angle is followed
// rather than stuck to. It is not pushed by bodies and applies no gravity of its own; bodies
// collide with it and triggers report it. `isTrigger` does not apply to it.
#include "engine/physics/shape_collider.h"

namespace bv {

class CharacterController : public ShapeCollider {
public:
    static constexpr const char* kClassName = "CharacterController";
    static void bind(Binding<CharacterController>& b);

    // What the last move touched, as bits.
    enum Collision : unsigned { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };

    // Moves the object by `delta` (world units) with collision and sliding; returns the
    // Collision bits of what it touched. Without a physics world the object simply moves.
    unsigned move(Vec3 delta);
    // The Collision bits of the last move.
    unsigned collisionFlags() const { return flags_; }
    // The last move ended standing on something.
    bool isGrounded() const { return (flags_ & Below) != 0; }

    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    Pose shapePose() const override;
    Kind kind() const override { return Kind::Character; }

    float radius = 0.5f;
    float height = 2;          // end to end
    float skinWidth = 0.01f;   // gap kept to what it stops at

private:
    unsigned flags_ = None;
};

}  // namespace bv
