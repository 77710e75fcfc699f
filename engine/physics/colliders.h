#pragma once
// The plain collider shapes: box, sphere and capsule (upright along the object's Y axis). Sizes
// are in the object's local units and scale with it.
#include "engine/physics/shape_collider.h"

namespace bv {

class BoxCollider : public ShapeCollider {
public:
    static constexpr const char* kClassName = "BoxCollider";
    static void bind(Binding<BoxCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

    Vec3 size{1, 1, 1};  // full edge lengths
};

class SphereCollider : public ShapeCollider {
public:
    static constexpr const char* kClassName = "SphereCollider";
    static void bind(Binding<SphereCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

    float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

class CapsuleCollider : public ShapeCollider {
public:
    static constexpr const char* kClassName = "CapsuleCollider";
    static void bind(Binding<CapsuleCollider>& b);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

    float radius = 0.5f;
    float height = 2;  // end to end, at least 2 × radius
};

// A capsule shape of full `height` (clamped to at least 2 × radius) along Y.
std::unique_ptr<btCollisionShape> makeCapsuleShape(float radius, float height);

}  // namespace bv
