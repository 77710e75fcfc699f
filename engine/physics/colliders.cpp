/*
 * Builds Bullet shapes from the collider fields and the object's scale. Absolute scales are used,
 * so mirroring an object keeps its size. A size that is not above 0 is reported against its field
 * and yields null instead of a shape.
 */
#include "engine/physics/colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace bv {
namespace {
// Metres; larger shapes than a whole town make Bullet's broadphase and raycasts misbehave.
constexpr double kMaxColliderSize = 10000;
float largest(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

// Bullet wants the distance between the cap centres, not the full height: radius 0.5 and height 2
// leave 1. With height 0.6 the result is clamped to 0, which gives a sphere 1 across.
std::unique_ptr<btCollisionShape> makeCapsuleShape(float radius, float height) {
    const float cylinder = std::max(0.0f, height - 2 * radius);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

void BoxCollider::bind(Binding<BoxCollider>& b) {
    bindBase(b);
    b.field("size", &BoxCollider::size).range(0, kMaxColliderSize);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    const Vec3 half = 0.5f * glm::abs(size * scale);
    // Negated so that NaN fails too.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        setupFault("size", "every edge of the box must be longer than 0");
        return nullptr;
    }
    // A smallest half extent of 0.05 gets a margin of 0.01; from 0.2 up it stays at 0.04.
    auto shape = std::make_unique<btBoxShape>(physics::toBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

void SphereCollider::bind(Binding<SphereCollider>& b) {
    bindBase(b);
    b.field("radius", &SphereCollider::radius).range(0, kMaxColliderSize);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float r = radius * largest(scale);
    if (!(r > 0)) {
        setupFault("radius", "the sphere's radius must be greater than 0");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::bind(Binding<CapsuleCollider>& b) {
    bindBase(b);
    b.field("radius", &CapsuleCollider::radius)
        .range(0, kMaxColliderSize)
        .field("height", &CapsuleCollider::height)
        .range(0, kMaxColliderSize);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    // The cross-section stays round, so the larger of x and z counts; y changes only the height.
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = height * std::fabs(scale.y);
    if (!(r > 0)) {
        setupFault("radius", "the capsule's radius must be greater than 0");
        return nullptr;
    }
    return makeCapsuleShape(r, h);
}

}  // namespace bv
