// The autopilot's driving on the real truck in the real town: it follows routes through right
// and left turns in its lane, keeps off the pavements, and comes to rest where its path ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/road_graph.h"
#include "engine/nav/road_route.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autopilot.h"
#include "frontends/common/path_follower.h"
#include "game/game_classes.h"
#include "platform/vehicle_controller.h"
#include "tools/towngen/town_json.h"
#include "tools/towngen/town_plan.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1 / 60.0f;

// The town prefab with a truck as the gameplay scene has it, standing at `start` facing `yaw`.
class TownDrive : public ::testing::Test {
  protected:
    void load(Vec3 start, float yaw) {
        registerEngineClasses();
        registerGameClasses();
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        std::string text = fmt::format(
            R"({{"assets": {{{}}}, "objects": [{{"name": "gameplay", "children": [{{"prefab": "town"}},
              {{"name": "truck", "tag": "Player", "position": [{}, 1.2, {}], "rotation": [0, {}, 0],
                "components": [{{"class": "BoxCollider", "size": [2.5, 3, 8]}},
                               {{"class": "Rigidbody", "mass": 8000}}, {{"class": "VehicleController"}}]}}]}}]}})",
            town::townAssetsJson(), start.x, start.z, yaw);
        std::string error;
        auto scene =
            readSceneText(text, "drive.json", fs::path(BINROVIA_SOURCE_DIR) / "scenes" / "prefabs",
                          "drive", 0, error);
        ASSERT_TRUE(scene) << error;
        engine.setScene(std::move(scene));
        truck = engine.scene()->find("/gameplay/truck");
        car = truck->getComponent<VehicleController>();
        roads = RoadGraph::find(*engine.scene());
        ASSERT_TRUE(roads);
        for (int i = 0; i < 60; ++i) engine.frame(kFrame);  // settle on the suspension
    }

    // The centre line from the node behind the truck through the nodes at grid steps `steps`.
    std::vector<Vec3> centreLine(std::initializer_list<Vec2> steps) {
        std::vector<Vec3> c;
        for (Vec2 s : steps) c.push_back(town::gridPoint(s.x, s.y));
        return c;
    }

    // Drives along `centre` to `to` until the truck stands still there; returns the game seconds,
    // or -1 after `limit`. Counts the frames in which a chassis corner was over a pavement.
    double drive(const std::vector<Vec3>& centre, Vec3 to, double limit) {
        PathFollower follower(truckLimits(*car));
        follower.setPath(truck->position(), centre, to, town::kLaneOffset);
        const double begin = engine.time().time;
        while (engine.time().time - begin < limit) {
            DriveCommand c = follower.drive(truck->position(), truck->forward(), car->speed / 3.6f);
            car->throttle = c.throttle;
            car->brake = c.brake;
            car->reverse = c.reverse;
            car->leftArrow = std::max(0.0f, -c.steer);
            car->rightArrow = std::max(0.0f, c.steer);
            engine.frame(kFrame);
            if (overPavement()) ++pavementFrames;
            if (follower.arrived() && std::abs(car->speed) < 0.5f)
                return engine.time().time - begin;
        }
        return -1;
    }

    bool overPavement() const {
        const Vec3 f = truck->forward(), r = truck->right();
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                Vec3 corner = truck->position() + a * 4.0f * f + b * 1.25f * r;
                for (const auto& p : plan().pavements)
                    if (std::abs(corner.x - p.center.x) < p.size.x / 2 &&
                        std::abs(corner.z - p.center.z) < p.size.z / 2)
                        return true;
            }
        return false;
    }

    static const town::TownPlan& plan() {
        static const town::TownPlan p = town::makeTown();
        return p;
    }

    Engine engine;
    GameObject* truck = nullptr;
    VehicleController* car = nullptr;
    const RoadGraph* roads = nullptr;
    int pavementFrames = 0;
};

TEST_F(TownDrive, AStraightLegEndsAtRestOnItsEnd) {
    load({3, 0, -84.5f}, 0);
    const Vec3 end = town::gridPoint(0, -1) + Vec3(3, 0, 0);  // 71.5 m up the middle street
    double t = drive(centreLine({{0, -7}, {0, -1}}), end, 40);
    ASSERT_GT(t, 0) << "did not arrive";
    EXPECT_LT(groundDistance(truck->position(), end), 1.5f);
    EXPECT_EQ(pavementFrames, 0);
}

TEST_F(TownDrive, RightAndLeftTurnsStayOffThePavements) {
    load({3, 0, -84.5f}, 0);
    // North to the first crossing, right, then left at the next one, to a point on the left.
    const Vec3 end = town::gridPoint(4, -1) + Vec3(-3, 0, 0);
    double t = drive(centreLine({{0, -7}, {0, -4}, {4, -4}, {4, -1}}), end, 60);
    ASSERT_GT(t, 0) << "did not arrive";
    EXPECT_LT(groundDistance(truck->position(), end), 1.5f);
    EXPECT_EQ(pavementFrames, 0);
}

TEST_F(TownDrive, LeftThenRightStayOffThePavements) {
    load({3, 0, -84.5f}, 0);
    const Vec3 end = town::gridPoint(-4, -1) + Vec3(3, 0, 0);
    double t = drive(centreLine({{0, -7}, {0, -4}, {-4, -4}, {-4, -1}}), end, 60);
    ASSERT_GT(t, 0) << "did not arrive";
    EXPECT_LT(groundDistance(truck->position(), end), 1.5f);
    EXPECT_EQ(pavementFrames, 0);
}

}  // namespace
}  // namespace bv
