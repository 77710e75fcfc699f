#pragma once
// The terrain's Bullet height field. Bullet's own triangle walk reads every vertex in a box's
// reach to learn that none of the triangles there comes up to the box; a car's box or a
// walker's capsule on the town's flat ground above the height field asks this of a few cells in
// every step. This shape keeps each cell's lowest and highest point and answers a box above or
// below all the cells in its reach at once. Wherever some cell's heights overlap the box, it
// hands the box to Bullet's walk unchanged, so the triangles reported and their order stay
// Bullet's.
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class btCollisionObject;

namespace bv::physics {

ATTRIBUTE_ALIGNED16(class)
TerrainShape final : public btHeightfieldTerrainShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // `heights` must outlive the shape: Bullet reads them in place.
    TerrainShape(int width, int length, const float* heights, float minHeight, float maxHeight);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;

    // Whether some cell in the reach of the box (in the shape's own frame) has a point inside
    // its height range; false means Bullet's walk would report no triangle.
    bool mayTouch(const btVector3& aabbMin, const btVector3& aabbMax) const;
    // Whether Bullet's convex-concave pass of `convex` (its shape at `convexPose`) against this
    // terrain at `terrainPose`, asked for no closest-point distance, would hand the triangle
    // walk a box that reaches no cell, and so add no contact point. Asked of a box a little
    // larger than the pass's own (made from the convex's bounds in the world, which differ from
    // the pass's only by rounding), so a yes is always right; a turned terrain is never answered.
    // An `asker` (the convex's object) keeps a box round it that reaches no cell, so that its
    // next questions nearby are mostly answered without the cells.
    bool missesConvex(const btCollisionShape& convex, const btTransform& convexPose,
                      const btTransform& terrainPose, const void* asker = nullptr) const;
    // Whether Bullet's sweep of `convex` from `from` to `to` against this terrain at
    // `terrainPose` (btCollisionWorld::objectQuerySingle) would hand the triangle walk a box
    // that reaches no cell, and so find no hit; answered as missesConvex answers.
    bool missesSweep(const btConvexShape& convex, const btTransform& from, const btTransform& to,
                     const btTransform& terrainPose, const void* asker = nullptr) const;
    // Whether the world box lo..hi reaches no cell of this terrain at `terrainPose` (unturned),
    // from the asker's kept boxes where they hold it; a box that holds a convex's bounds
    // answers missesConvex for it.
    bool missesBox(const btVector3& lo, const btVector3& hi, const btTransform& terrainPose,
                   const void* asker = nullptr) const;

    // The terrain's answer to a ray, hit for hit as btCollisionWorld::rayTestSingle gives it
    // for `object` (this terrain at its pose). A ray within one cell, as the wheels' rays down
    // to the ground mostly are, meets that cell's two triangles as Bullet splits them, with the
    // corners read from a copy made once and Bullet's own triangle test; any other ray takes
    // Bullet's walk.
    void rayTest(const btTransform& rayFrom, const btTransform& rayTo, const btCollisionObject& object,
                 btCollisionWorld::RayResultCallback& cb) const;

    // The shape as this terrain, or null.
    static const TerrainShape* of(const btCollisionShape& shape);

private:
    void measureCells();
    const btVector3& corner(int x, int z) const {
        return corners_[static_cast<size_t>(z) * static_cast<size_t>(m_heightStickWidth) + static_cast<size_t>(x)];
    }

    // Per cell, row by row: the lowest and highest of its four corners as Bullet places them.
    std::vector<Range> cells_;
    // Every grid point as Bullet places it (getVertex), row by row.
    std::vector<btVector3> corners_;
    // A grid window (cells startX..endX - 1 by startZ..endZ - 1).
    struct Window {
        int startX, endX, startZ, endZ;
    };
    Window windowOf(const btVector3& aabbMin, const btVector3& aabbMax) const;
    // Whether the world box lo..hi, in the frame of a terrain at `origin` (unturned), widened by
    // the margin and a slack for rounding, may reach a cell.
    bool reaches(const btVector3& lo, const btVector3& hi, const btVector3& origin) const;
    // World boxes known to reach no cell of this terrain at `origin`, each kept for the asker
    // that made it; none at first. Any of them answers for any asker: the asker only says
    // whose box to replace.
    struct ClearBox {
        btVector3 lo{1, 1, 1}, hi{0, 0, 0}, origin{0, 0, 0};
        const void* asker = nullptr;
        bool holds(const btVector3& a, const btVector3& b, const btVector3& at) const {
            return lo.x() <= a.x() && lo.y() <= a.y() && lo.z() <= a.z() && b.x() <= hi.x() && b.y() <= hi.y() &&
                   b.z() <= hi.z() && at == origin;
        }
    };
    static constexpr btScalar kClearRoom = 2;  // metres round an asker's box
    // Askers share sets of a few boxes by a hash of the asker, so that two askers of one
    // slot (a town holds some dozens) do not take each other's box in turn every step.
    static constexpr std::size_t kClearWays = 4, kClearSets = 16;
    mutable std::array<ClearBox, kClearWays * kClearSets> clearBoxes_{};
    mutable std::array<std::uint8_t, kClearSets> clearNext_{};  // each set's next box to replace
};

// Whether the narrowphase of `a` and `b` is a convex-concave pass against the terrain that adds
// no contact point (see TerrainShape::missesConvex).
bool terrainPassAddsNothing(const btCollisionObject& a, const btCollisionObject& b);
// Whether running the narrowphase of a pair that already has its algorithm would change nothing:
// a pass against the terrain that adds no point, to manifolds that hold none (so it has none to
// refresh or drop either). `scratch` is room for the manifolds.
bool pairPassChangesNothing(const btBroadphasePair& pair, btManifoldArray& scratch);

}  // namespace bv::physics
