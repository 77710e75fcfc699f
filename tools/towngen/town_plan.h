#pragma once
// The town of the gameplay scene as plain data: a 5 x 5 grid of streets on flat ground with hills
// round it, kerbs and pavements along every block, buildings of varied heights, the road graph on
// the street centres, and the places of the level points, the dump point and the truck's start.
// Everything follows from the constants below and a fixed hash, so the same program always makes
// the same town.
#include <string>
#include <vector>

#include "engine/math/maths.h"

namespace bv::town {

// --- the grid: distances in metres ---
inline constexpr float kStep = 13;         // road graph node spacing along a street
inline constexpr int kStepsPerBlock = 4;   // street pitch = 52 m
inline constexpr int kHalfSteps = 8;       // streets at -104, -52, 0, 52, 104
inline constexpr float kStreetWidth = 12;  // kerb to kerb
inline constexpr float kLaneOffset = 3;    // lane centre from the street centre
inline constexpr float kKerbWidth = 0.3f, kKerbHeight = 0.15f;
inline constexpr float kPavementHeight = 0.12f;
inline constexpr float kSetback = 3;  // pavement between kerb and buildings
inline constexpr float kPitch = kStep * kStepsPerBlock;
inline constexpr float kHalfExtent = kStep * kHalfSteps;

// --- the ground ---
inline constexpr int kTerrainPoints = 26;    // per side
inline constexpr float kTerrainSpacing = 16;  // 400 m square centred on the town
inline constexpr float kFlatRadius = 140;    // flat out to here (square distance)
inline constexpr float kHillHeight = 7;

// A box of the town: centre, full size, material asset name.
struct Box {
    std::string name;
    Vec3 center;
    Vec3 size;
    std::string material;
};

// A plane for the renderer (street surfaces, the park): centre and size on the ground.
struct Surface {
    std::string name;
    Vec3 center;
    Vec2 size;
    std::string material;
};

// A named place with a heading (yaw in degrees, 0 = facing +Z).
struct Place {
    std::string name;
    Vec3 position;
    float yaw = 0;
};

// The size of a town: blocks along each side (the game's town has 4; bigger, even counts make
// towns for the benchmarks, with the same streets, points and dump in their middle).
inline constexpr int kBlocksPerSide = 2 * kHalfSteps / kStepsPerBlock;
struct TownSize {
    int blocks = kBlocksPerSide;
    int halfSteps() const { return blocks * kStepsPerBlock / 2; }
    float halfExtent() const { return kStep * static_cast<float>(halfSteps()); }
    // The ground reaches as far beyond the streets as the game town's does, flat as far.
    int terrainPoints() const;
    float flatRadius() const { return halfExtent() + (kFlatRadius - kHalfExtent); }
};

struct TownPlan {
    TownSize size;
    std::vector<Surface> streets;
    std::vector<Surface> parks;
    std::vector<Box> pavements;
    std::vector<Box> kerbs;
    std::vector<Box> buildings;
    Vec3 terrainOrigin;
    std::vector<float> terrainHeights;  // kTerrainPoints x kTerrainPoints, row j along +Z
    std::vector<Vec3> roadNodes;
    std::vector<std::vector<int>> roadEdges;
    std::vector<Place> slots;  // level points, dump, truck start (town_slots.h)
};

// The whole town: the game's, or one of `size` (an even number of blocks, 4 or more).
TownPlan makeTown(TownSize size = {});

// The game town's road graph node at grid step (i, j) (both in -kHalfSteps..kHalfSteps, on a
// street), or -1.
int nodeAt(int i, int j);
// The world position of grid step (i, j) on the ground.
Vec3 gridPoint(float i, float j);

}  // namespace bv::town
