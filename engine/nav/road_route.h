#pragma once
// Routes for a vehicle on a RoadGraph. A truck cannot turn round inside a street, so a route
// starts at the node ahead of the vehicle on the street it stands in and never leaves a node by
// the edge it came in on (except at a dead end). Turns cost extra, as they are driven slowly.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

class RoadGraph;

struct RouteCosts {
    float turnPenalty = 25;  // metres added per 90 degrees of turn at a node
};

struct Route {
    std::vector<int> nodes;  // nodes to drive through in order; the first is the node ahead
    int behind = -1;         // the node behind the vehicle on its street
    float length = 0;        // metres from the vehicle along the route to its last node
    float cost = 0;          // length plus turn penalties
    bool found() const { return !nodes.empty(); }
};

// Where a vehicle at `position` heading along `heading` stands on the graph: the edge nearest to
// it, read in the direction of travel, as (behind, ahead) nodes; both -1 when the graph is empty.
struct RoadPlace {
    int behind = -1;
    int ahead = -1;
};
RoadPlace locateOnRoad(const RoadGraph& graph, Vec3 position, Vec3 heading);

// The cheapest route from the vehicle's place to node `goal`; not found when `goal` is out of
// range or cannot be reached without turning back.
Route planRoute(const RoadGraph& graph, Vec3 position, Vec3 heading, int goal,
                const RouteCosts& costs = {});

}  // namespace bv
