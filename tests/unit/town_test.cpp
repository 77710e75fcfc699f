// The town: the generator stays the source of scenes/prefabs/town.json, its layout keeps streets
// clear and every leg of every level drivable, and the gameplay scene puts the level points, the
// dump point, the pointer's targets and the truck on the town's slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "engine/core/builtin_classes.h"
#include "engine/core/game_object.h"
#include "engine/nav/road_graph.h"
#include "engine/nav/road_route.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"
#include "tools/towngen/town_json.h"
#include "tools/towngen/town_plan.h"
#include "tools/towngen/town_slots.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
const fs::path kScenes = fs::path(BINROVIA_SOURCE_DIR) / "scenes";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const town::TownPlan& plan() {
    static const town::TownPlan p = town::makeTown();
    return p;
}

// The plan's road graph as the scene carries it.
const RoadGraph& planGraph() {
    static RoadGraph g;
    if (g.nodes.empty()) {
        g.nodes = plan().roadNodes;
        g.edges = plan().roadEdges;
    }
    return g;
}

// Distance from a point to the nearest street centre line, on the ground.
float offStreet(Vec3 p) {
    float best = 1e9f;
    for (int k = -town::kHalfSteps; k <= town::kHalfSteps; k += town::kStepsPerBlock) {
        float c = static_cast<float>(k) * town::kStep;
        if (std::abs(p.z) <= town::kHalfExtent) best = std::min(best, std::abs(p.x - c));
        if (std::abs(p.x) <= town::kHalfExtent) best = std::min(best, std::abs(p.z - c));
    }
    return best;
}

TEST(TownGenerator, ReproducesTheCheckedInTown) {
    const fs::path file = kScenes / "prefabs" / "town.json";
    const std::string written = town::townJson(plan());
    ASSERT_EQ(written, readFile(file))
        << file << " differs from what tools/towngen writes: run `towngen " << file.string()
        << "` after changing the generator, and never edit the file by hand";
    EXPECT_EQ(town::townJson(town::makeTown()), written);  // the same town every time
}

TEST(TownGenerator, NumbersAreWrittenPlainly) {
    const std::pair<float, const char*> cases[] = {
        {0, "0"},          {-0.0f, "0"},     {-0.001f, "0"}, {12, "12"},       {0.5f, "0.5"},
        {-84.5f, "-84.5"}, {0.125f, "0.13"}, {6.3f, "6.3"},  {104.004f, "104"}};
    for (auto [v, text] : cases) EXPECT_EQ(town::number(v), text) << v;
}

TEST(TownGenerator, BuildingsPavementsAndKerbsStayOffTheStreets) {
    auto clearOf = [](const town::Box& b) {
        // The box's footprint must not reach into any street between the kerbs.
        const float hx = b.size.x / 2, hz = b.size.z / 2;
        for (int k = -town::kHalfSteps; k <= town::kHalfSteps; k += town::kStepsPerBlock) {
            const float c = static_cast<float>(k) * town::kStep, half = town::kStreetWidth / 2;
            if (b.center.x + hx > c - half + 1e-3f && b.center.x - hx < c + half - 1e-3f)
                return false;
            if (b.center.z + hz > c - half + 1e-3f && b.center.z - hz < c + half - 1e-3f)
                return false;
        }
        return true;
    };
    for (const auto* list : {&plan().buildings, &plan().pavements, &plan().kerbs})
        for (const auto& b : *list) EXPECT_TRUE(clearOf(b)) << b.name;
    for (const auto& k : plan().kerbs) EXPECT_LE(k.size.y, 0.15f + 1e-6f) << k.name;
    EXPECT_GE(plan().buildings.size(), 80u);
}

TEST(TownGenerator, TheGroundIsFlatUnderTheTownAndRisesOutside) {
    const auto& h = plan().terrainHeights;
    ASSERT_EQ(h.size(), static_cast<size_t>(town::kTerrainPoints * town::kTerrainPoints));
    const float spacing = town::kTerrainSpacing;
    for (int j = 0; j < town::kTerrainPoints; ++j)
        for (int i = 0; i < town::kTerrainPoints; ++i) {
            Vec3 p = plan().terrainOrigin +
                     Vec3(spacing * static_cast<float>(i), 0, spacing * static_cast<float>(j));
            float v = h[static_cast<size_t>(j * town::kTerrainPoints + i)];
            if (std::max(std::abs(p.x), std::abs(p.z)) <= town::kFlatRadius) {
                ASSERT_EQ(v, 0) << p.x << " " << p.z;
            }
            ASSERT_GE(v, 0);
            ASSERT_LE(v, town::kHillHeight);
        }
    EXPECT_GT(h.front(), 1);  // a corner of the map is up in the hills
}

TEST(TownSlots, EveryLegOfEveryLevelIsDrivable) {
    const RoadGraph& graph = planGraph();
    const int points[] = {1, 2, 3, 4, 5, 3, 3, 3};
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        auto legs = town::levelLegs(graph, level);
        ASSERT_EQ(legs.size(), static_cast<size_t>(points[level - 1] + 1));
        EXPECT_EQ(legs.back().to, "dump");
        for (const auto& leg : legs) {
            EXPECT_GE(leg.length, town::kShortestLeg) << leg.to;
            EXPECT_LE(leg.length, town::kLongestLeg) << leg.to;
        }
    }
}

TEST(TownSlots, EachSlotIsInALaneAndApartFromTheOthers) {
    const auto& slots = plan().slots;
    ASSERT_EQ(slots.size(), 24u + 2u);  // 24 points, the dump, the truck
    for (size_t a = 0; a < slots.size(); ++a) {
        EXPECT_NEAR(offStreet(slots[a].position), town::kLaneOffset, 1e-3f) << slots[a].name;
        for (size_t b = a + 1; b < slots.size(); ++b)
            EXPECT_GE(groundDistance(slots[a].position, slots[b].position), 20)
                << slots[a].name << " and " << slots[b].name << " would share a stretch of street";
    }
}

// --- the gameplay scene on the town ---

class TownScene : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerEngineClasses();
        registerGameClasses();
        std::string error;
        scene_ = readSceneFile(kScenes / "gameplay.json", "gameplay", 5, error).release();
        ASSERT_TRUE(scene_) << error;
    }
    static void TearDownTestSuite() {
        delete scene_;
        scene_ = nullptr;
    }
    static Vec3 slot(const std::string& name) {
        GameObject* o = scene_->find("/gameplay/town/slots/" + name);
        EXPECT_TRUE(o) << "no slot " << name;
        return o ? o->position() : Vec3(1e9f);
    }
    static Scene* scene_;
};
Scene* TownScene::scene_ = nullptr;

TEST_F(TownScene, PointsDumpAndTruckStandOnTheirSlots) {
    const int points[] = {1, 2, 3, 4, 5, 3, 3, 3};
    for (int level = 1; level <= 8; ++level)
        for (int p = 1; p <= points[level - 1]; ++p) {
            auto path = fmt::format("/gameplay/levels/level{}/p{}", level, p);
            GameObject* root = scene_->find(path);
            ASSERT_TRUE(root) << path;
            EXPECT_LT(groundDistance(root->position(), slot(fmt::format("level{}p{}", level, p))),
                      0.01f)
                << path;
        }
    GameObject* dump = scene_->find("/gameplay/dump");
    ASSERT_TRUE(dump);
    EXPECT_LT(groundDistance(dump->position(), slot("dump")), 0.01f);
    GameObject* truck = scene_->find("/gameplay/truck");
    ASSERT_TRUE(truck);
    EXPECT_LT(groundDistance(truck->position(), slot("truck")), 0.01f);
    EXPECT_LT(glm::length(truck->forward() - Vec3(0, 0, 1)), 1e-3f);
}

TEST_F(TownScene, ThePointersTargetsStandOnTheirPoints) {
    // Target N's place, by the pointer's key table: level 1's point is Target15, level 2's first
    // Target1, then the points in level order, and the dump Target25.
    std::map<int, std::string> target;
    target[15] = "level1p1";
    const int points[] = {1, 2, 3, 4, 5, 3, 3, 3};
    int next = 1;
    for (int level = 2; level <= 8; ++level)
        for (int p = 1; p <= points[level - 1]; ++p) {
            if (next == 15) ++next;
            target[next++] = fmt::format("level{}p{}", level, p);
        }
    target[25] = "dump";
    ASSERT_EQ(target.size(), 25u);
    for (const auto& [n, name] : target) {
        GameObject* t = scene_->find(fmt::format("/gameplay/targets/Target{}", n));
        ASSERT_TRUE(t) << n;
        EXPECT_LT(groundDistance(t->position(), slot(name)), 0.01f)
            << "Target" << n << " is not at " << name;
    }
}

// The shared animation camera films each pickup and the dump from the site's own view: the bin
// (the dump's bed) close by and near the middle of the picture, wherever the town put the site.
TEST_F(TownScene, EveryPointAndTheDumpHaveACameraViewOnTheirBin) {
    std::vector<std::pair<std::string, std::string>> sites;  // the view's owner, what it films
    const int points[] = {1, 2, 3, 4, 5, 3, 3, 3};
    for (int level = 1; level <= 8; ++level)
        for (int p = 1; p <= points[level - 1]; ++p) {
            const auto point = fmt::format("/gameplay/levels/level{}/p{}", level, p);
            sites.emplace_back(point + "/trigger", point + "/bin");
        }
    sites.emplace_back("/gameplay/dump", "/gameplay/dump/bed");
    for (const auto& [owner, subject] : sites) {
        SCOPED_TRACE(owner);
        const GameObject* view = scene_->find(owner + "/cameraview");
        const GameObject* focus = scene_->find(owner + "/cameraview/focus");
        const GameObject* filmed = scene_->find(subject);
        ASSERT_TRUE(view && focus && filmed);
        const Vec3 eye = view->position(), look = glm::normalize(focus->position() - eye);
        const Vec3 toSubject = filmed->position() + Vec3(0, 1, 0) - eye;
        EXPECT_LT(glm::length(toSubject), 20);
        EXPECT_GT(glm::dot(look, glm::normalize(toSubject)), std::cos(glm::radians(20.0f)));
        EXPECT_GT(eye.y, 3) << "over the truck's roof";
    }
}

TEST_F(TownScene, TheSceneCarriesTheRoadGraph) {
    const RoadGraph* g = RoadGraph::find(*scene_);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->nodeCount(), static_cast<int>(plan().roadNodes.size()));
    // Start to level 3's first point: straight up the middle street.
    Route r = planRoute(*g, slot("truck"), {0, 0, 1}, g->nearestNode(slot("level3p1")));
    ASSERT_TRUE(r.found());
    EXPECT_NEAR(r.length, 72.16f, 0.05f);  // 7.16 m to the node ahead, then five nodes
}

// A bigger town for the benchmarks (towngen --blocks) keeps the game town's middle: the same
// points, dump and start in the same places, each reached along its roads.
TEST(Town, ABiggerTownKeepsTheMiddleAndItsRoutes) {
    const town::TownPlan big = town::makeTown({14});
    ASSERT_EQ(big.slots.size(), plan().slots.size());
    for (size_t k = 0; k < big.slots.size(); ++k) {
        EXPECT_EQ(big.slots[k].name, plan().slots[k].name);
        EXPECT_EQ(big.slots[k].position, plan().slots[k].position) << big.slots[k].name;
    }
    EXPECT_GT(big.buildings.size(), 9 * plan().buildings.size());
    RoadGraph g;
    g.nodes = big.roadNodes;
    g.edges = big.roadEdges;
    for (const auto& chain : town::levelChains())
        EXPECT_FALSE(town::levelLegs(g, chain.level).empty()) << "level " << chain.level;
}

}  // namespace
}  // namespace bv
