#include "tools/towngen/town_slots.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/nav/road_route.h"

namespace bv::town {
namespace {

// Chosen so that every leg is 78 to 180 m and the tight levels (3 and 5) drive short, mostly
// straight legs: a truck that keeps to the lanes wins each level with over a third of its
// countdown left. Later levels reach further into the town.
const std::vector<LevelChain> kChains{
    {1, {{-4, 1}}},
    {2, {{5, -4}, {8, 1}}},
    {3, {{0, -1}, {5, 0}, {8, 3}}},
    {4, {{0, 1}, {0, 7}, {5, 8}, {8, 5}}},
    {5, {{3, -4}, {3, -8}, {-3, -8}, {-4, -3}, {-4, 3}}},
    {6, {{-2, 0}, {-4, 6}, {2, 8}}},
    {7, {{2, 0}, {8, -2}, {4, -2}}},
    {8, {{0, 3}, {-3, 8}, {-8, 5}}},
};
constexpr Vec2 kDump{2, 4};
// The dump yard is the park north of the dump's street: its trigger lies in the lane on that
// side, whichever way a level's last leg arrives.
constexpr Vec3 kDumpSide{0, 0, 1};
constexpr Vec2 kStart{0, -6.5f};

// Right of a heading on the ground (left-handed, Y up: facing +Z the right is +X).
Vec3 rightOf(Vec3 heading) {
    return {heading.z, 0, -heading.x};
}

float yawOf(Vec3 heading) {
    float yaw = glm::degrees(std::atan2(heading.x, heading.z));
    return std::abs(yaw) < 1e-4f ? 0 : yaw;
}

struct Stop {
    Leg leg;
    Place slot;
};

// Drives one level's chain on the graph the way the autopilot plans it: each leg from where the
// last one stopped (a couple of metres past the point, facing the way it arrived).
std::vector<Stop> walk(const RoadGraph& graph, const LevelChain& chain) {
    std::vector<Stop> stops;
    Vec3 at = gridPoint(kStart.x, kStart.y) + Vec3(kLaneOffset, 0, 0);
    Vec3 heading{0, 0, 1};
    std::vector<std::pair<std::string, Vec2>> goals;
    for (size_t p = 0; p < chain.points.size(); ++p)
        goals.emplace_back(fmt::format("level{}p{}", chain.level, p + 1), chain.points[p]);
    goals.emplace_back("dump", kDump);
    for (const auto& [name, step] : goals) {
        int goal = graph.nearestNode(gridPoint(step.x, step.y));  // any town size
        Route route = planRoute(graph, at, heading, goal);
        if (!route.found()) return {};
        std::vector<int> nodes = route.nodes;
        nodes.insert(nodes.begin(), route.behind);
        Stop stop;
        stop.leg.to = name;
        stop.leg.length = route.length;
        for (size_t i = 1; i + 1 < nodes.size(); ++i) {
            Vec3 in = graph.node(nodes[i]) - graph.node(nodes[i - 1]);
            Vec3 out = graph.node(nodes[i + 1]) - graph.node(nodes[i]);
            if (glm::dot(glm::normalize(in), glm::normalize(out)) < 0.7f) ++stop.leg.turns;
        }
        Vec3 last = graph.node(nodes.back()) - graph.node(nodes[nodes.size() - 2]);
        heading = glm::normalize(Vec3(last.x, 0, last.z));
        stop.leg.arrival = heading;
        Vec3 node = graph.node(goal);
        if (name == "dump")
            stop.slot = Place{name, node + kLaneOffset * kDumpSide, yawOf(-rightOf(kDumpSide))};
        else
            stop.slot = Place{name, node + kLaneOffset * rightOf(heading), yawOf(heading)};
        stops.push_back(stop);
        at = stop.slot.position + 2.0f * heading;
    }
    return stops;
}

}  // namespace

const std::vector<LevelChain>& levelChains() {
    return kChains;
}
Vec2 dumpStep() {
    return kDump;
}
Vec2 startStep() {
    return kStart;
}

std::vector<Leg> levelLegs(const RoadGraph& graph, int level) {
    for (const auto& chain : kChains)
        if (chain.level == level) {
            std::vector<Leg> legs;
            for (const auto& s : walk(graph, chain)) legs.push_back(s.leg);
            return legs;
        }
    return {};
}

std::vector<Place> makeSlots(const RoadGraph& graph) {
    std::vector<Place> slots;
    for (const auto& chain : kChains) {
        auto stops = walk(graph, chain);
        for (const auto& s : stops)
            if (s.slot.name != "dump" || chain.level == 1) slots.push_back(s.slot);
    }
    slots.push_back(Place{"truck", gridPoint(kStart.x, kStart.y) + Vec3(kLaneOffset, 0, 0), 0});
    return slots;
}

}  // namespace bv::town
