#pragma once
// Where each level's collection points, the dump point and the truck's start lie in the town, and
// the legs a truck drives between them. Every point stands beside a road graph node, in the lane
// on the right of the way a truck arrives, so a truck keeping to its lane stops inside its
// trigger.
#include <string>
#include <vector>

#include "engine/nav/road_graph.h"
#include "tools/towngen/town_plan.h"

namespace bv::town {

// One level's chain: its points in order, as grid steps along the streets.
struct LevelChain {
    int level;
    std::vector<Vec2> points;
};

// The levels' chains (1 to 8, with 1, 2, 3, 4, 5, 3, 3 and 3 points), the dump point and the
// truck's start, as grid steps.
const std::vector<LevelChain>& levelChains();
Vec2 dumpStep();
Vec2 startStep();  // facing +Z

// One leg of a level: from the truck's place to the next point (or the dump).
struct Leg {
    std::string to;    // slot name: "level3p2", "dump"
    float length = 0;  // metres along the route
    int turns = 0;     // quarter turns and more at nodes
    Vec3 arrival;      // unit direction of the last edge driven
};

// The legs of `level` on `graph`, from the truck's start to the dump. Empty when a point cannot
// be reached.
std::vector<Leg> levelLegs(const RoadGraph& graph, int level);

// The slots: "level<N>p<M>" for every point, "dump" and "truck", each beside its node in the lane
// on the right of its arrival (the truck in its right lane, facing +Z).
std::vector<Place> makeSlots(const RoadGraph& graph);

// The shortest and longest leg a level may have, in metres.
inline constexpr float kShortestLeg = 70;
inline constexpr float kLongestLeg = 180;

}  // namespace bv::town
