// The autopilot in the gameplay scene: it plays level 1 through the player's own controls, and a
// truck that cannot get on is reversed and sent on a new plan, which the report says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autopilot.h"
#include "game/game_classes.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"
#include "platform/vehicle_controller.h"

namespace bv {
namespace {

// Drives a real engine with the gameplay scene in fixed steps of a 60th of a second, letting the
// autopilot act before each one, and judges the run by the autopilot's reports, its outcome and
// the stored preferences. load has to come before play, because it sets the level, the scene and
// the truck pointer that the rest uses. The state sits in the fixture, so each test of the scene
// starts with its own store, engine and report list. The naming test needs none of this and only
// compares numbers with texts.
constexpr float kFrame = 1 / 60.0f;

class AutopilotPlay : public ::testing::Test {
  protected:
    AutopilotPlay() : pilot([this](const std::string& e) { events.push_back(e); }) {}
    // Runs before the members are destroyed, so the global access point lets go of store while it
    // still exists.
    ~AutopilotPlay() override { PreferencesStore::use(nullptr); }

    void load(int level) {
        registerEngineClasses();
        registerGameClasses();
        PreferencesStore::use(&store);
        engine.setPrefs(&store);
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        // The level goes in through the store selected above and before the scene is read, so the
        // scene starts on it.
        PreferencesStore::store(keys::levels, level);
        std::string error;
        auto scene = readSceneFile(std::string(BINROVIA_SOURCE_DIR) + "/scenes/gameplay.json",
                                   "gameplay", 5, error);
        ASSERT_TRUE(scene) << error;
        engine.setScene(std::move(scene));
        // The scene owns the truck; this pointer holds only while that scene stays loaded.
        truck = engine.scene()->find("/gameplay/truck");
        ASSERT_TRUE(truck);
    }
    // Plays `seconds` of game time, autopilot first, until the level is won or lost.
    void play(double seconds, const std::function<void()>& eachFrame = {}) {
        const double until = engine.time().time + seconds;
        // The limit is game time, so 90 s take about 5400 frames at full rate. The guard ends the
        // loop even if game time stops advancing.
        for (int guard = 0; engine.time().time < until && guard < 20000; ++guard) {
            if (pilot.outcome() != Autopilot::Outcome::Playing) return;
            pilot.beforeFrame(engine);
            engine.frame(kFrame);
            if (eachFrame) eachFrame();
        }
    }
    bool said(const std::string& part) const {
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    PrefsStore store;
    Engine engine;
    Autopilot pilot;
    std::vector<std::string> events;
    GameObject* truck = nullptr;
};

TEST_F(AutopilotPlay, WinsLevelOneThroughThePlayersControls) {
    load(1);
    play(90);
    EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Won);
    EXPECT_EQ(pilot.level(), 1);
    EXPECT_EQ(pilot.countdown(), 160);
    EXPECT_GT(pilot.timeLeftAtWin(), 40);
    EXPECT_EQ(PreferencesStore::read(keys::isCompleted[0]), 1);
    EXPECT_EQ(PreferencesStore::read("steeringoff"), 0);  // the arrow buttons were chosen
    const std::vector<std::string> order{"steering with the arrow buttons",
                                         "heading for level 1 point 1",
                                         "level 1 point 1: pickup pressed",
                                         "level 1 point 1: collected",
                                         "heading for the dump point",
                                         "the dump point: pickup pressed",
                                         "win dialog"};
    // Looks for the parts as a subsequence: other reports may lie between them, but each part must
    // come after the one before it. One report can match one part at most.
    size_t next = 0;
    for (const auto& e : events)
        if (next < order.size() && e.find(order[next]) != std::string::npos) ++next;
    EXPECT_EQ(next, order.size()) << "missing or out of order: "
                                  << order[std::min(next, order.size() - 1)];
}

TEST_F(AutopilotPlay, AStuckTruckReversesAndPlansAgain) {
    load(1);
    // A wall across the middle street, 25 m ahead of the truck's start.
    GameObject* wall = engine.scene()->addRoot("wall");
    // The truck drives towards larger z here, so it meets the near face at about z = -60.5, and
    // reversing lowers its z.
    wall->setPosition({0, 2, -60});
    wall->addComponent<BoxCollider>()->size = {12, 4, 1};
    // Where the truck stood when it was found stuck, and how far back it went afterwards.
    float stuckAt = 0, backTo = 0;
    bool stuck = false;
    play(40, [&] {
        const float z = truck->position().z;
        if (!stuck && said("stuck at")) {
            stuck = true;
            stuckAt = backTo = z;
        }
        // Keeps the lowest z since the report, so driving forward again on the new plan does not
        // hide how far the truck backed away.
        if (stuck) backTo = std::min(backTo, z);
    });
    ASSERT_TRUE(stuck) << "no stuck report";
    EXPECT_TRUE(said("reversing and planning again"));
    EXPECT_GT(stuckAt, -66) << "it was not the wall that stopped the truck";
    EXPECT_LT(backTo, stuckAt - 3) << "the truck did not back away from the wall";
    // One heading report comes from the first plan and at least one more from the plan made after
    // reversing.
    EXPECT_GE(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) {
                                return e.find("heading for level 1 point 1") != std::string::npos;
                            }),
              2);
    EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Playing);
}

TEST(AutopilotNames, PointerTargetsNameTheirPoints) {
    // The numbers do not follow the levels: level 1 has 15, between the last point of level 5 (14)
    // and the first of level 6 (16).
    const std::pair<int, const char*> cases[] = {{15, "level 1 point 1"}, {1, "level 2 point 1"},
                                                 {2, "level 2 point 2"},  {3, "level 3 point 1"},
                                                 {9, "level 4 point 4"},  {14, "level 5 point 5"},
                                                 {16, "level 6 point 1"}, {21, "level 7 point 3"},
                                                 {24, "level 8 point 3"}, {25, "the dump point"}};
    for (auto [n, name] : cases) EXPECT_EQ(pointerTargetName(n), name) << n;
}

}  // namespace
}  // namespace bv
