/*
 * Turns the authored node and edge lists into sorted neighbour lists and answers nearest-node and
 * shortest-path questions from them. The lists are built on the first question that needs them and
 * kept in mutable members, so const queries share that state, and edits to nodes or edges stay
 * unseen until invalidate() is called. Searches walk the neighbour lists and measure with
 * edgeLength in the object's own space, while node() and nearestNode go through toWorld. Node
 * positions are checked against the scene's terrains through the check that bind registers.
 */
#include "engine/nav/road_graph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/physics/terrain.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {
constexpr double kMaxRoadCoordinate = 10000;  // metres from the scene's origin

// The streets lie on the town's ground: every node inside the x and z the scene's terrains
// cover together, when it has any.
std::string nodesOnTerrain(const RoadGraph& g) {
    // An empty string means the nodes pass. A graph without an object, scene or nodes has nothing
    // to be compared with, so it passes too.
    const GameObject* self = g.gameObject();
    const Scene* scene = self ? self->scene() : nullptr;
    if (!scene || g.nodes.empty()) return {};
    constexpr float kFar = std::numeric_limits<float>::max();
    // The box starts inside out, so the first valid terrain sets both corners, and a box still
    // inverted after the loop means there was none.
    Vec3 lo{kFar, 0, kFar}, hi{-kFar, 0, -kFar};
    for (Component* c : scene->components()) {
        const auto* t = dynamic_cast<const Terrain*>(c);
        if (!t || !t->valid()) continue;
        const Vec3 at = t->gameObject()->position();
        // The far edge lies width - 1 steps away: a width of 65 at spacing 2 reaches 128 m past
        // the terrain's position.
        const Vec3 end = at + Vec3{static_cast<float>(t->width - 1), 0, static_cast<float>(t->length - 1)} * t->spacing;
        lo = glm::min(lo, at);
        hi = glm::max(hi, end);
    }
    if (lo.x > hi.x) return {};
    for (int i = 0; i < g.nodeCount(); ++i) {
        const Vec3 p = g.node(i);
        // This is one box around all the terrains, so a node in a gap between two of them passes.
        if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z)
            return fmt::format("node {} at x {:g}, z {:g} lies outside the terrain (x {:g} to {:g}, z {:g} to {:g})", i,
                               p.x, p.z, lo.x, hi.x, lo.z, hi.z);
    }
    return {};
}
}  // namespace

float groundDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void RoadGraph::bind(Binding<RoadGraph>& b) {
    // Street nodes lie in the town, metres from its centre, and on its terrain when the scene has
    // one: one at 1e20 or 2147483647 would have the autopilot plan a path of billions of steps.
    b.field("nodes", &RoadGraph::nodes)
        .range(-kMaxRoadCoordinate, kMaxRoadCoordinate)
        .sceneCheck(&nodesOnTerrain)
        .field("edges", &RoadGraph::edges);
}

const RoadGraph* RoadGraph::find(const Scene& scene) {
    for (Component* c : scene.components())
        if (auto* g = dynamic_cast<RoadGraph*>(c); g && g->running()) return g;
    return nullptr;
}

// Rotation comes before translation, and the object's scale is not applied. Without an object, own
// space is taken as world space.
Vec3 RoadGraph::toWorld(Vec3 local) const {
    const GameObject* o = gameObject();
    return o ? o->position() + o->rotation() * local : local;
}

Vec3 RoadGraph::node(int i) const {
    return toWorld(nodes[static_cast<size_t>(i)]);
}

void RoadGraph::build() const {
    if (built_) return;
    // Set before the work, so bad edges are reported once per build and not again at each query.
    built_ = true;
    const int n = nodeCount();
    adjacency_.assign(static_cast<size_t>(n), {});
    for (size_t e = 0; e < edges.size(); ++e) {
        const auto& pair = edges[e];
        if (pair.size() != 2) {
            setupFault("edges",
                       fmt::format("entry {} has {} numbers, not a pair of nodes", e, pair.size()));
            continue;
        }
        const int a = pair[0], b = pair[1];
        if (a < 0 || b < 0 || a >= n || b >= n || a == b) {
            setupFault("edges", fmt::format("entry {} joins nodes {} and {} of {}", e, a, b, n));
            continue;
        }
        adjacency_[static_cast<size_t>(a)].push_back(b);
        adjacency_[static_cast<size_t>(b)].push_back(a);
    }
    // Sorting gives the ascending order that neighbours() promises and brings repeats together:
    // edges [0, 1] and [1, 0] give node 0 the list {1, 1}, cut to {1}.
    for (auto& list : adjacency_) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

// The index is not checked. The reference points into the cached lists, so it must not be held
// across a rebuild.
const std::vector<int>& RoadGraph::neighbours(int i) const {
    build();
    return adjacency_[static_cast<size_t>(i)];
}

// Uses own-space points, which gives the world length as long as the object is turned only about
// the vertical axis.
float RoadGraph::edgeLength(int a, int b) const {
    return groundDistance(nodes[static_cast<size_t>(a)], nodes[static_cast<size_t>(b)]);
}

int RoadGraph::nearestNode(Vec3 world) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < nodeCount(); ++i) {
        float d = groundDistance(node(i), world);
        // Strictly less, so of equally near nodes the lowest index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::vector<int> RoadGraph::shortestPath(int from, int to) const {
    const int n = nodeCount();
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    build();
    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    std::vector<float> cost(static_cast<size_t>(n), kUnreached);
    std::vector<int> previous(static_cast<size_t>(n), -1);
    // (cost, node): the smallest cost first, then the lowest node number, so ties are stable.
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[static_cast<size_t>(from)] = 0;
    open.emplace(0.0f, from);
    while (!open.empty()) {
        auto [c, u] = open.top();
        open.pop();
        // A node is queued again when a cheaper way is found, and the old entry stays behind:
        // queued at 12 and then at 9, it is expanded at 9 and skipped at 12.
        if (c > cost[static_cast<size_t>(u)]) continue;
        // Lengths are never negative, so the cost of a node taken from the queue is final.
        if (u == to) break;
        for (int v : adjacency_[static_cast<size_t>(u)]) {
            float next = c + edgeLength(u, v);
            if (next < cost[static_cast<size_t>(v)]) {
                cost[static_cast<size_t>(v)] = next;
                previous[static_cast<size_t>(v)] = u;
                open.emplace(next, v);
            }
        }
    }
    if (cost[static_cast<size_t>(to)] == kUnreached) return {};
    std::vector<int> path;
    // Only `from` has no previous node, which ends the walk back. When from equals to, the path is
    // that single node.
    for (int v = to; v != -1; v = previous[static_cast<size_t>(v)]) path.push_back(v);
    std::reverse(path.begin(), path.end());
    return path;
}

float RoadGraph::pathLength(const std::vector<int>& path) const {
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += edgeLength(path[i - 1], path[i]);
    return total;
}

}  // namespace bv
