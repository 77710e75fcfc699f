/*
 * Plans a drive in two steps: locateOnRoad picks the street and the direction of travel, then
 * planRoute runs a cheapest-first search from the node ahead. The search state is a node together
 * with the node it was entered from, because both the turn cost and the ban on turning back depend
 * on the way in. Distances come from the graph, and turnQuarters supplies the angle that
 * RouteCosts puts a price on.
 */
#include "engine/nav/road_route.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <tuple>

#include "engine/nav/road_graph.h"

namespace bv {
namespace {

Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}

// The turn at node u coming from p and going on to v, in units of 90 degrees (0 straight on).
float turnQuarters(Vec3 p, Vec3 u, Vec3 v) {
    Vec2 in = flat(u - p), out = flat(v - u);
    float li = glm::length(in), lo = glm::length(out);
    if (li <= 0 || lo <= 0) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN. A right-angled turn has
    // cosine 0 and comes out as 1.
    float c = std::clamp(glm::dot(in, out) / (li * lo), -1.0f, 1.0f);
    return std::acos(c) / (glm::pi<float>() / 2);
}

}  // namespace

RoadPlace locateOnRoad(const RoadGraph& graph, Vec3 position, Vec3 heading) {
    RoadPlace best;
    float bestScore = std::numeric_limits<float>::infinity();
    Vec2 h = flat(heading);
    if (glm::length(h) > 0) h = glm::normalize(h);
    const Vec2 p = flat(position);
    for (int a = 0; a < graph.nodeCount(); ++a) {
        for (int b : graph.neighbours(a)) {
            // Each edge is listed at both its ends, so it is scored only from the lower-numbered
            // one.
            if (b < a) continue;
            Vec2 pa = flat(graph.node(a)), pb = flat(graph.node(b));
            Vec2 ab = pb - pa;
            float len2 = glm::dot(ab, ab);
            if (len2 <= 0) continue;
            // Clamped so that a position beyond the end of a street is measured to its end node,
            // not to the line extended.
            float t = std::clamp(glm::dot(p - pa, ab) / len2, 0.0f, 1.0f);
            float off = glm::length(p - (pa + t * ab));
            // The cosine between heading and street: a parallel street 4 m away scores 4 and beats
            // a crossing one underfoot, which scores 10. A zero heading adds 10 to all streets
            // alike.
            float along = glm::dot(h, ab) / std::sqrt(len2);
            // Lateral distance first; a street across the heading counts as 10 m further away.
            float score = off + 10 * (1 - std::abs(along));
            if (score < bestScore) {
                bestScore = score;
                best = along >= 0 ? RoadPlace{a, b} : RoadPlace{b, a};
            }
        }
    }
    return best;
}

Route planRoute(const RoadGraph& graph, Vec3 position, Vec3 heading, int goal,
                const RouteCosts& costs) {
    Route route;
    const int n = graph.nodeCount();
    if (goal < 0 || goal >= n) return route;
    RoadPlace place = locateOnRoad(graph, position, heading);
    if (place.ahead < 0) return route;
    // Filled in before the search, so it is set even when no route is found.
    route.behind = place.behind;

    // Search over (node, node come from): leaving a node by its own way in is not allowed.
    using State = std::pair<int, int>;
    // Keyed by state, not by node: a dearer arrival at a node may be the only one allowed to leave
    // in the needed direction. A route can therefore pass a node twice.
    std::map<State, float> best;
    std::map<State, State> previous;
    using Entry = std::tuple<float, int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const State start{place.ahead, place.behind};
    const float startCost = groundDistance(position, graph.node(place.ahead));
    best[start] = startCost;
    open.emplace(startCost, start.first, start.second);
    State reached{-1, -1};
    while (!open.empty()) {
        auto [c, u, from] = open.top();
        open.pop();
        const State s{u, from};
        if (c > best[s]) continue;
        if (u == goal) {
            reached = s;
            break;
        }
        const auto& next = graph.neighbours(u);
        // The way in is the only way out here, so turning back is allowed; its turn counts as 2
        // quarters, 50 m at the default penalty.
        const bool deadEnd = next.size() == 1 && next[0] == from;
        for (int v : next) {
            if (v == from && !deadEnd) continue;
            float turn =
                from >= 0 ? turnQuarters(graph.node(from), graph.node(u), graph.node(v)) : 0;
            float cost = c + graph.edgeLength(u, v) + costs.turnPenalty * turn;
            const State t{v, u};
            auto it = best.find(t);
            if (it == best.end() || cost < it->second) {
                best[t] = cost;
                previous[t] = s;
                open.emplace(cost, v, u);
            }
        }
    }
    if (reached.first < 0) return route;
    route.cost = best[reached];
    for (State s = reached;; s = previous[s]) {
        route.nodes.push_back(s.first);
        if (s == start) break;
    }
    std::reverse(route.nodes.begin(), route.nodes.end());
    // The straight stretch to the first node plus the edges, without the turn penalties that cost
    // includes.
    route.length = startCost + graph.pathLength(route.nodes);
    return route;
}

}  // namespace bv
