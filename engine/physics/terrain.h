#pragma once
// Terrain: a height field on a grid, heights[j × width + i] at (i × spacing, j × spacing) from
// the object's position (i along +X, j along +Z; the object's rotation and scale do not apply).
// Its collider is a Bullet height field over the same triangles that sampleHeight interpolates
// on: each grid cell is split along the diagonal from (i + 1, j) to (i, j + 1).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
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
    // last; null when there is none. Every walker asks it every frame: the answer is kept while
    // no terrain becomes active or stops being so.
    static Terrain* active() {
        if (keptAt_ == listChanges_ && kept_ && kept_->running()) return kept_;
        return findActive();
    }

    // The surface height at world (x, z) above the terrain's own base (its object's y); points
    // off the grid take the nearest edge. 0 when the grid is unusable.
    float sampleHeight(float x, float z) const { return sampleKeeping(x, z, nullptr); }
    float sampleHeight(Vec3 world) const { return sampleHeight(world.x, world.z); }

    // The grid cell an asker last stood on, with its corners' heights, kept by the asker.
    struct Cell {
        std::uint64_t terrain = 0;  // the terrain's serial; 0 for none yet
        int i = 0, j = 0;
        // Where the cell's grid coordinates end (the last cell takes everything beyond), and the
        // grid's last coordinates, to which points off the grid are brought.
        float uEnd = 0, vEnd = 0, uLast = 0, vLast = 0;
        float h00 = 0, h10 = 0, h01 = 0, h11 = 0;
    };
    // The same height as sampleHeight(world). A walker staying in the cell of `cell` (or off the
    // grid beside it) takes it from the corners kept there, without the grid's checks and
    // look-ups; elsewhere `cell` takes the new one. The grid's fields are the scene's, fixed once
    // it is loaded.
    float sampleHeight(Vec3 world, Cell& cell) const {
        if (cell.terrain == serial()) {
            const Vec3 base = gameObject()->position();
            const float u = std::clamp((world.x - base.x) / spacing, 0.0f, cell.uLast);
            const float v = std::clamp((world.z - base.z) / spacing, 0.0f, cell.vLast);
            const float i = static_cast<float>(cell.i), j = static_cast<float>(cell.j);
            if (u >= i && u < cell.uEnd && v >= j && v < cell.vEnd) return triangleHeight(cell, u - i, v - j);
        }
        return sampleKeeping(world.x, world.z, &cell);
    }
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
    static Terrain* findActive();
    static void forget(const Terrain* t);
    // The height at (x, z), the cell's corners kept in `keep` when it is given.
    float sampleKeeping(float x, float z, Cell* keep) const;
    // Within a cell at (fu, fv) from its corner (i, j): the collider's two triangles (i, j),
    // (i, j+1), (i+1, j) and (i+1, j), (i, j+1), (i+1, j+1).
    static float triangleHeight(const Cell& c, float fu, float fv) {
        if (fu + fv <= 1) return c.h00 + fu * (c.h10 - c.h00) + fv * (c.h01 - c.h00);
        return c.h11 + (1 - fu) * (c.h01 - c.h11) + (1 - fv) * (c.h10 - c.h11);
    }
    // Counts the changes to the list of running terrains; active()'s last answer and when.
    static inline std::uint64_t listChanges_ = 0;
    static inline std::uint64_t keptAt_ = ~std::uint64_t{0};
    static inline Terrain* kept_ = nullptr;

    // The collider's own copy: Bullet refers to the data, so it must not move while in the world.
    mutable std::vector<float> collisionHeights_;
    mutable Vec3 shapeOffset_{0, 0, 0};  // from the object's position to the shape's centre
};

}  // namespace bv
