// The terrain's height field answers boxes above or below its cells without walking them, and
// reports exactly Bullet's triangles, in Bullet's order, to every box that does reach them; its
// ray test answers every ray bit for bit as Bullet's own.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/terrain_shape.h"

namespace bv::physics {
namespace {

struct Seen : btTriangleCallback {
    struct Triangle {
        btVector3 v[3];
        int part, index;
        bool operator==(const Triangle& o) const {
            return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && part == o.part && index == o.index;
        }
    };
    std::vector<Triangle> triangles;
    void processTriangle(btVector3* t, int part, int index) override {
        triangles.push_back({{t[0], t[1], t[2]}, part, index});
    }
};

// Hills (`hill` at grid point i, j) round a flat rectangle at height 0 (grid points x0..x1 by
// z0..z1), as round the town, and the lowest and highest of the heights.
struct Ground {
    std::vector<float> heights;
    float lo = 0, hi = 0;
};
template <class Hill>
Ground hillsRound(int width, int length, int x0, int x1, int z0, int z1, Hill hill) {
    Ground g;
    for (int j = 0; j < length; ++j)
        for (int i = 0; i < width; ++i)
            g.heights.push_back(i >= x0 && i <= x1 && j >= z0 && j <= z1 ? 0.0f : hill(i, j));
    g.lo = *std::min_element(g.heights.begin(), g.heights.end());
    g.hi = *std::max_element(g.heights.begin(), g.heights.end());
    return g;
}

TEST(TerrainShape, ReportsBulletsTrianglesToEveryBoxAndNoneWhereNoCellReachesIt) {
    constexpr int kWidth = 12, kLength = 10;
    const Ground ground = hillsRound(kWidth, kLength, 3, 8, 3, 6, [](int i, int j) {
        return 2.0f + 3.0f * std::sin(0.7f * static_cast<float>(i + 2 * j));
    });
    const std::vector<float>& heights = ground.heights;
    const float lo = ground.lo, hi = ground.hi;
    const btVector3 scaling(16, 1, 16);
    TerrainShape ours(kWidth, kLength, heights.data(), lo, hi);
    ours.setLocalScaling(scaling);
    btHeightfieldTerrainShape bullets(kWidth, kLength, heights.data(), lo, hi, 1, false);
    bullets.setLocalScaling(scaling);

    int answeredAlone = 0, walked = 0;
    // Box edges on and a hair either side of grid points and cell middles, where the grid
    // window's rounding turns.
    std::vector<float> xs, zs;
    for (float x = -120; x <= 120; x += 7.5f) xs.push_back(x);
    for (float z = -100; z <= 100; z += 9.5f) zs.push_back(z);
    for (int k = -6; k <= 6; ++k)
        for (float e : {-1e-3f, -1e-6f, 0.0f, 1e-6f, 1e-3f}) {
            xs.push_back(16.0f * static_cast<float>(k) + e);
            xs.push_back(16.0f * static_cast<float>(k) + 8 + e);
            zs.push_back(16.0f * static_cast<float>(k) + e);
            zs.push_back(16.0f * static_cast<float>(k) + 8 + e);
        }
    // Boxes of a car's size and of a town's across the grid and past its edges, from below the
    // lowest point to above the highest, resting on the flat ground and just clear of it.
    for (float x : xs)
        for (float z : zs)
            for (float y : {-8.0f, -0.5f, -0.01f, 0.0f, 0.01f, 0.3f, 2.0f, 4.9f, 9.0f})
                for (float size : {2.0f, 40.0f}) {
                    // The shape's frame is centred on its grid and its height range.
                    const btVector3 low(x, y - 0.5f * (lo + hi), z);
                    const btVector3 high = low + btVector3(size, 1.5f, 0.6f * size);
                    Seen a, b;
                    ours.processAllTriangles(&a, low, high);
                    bullets.processAllTriangles(&b, low, high);
                    ASSERT_EQ(a.triangles, b.triangles) << "box at " << x << ", " << y << ", " << z;
                    if (ours.mayTouch(low, high)) {
                        ++walked;
                    } else {
                        ++answeredAlone;
                        EXPECT_TRUE(b.triangles.empty());
                    }
                }
    // Both kinds of box came up.
    EXPECT_GT(answeredAlone, 100);
    EXPECT_GT(walked, 100);
}

// Hills round flat ground, the terrain placed far from the origin as the town's is (and once
// turned), with a box and a capsule to ask about.
struct HillsFarOut {
    static constexpr int kWidth = 9, kLength = 9;
    const Ground ground = hillsRound(kWidth, kLength, 2, 6, 2, 6, [](int i, int j) {
        return 1.0f + 2.0f * std::cos(0.9f * static_cast<float>(i * j));
    });
    TerrainShape terrain{kWidth, kLength, ground.heights.data(), ground.lo, ground.hi};
    btTransform pose{btMatrix3x3::getIdentity(), btVector3(900, 0.5f * (ground.lo + ground.hi), -700)};
    btTransform turned{btQuaternion(btVector3(0, 1, 0), 0.3f), pose.getOrigin()};
    btBoxShape box{btVector3(1.2f, 0.8f, 2.5f)};
    btCapsuleShape capsule{0.3f, 1.2f};
    HillsFarOut() { terrain.setLocalScaling(btVector3(8, 1, 8)); }
};

TEST(TerrainShape, SaysAConvexOrItsSweepMissesOnlyWhereBulletsOwnPassWouldWalkNoTriangle) {
    // Hills round flat ground, the terrain placed far from the origin as the town's is, and
    // boxes and capsules turned every way, resting on the ground, a hair above it and clear,
    // and swept short ways from there over and into the hills, each asking again as it goes.
    const HillsFarOut hills;
    const std::vector<float>& heights = hills.ground.heights;
    const float lo = hills.ground.lo, hi = hills.ground.hi;
    const TerrainShape& terrain = hills.terrain;
    const btTransform& terrainPose = hills.pose;
    const btTransform& turned = hills.turned;
    const btBoxShape& box = hills.box;
    const btCapsuleShape& capsule = hills.capsule;

    int missed = 0, reaches = 0, asked = 0, sweepsMissed = 0, sweepsReach = 0;
    for (const btConvexShape* shape : {static_cast<const btConvexShape*>(&box), static_cast<const btConvexShape*>(&capsule)})
        for (float x = -40; x <= 40; x += 3.3f)
            for (float z = -40; z <= 40; z += 4.1f)
                for (float y : {-0.2f, 0.0f, 0.79f, 0.8f, 0.81f, 1.5f, 3.1f, 6.0f})
                    for (float yaw : {0.0f, 0.5f, 1.5707964f}) {
                        btTransform pose(btQuaternion(btVector3(0, 1, 0), yaw),
                                         terrainPose.getOrigin() + btVector3(x, y - 0.5f * (lo + hi), z));
                        // The box Bullet's convex-concave pass hands the triangle walk.
                        btVector3 bulletLo, bulletHi;
                        shape->getAabb(terrainPose.inverse() * pose, bulletLo, bulletHi);
                        const btVector3 margin(terrain.getMargin(), terrain.getMargin(), terrain.getMargin());
                        const bool walks = terrain.mayTouch(bulletLo - margin, bulletHi + margin);
                        const bool misses = terrain.missesConvex(*shape, pose, terrainPose);
                        // An asker's kept box round it gives the same answers as the cells,
                        // and so do the boxes of many askers sharing the kept boxes' sets.
                        ASSERT_EQ(terrain.missesConvex(*shape, pose, terrainPose, shape), misses);
                        const void* another = &heights[static_cast<size_t>(++asked) % heights.size()];
                        ASSERT_EQ(terrain.missesConvex(*shape, pose, terrainPose, another), misses);
                        if (misses) {
                            ++missed;
                            ASSERT_FALSE(walks) << "at " << x << ", " << y << ", " << z;
                        } else {
                            ++reaches;
                        }
                        EXPECT_FALSE(terrain.missesConvex(*shape, pose, turned));
                        for (const btVector3 way : {btVector3(0.05f, 0, 0.02f), btVector3(0, -0.3f, 0), btVector3(-2, 0.5f, 1)}) {
                            const btTransform to(pose.getRotation(), pose.getOrigin() + way);
                            // The box btCollisionWorld::objectQuerySingle hands the triangle walk.
                            const btTransform toTerrain = terrainPose.inverse();
                            const btVector3 fromLocal = toTerrain * pose.getOrigin(), toLocal = toTerrain * to.getOrigin();
                            btVector3 shapeLo, shapeHi;
                            shape->getAabb(btTransform(toTerrain.getBasis() * to.getBasis()), shapeLo, shapeHi);
                            btVector3 sweepLo = fromLocal, sweepHi = fromLocal;
                            sweepLo.setMin(toLocal);
                            sweepHi.setMax(toLocal);
                            const bool sweepWalks = terrain.mayTouch(sweepLo + shapeLo, sweepHi + shapeHi);
                            const bool sweepMisses = terrain.missesSweep(*shape, pose, to, terrainPose);
                            ASSERT_EQ(terrain.missesSweep(*shape, pose, to, terrainPose, another), sweepMisses);
                            ASSERT_FALSE(sweepMisses && sweepWalks) << "swept from " << x << ", " << y << ", " << z;
                            ++(sweepMisses ? sweepsMissed : sweepsReach);
                            EXPECT_FALSE(terrain.missesSweep(*shape, pose, to, turned));
                        }
                    }
    EXPECT_GT(missed, 100);
    EXPECT_GT(reaches, 100);
    EXPECT_GT(sweepsMissed, 100);
    EXPECT_GT(sweepsReach, 100);
    // Something that is not convex is never answered.
    EXPECT_FALSE(terrain.missesConvex(terrain, terrainPose, terrainPose));
}

TEST(TerrainShape, ABoxWithANonFiniteCornerGoesToBulletsWalk) {
    std::vector<float> heights(4, 0.0f);
    TerrainShape shape(2, 2, heights.data(), 0, 0);
    const float nan = std::nanf("");
    EXPECT_TRUE(shape.mayTouch(btVector3(nan, 5, 0), btVector3(1, 6, 1)));
    EXPECT_FALSE(shape.mayTouch(btVector3(0, 5, 0), btVector3(1, 6, 1)));
}

}  // namespace
}  // namespace bv::physics

namespace bv::physics {
namespace {

// The closest hit of a ray, with the cell Bullet names for it.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, btScalar closest) : ClosestRayResultCallback(from, to) {
        m_closestHitFraction = closest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        part = r.m_localShapeInfo->m_shapePart;
        index = r.m_localShapeInfo->m_triangleIndex;
        ++hits;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int part = -1, index = -1, hits = 0;
};

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

TEST(TerrainShape, AnswersEveryRayAsBulletsOwnRayTest) {
    constexpr int kWidth = 12, kLength = 10;
    const Ground ground = hillsRound(kWidth, kLength, 3, 8, 3, 6, [](int i, int j) {
        return 2.0f + 3.0f * std::sin(0.7f * static_cast<float>(i + 2 * j));
    });
    TerrainShape terrain(kWidth, kLength, ground.heights.data(), ground.lo, ground.hi);
    terrain.setLocalScaling(btVector3(4, 1, 4));
    btCollisionObject object;
    object.setCollisionShape(&terrain);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> across(-24, 24), up(-2, 5), drop(0.5f, 6), slant(-3, 3), unit(0, 1);
    int hits = 0, withinACell = 0;
    for (int i = 0; i < 20000; ++i) {
        // Unturned as the game's terrain, and now and then turned and moved.
        btTransform pose = btTransform::getIdentity();
        if (i % 4 == 3) pose.setRotation(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), unit(rng)));
        if (i % 2 == 1) pose.setOrigin(btVector3(slant(rng), slant(rng), slant(rng)));
        object.setWorldTransform(pose);
        // Wheels' rays straight down, on grid lines, slanting across cells, off the grid, and some
        // that meet a nearer hit already found.
        btVector3 from(across(rng), up(rng), across(rng));
        if (i % 5 == 1) from.setX(4.0f * std::round(from.x() / 4.0f));
        if (i % 5 == 2) from.setZ(4.0f * std::round(from.z() / 4.0f) + 2.0f);
        btVector3 to = from - btVector3(0, drop(rng), 0);
        if (i % 3 == 2) to += btVector3(slant(rng), 0, slant(rng));
        const btScalar closest = i % 7 == 6 ? unit(rng) : btScalar(1);
        btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        ClosestHit ours(from, to, closest), bullets(from, to, closest);
        terrain.rayTest(a, b, object, ours);
        btCollisionWorld::rayTestSingle(a, b, &object, &terrain, pose, bullets);
        ASSERT_EQ(ours.hits, bullets.hits) << "ray " << i;
        ASSERT_EQ(ours.part, bullets.part) << "ray " << i;
        ASSERT_EQ(ours.index, bullets.index) << "ray " << i;
        ASSERT_EQ(ours.m_closestHitFraction, bullets.m_closestHitFraction) << "ray " << i;
        withinACell += to.x() == from.x();
        if (ours.hits == 0) continue;  // the hit's point and normal are left unset
        ASSERT_TRUE(sameBits(ours.m_hitNormalWorld, bullets.m_hitNormalWorld)) << "ray " << i;
        ASSERT_TRUE(sameBits(ours.m_hitPointWorld, bullets.m_hitPointWorld)) << "ray " << i;
        ++hits;
    }
    // Most rays met the ground, and most ran within one cell as the wheels' do.
    EXPECT_GT(hits, 3000);
    EXPECT_GT(withinACell, 10000);
}

}  // namespace
}  // namespace bv::physics
