// The gameplay scene's traffic as the town generator lays it out: the generator reproduces the
// checked-in file, each level runs its row of the car table, the cars keep to the street centre
// lines, and nothing of the traffic ever touches a collection point's or the dump's trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/physics/collider.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/ui.h"
#include "game/progress/progress_keys.h"
#include "game/traffic/waypoints.h"
#include "game/traffic/waypointstraffic.h"
#include "tests/unit/scene_text_fixture.h"
#include "tools/towngen/town_plan.h"
#include "tools/towngen/town_traffic.h"
#include "tools/towngen/town_traffic_json.h"

namespace bv::test {
namespace {

namespace fs = std::filesystem;
const fs::path kScenes = fs::path(BINROVIA_SOURCE_DIR) / "scenes";

TEST(TrafficGenerator, ReproducesTheCheckedInTraffic) {
    std::ifstream in(kScenes / "prefabs" / "traffic.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), town::trafficJson(town::makeTraffic()))
        << "run: towngen --traffic scenes/prefabs/traffic.json";
}

// Along one axis: how far `v` lies from the nearest street centre line.
float offStreet(float v) {
    const float k = std::round((v + town::kHalfExtent) / town::kPitch);
    return std::abs(v + town::kHalfExtent - k * town::kPitch);
}
// How far `p` lies from the nearest street centre line, on the ground.
float offCentre(Vec3 p) {
    return std::min(offStreet(p.x), offStreet(p.z));
}
// How far `p` lies from the nearest crossing, where cars round the corner inside it.
float fromCrossing(Vec3 p) {
    return std::hypot(offStreet(p.x), offStreet(p.z));
}

class TrafficScene : public SceneTextTest {
protected:
    // The gameplay scene of `level` as level selection leaves the keys, with every point of the
    // level and the dump open, so any touch of their triggers shows the pickup button. The truck
    // waits far outside the town.
    void play(int level) {
        prefs.store(keys::levels, level);
        for (int l = 1; l <= 8; ++l) prefs.store(keys::levelCars(l), l == level ? 1 : 0);
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        std::string error;
        auto scene = readSceneFile(kScenes / "gameplay.json", "gameplay", 5, error);
        ASSERT_TRUE(scene) << error;
        engine.setScene(std::move(scene));
        frames(2);  // the level manager freezes the game for the steering choice: arrows
        ASSERT_TRUE(ui::click(object("/gameplay/ui/selectcarcontrol/steering")));
        object("/gameplay/truck").setPosition({170, 3, 170});
        object(fmt::format("/gameplay/levels/level{}", level)).setActive(true);
        for (GameObject* o : engine.scene()->objects())
            if (o->parent() && o->parent()->name() == fmt::format("level{}", level) &&
                o->name().starts_with("p"))
                o->setActive(true);
        object("/gameplay/dump").setActive(true);
    }
    std::vector<waypoints*> cars() {
        std::vector<waypoints*> out;
        for (Component* c : engine.scene()->components())
            if (auto* w = dynamic_cast<waypoints*>(c)) out.push_back(w);
        return out;
    }
};

class TrafficLevel : public TrafficScene, public ::testing::WithParamInterface<int> {};

TEST_P(TrafficLevel, DrivesItsRowOfTheCarTableOnTheCentreLinesAndTouchesNoTrigger) {
    const int level = GetParam();
    play(level);
    float worst = 0;
    bool pickupShown = false;
    constexpr float kStep = 1.0f / 30;
    for (int f = 0; f < 70 * 30; ++f) {  // a whole lap of each loop
        engine.frame(kStep);
        // 11 m and more from the crossings, where the points lie (their triggers 1 m or more off
        // the centre line, a car's trigger 0.9 m).
        for (waypoints* car : cars()) {
            const Vec3 p = car->gameObject()->position();
            if (car->running() && fromCrossing(p) > 11) worst = std::max(worst, offCentre(p));
        }
        pickupShown = pickupShown || object("/gameplay/ui/driving/pickup").activeSelf();
    }
    EXPECT_LT(worst, 0.1f);
    EXPECT_FALSE(pickupShown) << "something of the traffic touched a point's trigger";
    const auto& row = waypoints::kCarTable[static_cast<size_t>(level - 1)];
    for (size_t i = 0; i < row.size(); ++i) {
        const std::string name = town::switchableCars()[i];
        EXPECT_EQ(object("/gameplay/traffic/cars/" + name).activeSelf(), row[i]) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TrafficLevel, ::testing::Range(1, 9));

TEST_F(TrafficScene, PeopleKeepToThePavementsAndWorkersToTheYard) {
    play(1);
    const town::TrafficPlan plan = town::makeTraffic();
    for (int second = 0; second < 60; ++second) {
        run(1);
        for (const town::Pedestrian& p : plan.pedestrians) {
            const Vec3 at = object("/gameplay/traffic/people/" + p.name).position();
            // On the rectangle of its circuit (corners within reach, so it may cut them by 3 m).
            float away = 1e9f;
            for (size_t i = 0; i < p.circuit.size(); ++i) {
                const Vec3 a = p.circuit[i], b = p.circuit[(i + 1) % p.circuit.size()];
                const Vec3 ab = b - a;
                const float t = std::clamp(glm::dot(at - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                away = std::min(away, glm::length(Vec3(at.x, 0, at.z) - (a + t * ab)));
            }
            EXPECT_LT(away, 2.2f) << p.name;
            EXPECT_EQ(at.y, 0) << p.name;
        }
        const Vec3 dump = object("/gameplay/dump").position();
        for (const town::PatrolWalker& w : plan.walkers) {
            const Vec3 at = object("/gameplay/traffic/yard/" + w.name).position();
            EXPECT_GT(at.x, 6) << w.name;
            EXPECT_LT(at.x, 46) << w.name;
            EXPECT_GT(at.z, 64) << w.name;
            EXPECT_LT(at.z, 98) << w.name;
            EXPECT_GT(glm::length(at - dump), 10) << w.name;
        }
    }
    EXPECT_FALSE(object("/gameplay/ui/driving/pickup").activeSelf());
}

}  // namespace
}  // namespace bv::test
