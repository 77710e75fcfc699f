#pragma once
// Triangle meshes for the primitive shapes that mesh assets name, at their sizes, and for a
// terrain's height field. Positions in the object's space (the world's Y up, +Z forward); each
// triangle winds so that (b - a) x (c - a) points out of the shape.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct RenderTerrain;
struct GroundRect;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    float radius = 0;  // of the sphere about the origin that holds every vertex
};

// Sides around a round shape: what the town is drawn with, and a coarser one whose corners are
// every other of those (and of a sphere's rings), so that its mesh lies wholly inside the fine
// one: the sun's map draws it without shadowing the fine surface it stands for.
constexpr int kRoundSides = 20;
constexpr int kCoarseRoundSides = 10;

// Box, cylinder and capsule (along Y), sphere: centred on the origin, `size` their extents
// (diameters across X and Z, height along Y), with `sides` around (even; a sphere has
// three-fifths as many rings, rounded to even). Plane: flat at y = 0, size.x by size.z, facing
// up. An unknown shape is drawn as a box.
MeshData buildShape(std::string_view shape, Vec3 size, int sides = kRoundSides);

// The height field as terrain.h lays it out: point (i, j) at (i * spacing, height, j * spacing)
// from the terrain's origin, each cell split along the diagonal from (i + 1, j) to (i, j + 1).
// The cells that `cover` (world rectangles of ground drawn over the terrain) hides wholly, at
// or above their highest point, are left out; their points stay, unused.
MeshData buildTerrain(const RenderTerrain& terrain, const std::vector<GroundRect>& cover);

}  // namespace bv
