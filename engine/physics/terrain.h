#pragma once
// Terrain: a height field on a grid, heights[j × width + i] at (i × spacing, j × spacing) from
// the object's position (i along +X, j along +Z; the object's rotation and scale do not apply).
// Its collider is a Bullet height field over the same triangles that sampleHeight interpolates
// on: each grid cell is split along the diagonal from (i + 1, j) to (i, j + 1).
#include <vector>

#include "engine/physics/shape_collider.h"

namespace bv {

class Terrain : public ShapeCollider {
public:
    static constexpr const char* kClassName = "Terrain";
    static void bind(Binding<Terrain>& b);

    ~Terrain() override;
    void onEnable() override;
    void onDisable() override;

    // The scene's active terrain, as walkers ask it: the running terrain that became active
    // last; null when there is none.
    static Terrain* active();

    // The surface height at world (x, z) above the terrain's own base (its object's y); points
    // off the grid take the nearest edge. 0 when the grid is unusable.
    float sampleHeight(float x, float z) const;
    float sampleHeight(Vec3 world) const { return sampleHeight(world.x, world.z); }
    // The grid's values agree with each other (width, length ≥ 2, one height per point,
    // spacing > 0).
    bool valid() const;

    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    Pose shapePose() const override;
    Kind kind() const override { return Kind::Terrain; }

    int width = 2;    // points along X
    int length = 2;   // points along Z
    float spacing = 1;
    std::vector<float> heights;

private:
    // The collider's own copy: Bullet refers to the data, so it must not move while in the world.
    mutable std::vector<float> collisionHeights_;
    mutable Vec3 shapeOffset_{0, 0, 0};  // from the object's position to the shape's centre
};

}  // namespace bv
