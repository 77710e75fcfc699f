#pragma once
// RoadGraph: the street network of a scene as data — nodes on the street centres (intersections
// and points along the blocks) joined by two-way edges. The town generator writes it; the
// autopilot plans its routes on it (road_route.h). Node positions are in the object's own space;
// every query takes and gives world positions (the object's position and rotation applied).
//
// Scene file:  {"class": "RoadGraph", "nodes": [[0, 0, 0], [13, 0, 0]], "edges": [[0, 1]]}
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/math/maths.h"

namespace bv {

class Scene;

class RoadGraph : public Component {
  public:
    static constexpr const char* kClassName = "RoadGraph";
    static void bind(Binding<RoadGraph>& b);

    std::vector<Vec3> nodes;              // street centre points, own space
    std::vector<std::vector<int>> edges;  // each entry two node indices, driven both ways

    // The first running RoadGraph of `scene`, or null.
    static const RoadGraph* find(const Scene& scene);

    // Node count and the world position of node i (0 <= i < nodeCount()).
    int nodeCount() const { return static_cast<int>(nodes.size()); }
    Vec3 node(int i) const;
    // The nodes joined to node i, in ascending order. Bad edges (an index out of range, a node
    // joined to itself, an entry that is not a pair) are left out and reported once.
    const std::vector<int>& neighbours(int i) const;
    // Length of the edge between two neighbouring nodes, measured on the ground plane.
    float edgeLength(int a, int b) const;
    // The node nearest to a world position on the ground plane; -1 when there are no nodes.
    int nearestNode(Vec3 world) const;
    // The shortest path from node `from` to node `to`, both included (the same path every time
    // for the same graph); empty when either is out of range or `to` cannot be reached.
    std::vector<int> shortestPath(int from, int to) const;
    // The summed edge lengths of a node path.
    float pathLength(const std::vector<int>& path) const;

    // Call after changing `nodes` or `edges` of a graph that was already asked something.
    void invalidate() { built_ = false; }

  private:
    void build() const;
    Vec3 toWorld(Vec3 local) const;

    mutable std::vector<std::vector<int>> adjacency_;
    mutable bool built_ = false;
};

// Distance on the ground plane (x and z), the measure of every road length.
float groundDistance(Vec3 a, Vec3 b);

}  // namespace bv
