// The road graph's queries and the no-turning-back route planner, on small grids built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/road_graph.h"
#include "engine/nav/road_route.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"

namespace bv {
namespace {

// A grid of `cols` x `rows` nodes `step` metres apart on the ground, node (c, r) = r * cols + c,
// x growing with c and z with r, joined to its right and upper neighbours.
void makeGrid(RoadGraph& g, int cols, int rows, float step) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.nodes.push_back({c * step, 0, r * step});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int i = r * cols + c;
            if (c + 1 < cols) g.edges.push_back({i, i + 1});
            if (r + 1 < rows) g.edges.push_back({i, i + cols});
        }
}

class RoadGraphTest : public ::testing::Test {
  protected:
    RoadGraphTest() : scene("roads", 0) {
        object = scene.addRoot("town");
        graph = object->addComponent<RoadGraph>();
    }
    Scene scene;
    GameObject* object = nullptr;
    RoadGraph* graph = nullptr;
};

TEST_F(RoadGraphTest, ShortestPathsOnAGrid) {
    makeGrid(*graph, 3, 3, 10);             // 0 1 2 / 3 4 5 / 6 7 8
    graph->nodes.push_back({100, 0, 100});  // node 9, joined to nothing
    struct Case {
        int from, to;
        std::vector<int> path;
        float length;
    };
    const Case cases[] = {
        {0, 0, {0}, 0},
        {0, 2, {0, 1, 2}, 20},
        {2, 0, {2, 1, 0}, 20},
        {0, 4, {0, 1, 4}, 20},  // two equal paths: the same one every time
        {0, 8, {0, 1, 2, 5, 8}, 40},
        {0, 9, {}, 0},   // unreachable
        {0, 10, {}, 0},  // out of range
        {-1, 3, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto path = graph->shortestPath(c.from, c.to);
        EXPECT_EQ(path, c.path);
        EXPECT_FLOAT_EQ(graph->pathLength(path), c.length);
    }
    EXPECT_EQ(graph->shortestPath(0, 4), graph->shortestPath(0, 4));
}

TEST_F(RoadGraphTest, QueriesAreInWorldSpace) {
    makeGrid(*graph, 2, 1, 10);
    object->setPosition({100, 0, 50});
    EXPECT_EQ(graph->node(1), Vec3(110, 0, 50));
    EXPECT_EQ(graph->nearestNode({108, 5, 51}), 1);  // height does not count
    EXPECT_EQ(graph->nearestNode({101, 0, 49}), 0);
    RoadGraph empty;
    EXPECT_EQ(empty.nearestNode({0, 0, 0}), -1);
}

TEST_F(RoadGraphTest, BadEdgesAreLeftOutAndReportedOnce) {
    makeGrid(*graph, 3, 1, 10);      // 0 - 1 - 2
    graph->edges.push_back({1, 7});  // no node 7
    graph->edges.push_back({2, 2});  // a node joined to itself
    graph->edges.push_back({0});     // not a pair
    const int faults = Log::setupFaultCount();
    EXPECT_EQ(graph->neighbours(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(graph->neighbours(2), (std::vector<int>{1}));
    EXPECT_EQ(graph->shortestPath(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Log::setupFaultCount(), faults + 1);
}

TEST_F(RoadGraphTest, ReadFromASceneFile) {
    registerEngineClasses();
    std::string error;
    auto s = readSceneText(R"({"objects": [{"name": "town", "components": [
        {"class": "RoadGraph", "nodes": [[0, 0, 0], [0, 0, 13], [13, 0, 13]],
         "edges": [[0, 1], [1, 2]]}]}]})",
                           "roads.json", ".", "roads", 0, error);
    ASSERT_TRUE(s) << error;
    auto* g = s->find("/town")->getComponent<RoadGraph>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->shortestPath(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(g->pathLength({0, 1, 2}), 26);
}

// --- routes: the vehicle never turns back inside a street ---

TEST_F(RoadGraphTest, TheHeadingDecidesWhichNodeIsAhead) {
    makeGrid(*graph, 3, 1, 10);
    RoadPlace east = locateOnRoad(*graph, {14, 0, 1}, {1, 0, 0});
    EXPECT_EQ(east.behind, 1);
    EXPECT_EQ(east.ahead, 2);
    RoadPlace west = locateOnRoad(*graph, {14, 0, 1}, {-1, 0, 0.1f});
    EXPECT_EQ(west.behind, 2);
    EXPECT_EQ(west.ahead, 1);
}

TEST_F(RoadGraphTest, AGoalBehindIsReachedRoundTheBlock) {
    makeGrid(*graph, 3, 3, 10);
    // Between nodes 0 and 1 heading east (+x); node 0 lies 5 m behind.
    Route r = planRoute(*graph, {5, 0, 0}, {1, 0, 0}, 0);
    ASSERT_TRUE(r.found());
    EXPECT_EQ(r.nodes, (std::vector<int>{1, 4, 3, 0}));
    EXPECT_EQ(r.behind, 0);
    EXPECT_FLOAT_EQ(r.length, 35);
    // Three quarter turns at 25 m each.
    EXPECT_NEAR(r.cost, 35 + 3 * 25, 1e-3);
}

TEST_F(RoadGraphTest, TurnsCostMoreThanGoingStraightOn) {
    makeGrid(*graph, 3, 3, 10);
    // 2 m past node 3 heading east: to node 5 straight on, to node 7 with one turn either way.
    const Vec3 at{2, 0, 10}, east{1, 0, 0};
    Route straight = planRoute(*graph, at, east, 5);
    EXPECT_EQ(straight.nodes, (std::vector<int>{4, 5}));
    EXPECT_EQ(straight.behind, 3);
    EXPECT_NEAR(straight.cost, 18, 1e-3);
    Route turn = planRoute(*graph, at, east, 7);
    EXPECT_EQ(turn.nodes, (std::vector<int>{4, 7}));
    EXPECT_NEAR(turn.cost, 18 + 25, 1e-3);
    RouteCosts free{0};
    EXPECT_NEAR(planRoute(*graph, at, east, 7, free).cost, 18, 1e-3);
}

TEST_F(RoadGraphTest, ADeadEndLetsTheVehicleTurnBack) {
    makeGrid(*graph, 3, 1, 10);  // a single street 0 - 1 - 2
    Route r = planRoute(*graph, {15, 0, 0}, {1, 0, 0}, 0);
    EXPECT_EQ(r.nodes, (std::vector<int>{2, 1, 0}));
    EXPECT_FLOAT_EQ(r.length, 25);
}

TEST_F(RoadGraphTest, NoRouteToAMissingOrCutOffGoal) {
    makeGrid(*graph, 2, 1, 10);
    graph->nodes.push_back({50, 0, 50});
    EXPECT_FALSE(planRoute(*graph, {2, 0, 0}, {1, 0, 0}, 2).found());
    EXPECT_FALSE(planRoute(*graph, {2, 0, 0}, {1, 0, 0}, 9).found());
    RoadGraph empty;
    EXPECT_FALSE(planRoute(empty, {0, 0, 0}, {1, 0, 0}, 0).found());
}

}  // namespace
}  // namespace bv
