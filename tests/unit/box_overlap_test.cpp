// The box-box overlap test against Bullet's own box-box detector on a fresh manifold: the two
// must agree on "some point at distance ≤ 0" for boxes apart, touching and overlapping, turned
// every way, thin and long, near every kind of contact (face, edge, corner) and deep inside.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include <random>

#include "engine/physics/box_overlap.h"

namespace bv::test {
namespace {

bool bulletTouches(btBoxShape& a, const btTransform& ta, btBoxShape& b, const btTransform& tb) {
    struct AnyPoint : btDiscreteCollisionDetectorInterface::Result {
        bool touching = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            if (depth <= 0) touching = true;
        }
    } result;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btBoxBoxDetector(&a, &b).getClosestPoints(input, result, nullptr);
    return result.touching;
}

TEST(BoxOverlap, AgreesWithBulletsDetectorNearContactAtEveryTurn) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 4), near(0.8f, 1.2f);
    int touching = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        btBoxShape a(btVector3(size(rng), size(rng), size(rng)));
        btBoxShape b(btVector3(size(rng), size(rng), size(rng)));
        a.setMargin(0.04f);
        b.setMargin(0.02f);
        // Every fourth pair is turned about one axis only, as cars and points on flat ground.
        auto turn = [&](bool upright) {
            if (upright) return btQuaternion(btVector3(0, 1, 0), 3.2f * unit(rng));
            return btQuaternion(unit(rng), unit(rng), unit(rng), unit(rng) + 1.5f).normalized();
        };
        const bool upright = i % 4 == 0;
        const btTransform ta(turn(upright), btVector3(unit(rng), unit(rng), unit(rng)) * 10);
        const btQuaternion rb = turn(upright);
        // B's centre along a random direction at about the distance where the two meet.
        const btVector3 dir = btVector3(unit(rng), upright ? 0 : unit(rng), unit(rng) + 0.01f).normalized();
        const btScalar reach = a.getHalfExtentsWithMargin().length() + b.getHalfExtentsWithMargin().length();
        btScalar lo = 0, hi = reach;  // bisect to where they first meet, then scatter round it
        for (int k = 0; k < 30; ++k) {
            const btScalar mid = (lo + hi) / 2;
            const btTransform tb(rb, ta.getOrigin() + dir * mid);
            (bulletTouches(a, ta, b, tb) ? lo : hi) = mid;
        }
        // Every third pair anywhere from centre on centre out, the rest round the touch.
        const btScalar at = i % 3 == 0 ? lo * (near(rng) - 0.8f) * 3 : lo * near(rng);
        const btTransform tb(rb, ta.getOrigin() + dir * at);
        const bool expected = bulletTouches(a, ta, b, tb);
        (expected ? touching : apart)++;
        ASSERT_EQ(physics::boxesOverlap(a.getHalfExtentsWithMargin(), ta, b.getHalfExtentsWithMargin(), tb), expected)
            << "pair " << i;
    }
    EXPECT_GT(touching, 5000);
    EXPECT_GT(apart, 5000);
}

TEST(BoxOverlap, BoxesInsideEachOthersBoundsButApartDoNotOverlap) {
    const btVector3 half(1, 1, 1);
    const btTransform turned(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4), btVector3(0, 0, 0));
    // Corner to corner: the bounds of the turned box reach x = 1.414, its corner at 1.414 too,
    // but its faces' midpoints at 1.0; a unit box at x = 2.3, z = 1.2 meets the bounds only.
    const btTransform beside(btQuaternion::getIdentity(), btVector3(2.3f, 0, 1.2f));
    EXPECT_FALSE(physics::boxesOverlap(half, turned, half, beside));
    EXPECT_TRUE(physics::boxesOverlap(half, turned, half, btTransform(btQuaternion::getIdentity(), btVector3(2.3f, 0, 0))));
}

}  // namespace
}  // namespace bv::test
