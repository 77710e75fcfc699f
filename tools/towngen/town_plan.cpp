/*
 * Generates the whole town as lists of boxes, planes, heights and graph nodes. makeTown passes one
 * TownPlan through a chain of steps that each read its size and append to its lists; the slots
 * come last because they are found by planning routes on the finished road graph. Streets, blocks
 * and graph share the same grid of steps, centred on the origin. Variety comes from hashing block
 * seeds and lot numbers, so a given size gives the same town on each run.
 */
#include "tools/towngen/town_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "engine/nav/road_graph.h"
#include "tools/towngen/town_slots.h"

namespace bv::town {
namespace {

// The park: the block north of the dump point, where the dump yard stands (in the game's town).
constexpr int kParkBlockX = 2, kParkBlockZ = 3;
// Buildings pick a wall by index, so reordering or extending this list changes the look of
// existing ones.
constexpr std::array<const char*, 4> kWalls{"town_wall_brick", "town_wall_stone",
                                            "town_wall_plaster", "town_wall_glass"};

// The remainder of a negative multiple is still 0, so the test also holds for steps such as -8.
bool onStreet(int i, int j) {
    return i % kStepsPerBlock == 0 || j % kStepsPerBlock == 0;
}

// The node numbers of the grid steps, row by row along +Z, -1 off the streets.
std::vector<int> nodeTable(int halfSteps) {
    // Both ends and the middle count: 8 half steps make 17 per side, of which 145 lie on streets
    // and get the numbers 0 to 144.
    const int steps = 2 * halfSteps + 1;
    std::vector<int> t(static_cast<size_t>(steps * steps), -1);
    int next = 0;
    for (int j = -halfSteps; j <= halfSteps; ++j)
        for (int i = -halfSteps; i <= halfSteps; ++i)
            if (onStreet(i, j)) t[static_cast<size_t>((j + halfSteps) * steps + i + halfSteps)] = next++;
    return t;
}

int nodeIn(const std::vector<int>& table, int halfSteps, int i, int j) {
    // Without this test a step just past the end of a row would read the first entry of the next
    // one.
    if (i < -halfSteps || i > halfSteps || j < -halfSteps || j > halfSteps) return -1;
    return table[static_cast<size_t>((j + halfSteps) * (2 * halfSteps + 1) + i + halfSteps)];
}

// A fixed hash to a number in [0, 1): the town's only source of variety.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The constant keeps all-zero arguments from staying zero through the shifts and
    // multiplications below.
    std::uint64_t x = (std::uint64_t{a} * 73856093u) ^ (std::uint64_t{b} * 19349663u) ^
                      (std::uint64_t{c} * 83492791u) ^ 0x9E3779B97F4A7C15ull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1 and can be
    // scaled to an array index.
    return static_cast<float>(x >> 40) / static_cast<float>(1u << 24);
}

// Metres rounded to centimetres, so the written file does not depend on float noise.
float cm(float v) {
    return std::round(v * 100) / 100;
}

void addRoadGraph(TownPlan& plan) {
    const int half = plan.size.halfSteps();
    const std::vector<int> table = nodeTable(half);
    // Same order as nodeTable, rows outside and columns inside, so that each node lands at the
    // index the table gave it.
    for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i)
            if (onStreet(i, j))
                plan.roadNodes.push_back(gridPoint(static_cast<float>(i), static_cast<float>(j)));
    for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i) {
            int n = nodeIn(table, half, i, j);
            if (n < 0) continue;
            // Edges are added only towards +X and +Z, so each stretch is listed once. In the
            // game's town node 0 at (-8, -8) gets {0, 1} and {0, 17}.
            if (i < half && j % kStepsPerBlock == 0)
                plan.roadEdges.push_back({n, nodeIn(table, half, i + 1, j)});
            if (j < half && i % kStepsPerBlock == 0)
                plan.roadEdges.push_back({n, nodeIn(table, half, i, j + 1)});
        }
}

void addStreets(TownPlan& plan) {
    // The extra street width carries the surface across the outermost crossings: 2 * 104 + 12 =
    // 220 m for the game's town.
    const float length = 2 * plan.size.halfExtent() + kStreetWidth;
    // An even block count makes halfSteps a multiple of kStepsPerBlock, so these lines are the
    // ones onStreet accepts.
    for (int k = -plan.size.halfSteps(); k <= plan.size.halfSteps(); k += kStepsPerBlock) {
        const float c = k * kStep;
        plan.streets.push_back({fmt::format("x{}", k / kStepsPerBlock),
                                {c, 0.01f, 0},
                                {kStreetWidth, length},
                                "town_asphalt"});
        plan.streets.push_back({fmt::format("z{}", k / kStepsPerBlock),
                                {0, 0.01f, c},
                                {length, kStreetWidth},
                                "town_asphalt"});
    }
}

// The kerbs, pavement and buildings of the area between x0..x1 and z0..z1 (inside the streets'
// edges). `lotsX` x `lotsZ` buildings stand on it, or none for the park.
void addBlock(TownPlan& plan, const std::string& name, float x0, float x1, float z0, float z1,
              int lotsX, int lotsZ, std::uint32_t seed) {
    const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2, w = x1 - x0, d = z1 - z0;
    const float kh = kKerbHeight / 2;
    plan.kerbs.push_back(
        {name + "_s", {cx, kh, z0 + kKerbWidth / 2}, {w, kKerbHeight, kKerbWidth}, "town_kerb"});
    plan.kerbs.push_back(
        {name + "_n", {cx, kh, z1 - kKerbWidth / 2}, {w, kKerbHeight, kKerbWidth}, "town_kerb"});
    // The side kerbs are shorter by two kerb widths, since the south and north ones already fill
    // the corners.
    plan.kerbs.push_back({name + "_w",
                          {x0 + kKerbWidth / 2, kh, cz},
                          {kKerbWidth, kKerbHeight, d - 2 * kKerbWidth},
                          "town_kerb"});
    plan.kerbs.push_back({name + "_e",
                          {x1 - kKerbWidth / 2, kh, cz},
                          {kKerbWidth, kKerbHeight, d - 2 * kKerbWidth},
                          "town_kerb"});
    plan.pavements.push_back({name,
                              {cx, kPavementHeight / 2, cz},
                              {w - 2 * kKerbWidth, kPavementHeight, d - 2 * kKerbWidth},
                              "town_pavement"});
    // The park leaves here, before the lot sizes are divided by lotsX and lotsZ.
    if (lotsX == 0) {
        plan.parks.push_back({name,
                              {cx, kPavementHeight + 0.01f, cz},
                              {w - 2 * kKerbWidth, d - 2 * kKerbWidth},
                              "town_grass"});
        return;
    }
    const float bx0 = x0 + kKerbWidth + kSetback, bz0 = z0 + kKerbWidth + kSetback;
    // An inner block is 40 m wide, so two lots share 40 - 2 * 3.3 = 33.4 m and get 16.7 m each.
    const float lotW = (w - 2 * (kKerbWidth + kSetback)) / static_cast<float>(lotsX);
    const float lotD = (d - 2 * (kKerbWidth + kSetback)) / static_cast<float>(lotsZ);
    for (int a = 0; a < lotsX; ++a)
        for (int b = 0; b < lotsZ; ++b) {
            auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
            // Each side gives up 0.5 to 2.5 m, which leaves a gap of about a metre or more between
            // neighbours.
            const float insetX = 0.5f + 2 * hash01(seed, ua, ub);
            const float insetZ = 0.5f + 2 * hash01(seed, ub + 7, ua + 3);
            const float height = cm(6 + 20 * hash01(seed + 101, ua, ub));
            const float sx = cm(lotW - 2 * insetX), sz = cm(lotD - 2 * insetZ);
            const float px = cm(bx0 + lotW * (static_cast<float>(a) + 0.5f));
            const float pz = cm(bz0 + lotD * (static_cast<float>(b) + 0.5f));
            // The hash is below 1, so the index stays within kWalls: 0.6 * 4 = 2.4 picks entry 2.
            const auto wall =
                kWalls[static_cast<size_t>(hash01(seed + 202, ua, ub) * kWalls.size())];
            plan.buildings.push_back({fmt::format("{}_{}{}", name, a, b),
                                      {px, cm(kPavementHeight + height / 2), pz},
                                      {sx, height, sz},
                                      wall});
        }
}

void addBlocks(TownPlan& plan) {
    const float edge = kStreetWidth / 2, halfExtent = plan.size.halfExtent();
    // `around` counts the blocks added on each side, 0 for 4 blocks and 1 for 6. Adding it to the
    // park's index keeps the park at the same world position in bigger towns.
    const int blocks = plan.size.blocks, around = (blocks - kBlocksPerSide) / 2;
    for (int bx = 0; bx < blocks; ++bx)
        for (int bz = 0; bz < blocks; ++bz) {
            const float x0 = -halfExtent + static_cast<float>(bx) * kPitch + edge;
            const float z0 = -halfExtent + static_cast<float>(bz) * kPitch + edge;
            const bool park = bx == kParkBlockX + around && bz == kParkBlockZ + around;
            // The seed differs for each block as long as bz stays below 16.
            addBlock(plan, fmt::format("b{}{}", bx, bz), x0, x0 + kPitch - kStreetWidth, z0,
                     z0 + kPitch - kStreetWidth, park ? 0 : 2, park ? 0 : 2,
                     static_cast<std::uint32_t>(bx * 16 + bz + 1));
        }
    // The outer ring: a row of buildings along the far side of each edge street.
    const float depth = 26, inner = halfExtent + edge, outer = inner + depth;
    const auto ringSeed = [](int side, int k) {
        return static_cast<std::uint32_t>(500 + side * 16 + k);
    };
    for (int k = 0; k < blocks; ++k) {
        const float a0 = -halfExtent + static_cast<float>(k) * kPitch + edge,
                    a1 = a0 + kPitch - kStreetWidth;
        // The ring lies 110 to 136 m out in the game's town, inside the flat radius of 140. Its
        // lots are split along the street, hence 2 x 1 here and 1 x 2 on the west and east sides.
        addBlock(plan, fmt::format("rs{}", k), a0, a1, -outer, -inner, 2, 1, ringSeed(0, k));
        addBlock(plan, fmt::format("rn{}", k), a0, a1, inner, outer, 2, 1, ringSeed(1, k));
        addBlock(plan, fmt::format("rw{}", k), -outer, -inner, a0, a1, 1, 2, ringSeed(2, k));
        addBlock(plan, fmt::format("re{}", k), inner, outer, a0, a1, 1, 2, ringSeed(3, k));
    }
}

// Flat under the town, rising into low hills beyond the ring.
void addTerrain(TownPlan& plan) {
    const int points = plan.size.terrainPoints();
    const float flat = plan.size.flatRadius();
    const float half = kTerrainSpacing * static_cast<float>(points - 1) / 2;
    // The origin is the corner with the lowest x and z, where the first height belongs.
    plan.terrainOrigin = {-half, 0, -half};
    plan.terrainHeights.reserve(static_cast<size_t>(points * points));
    for (int j = 0; j < points; ++j)
        for (int i = 0; i < points; ++i) {
            const float x = -half + kTerrainSpacing * static_cast<float>(i);
            const float z = -half + kTerrainSpacing * static_cast<float>(j);
            // The larger of the two distances makes the flat area a square, like the town.
            const float r = std::max(std::abs(x), std::abs(z));
            // The edge lies at least 60 m beyond the flat radius, so the divisor is not zero. At
            // 176 m in the game's town s is 36 / 60 = 0.6 and the smoothed rise 0.648.
            const float s = std::clamp((r - flat) / (half - flat), 0.0f, 1.0f);
            const float rise = s * s * (3 - 2 * s);
            // Stays between 0.3 and 1, so heights run from 0 to kHillHeight.
            const float waves = 0.65f + 0.35f * std::sin(x / 23) * std::cos(z / 31);
            plan.terrainHeights.push_back(cm(kHillHeight * rise * waves));
        }
}

}  // namespace

int TownSize::terrainPoints() const {
    // The reach is 200 - 104 = 96 m. Six blocks need 2 * (156 + 96) / 16 = 31.5 spacings, rounded
    // up to 32 so the ground does not fall short, hence 33 points.
    const float reach = kTerrainSpacing * static_cast<float>(kTerrainPoints - 1) / 2 - kHalfExtent;
    return static_cast<int>(std::ceil(2 * (halfExtent() + reach) / kTerrainSpacing)) + 1;
}

int nodeAt(int i, int j) {
    // Built once, for the game's size only; a bigger town numbers its nodes differently, so these
    // indices do not fit its graph.
    static const std::vector<int> table = nodeTable(kHalfSteps);
    return nodeIn(table, kHalfSteps, i, j);
}

// Takes fractions of a step: the truck's start at -6.5 gives z = -84.5.
Vec3 gridPoint(float i, float j) {
    return {i * kStep, 0, j * kStep};
}

TownPlan makeTown(TownSize size) {
    TownPlan plan;
    // Must be set before the steps below, which all read plan.size.
    plan.size = size;
    addRoadGraph(plan);
    addStreets(plan);
    addBlocks(plan);
    addTerrain(plan);
    RoadGraph graph;
    graph.nodes = plan.roadNodes;
    graph.edges = plan.roadEdges;
    plan.slots = makeSlots(graph);
    return plan;
}

}  // namespace bv::town
