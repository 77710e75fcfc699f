// The level manager and the mission outcome on the game's gameplay scene, for what the console
// cannot reach: exact frame times at the time-out edge, the sounds played, the truck's paint, the
// free-mode switch, the Instance accessors and a scene with every reference left empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/ui.h"
#include "game/game_classes.h"
#include "game/level/level_manager.h"
#include "game/level/look_at_behaviour.h"
#include "game/level/missioncomplete.h"
#include "game/menus/levelselection.h"
#include "game/progress/progress_keys.h"
#include "platform/ads/ad_service.h"
#include "platform/preferences_store.h"
#include "platform/vehicle_controller.h"
#include "tests/unit/engine_probe.h"

namespace bv {
namespace {

const std::string kScenes = std::string(BINROVIA_SOURCE_DIR) + "/scenes";

// The gameplay scene on an engine with a progress store on memory. Frames are 0.25 s, a binary
// fraction, so the countdown hits its values exactly.
class LevelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;

    LevelTest() {
        registerEngineClasses();
        registerGameClasses();
        PreferencesStore::use(&prefs);
        engine.setPrefs(&prefs);
        AdService::instance().clear();
        Log::setEcho(false);
        Log::clear();
    }
    ~LevelTest() override {
        engine.setScene(nullptr);
        PreferencesStore::use(nullptr);
        AdService::instance().clear();
        Log::setEcho(true);
    }

    // Loads the gameplay scene with "levels" = `level`; its start runs in the next frame.
    void load(int level) {
        PreferencesStore::store(keys::levels, level);
        std::string error;
        auto scene = readSceneFile(kScenes + "/gameplay.json", "gameplay", 5, error);
        ASSERT_TRUE(scene) << error;
        engine.setScene(std::move(scene));
        manager = engine.scene()->find("/gameplay/manager")->getComponent<LevelManager>();
        ASSERT_TRUE(manager);
    }
    // Loads, starts, and picks the arrow steering (the clock runs from here).
    void play(int level) {
        load(level);
        frames(2);
        manager->steering();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    GameObject& object(std::string_view path) {
        GameObject* o = engine.scene()->find(path);
        EXPECT_TRUE(o) << path;
        static GameObject none("none");
        return o ? *o : none;
    }
    const AudioSource& sound() {
        return *object("/gameplay/manager").getComponent<AudioSource>();
    }

    PrefsStore prefs;
    Engine engine;
    LevelManager* manager = nullptr;
};

TEST_F(LevelTest, ExactlyZeroIsNoTimeOutAndTheFirstFrameBelowIs) {
    play(1);
    manager->timeLeft = 0.5f;
    frames(2);
    EXPECT_EQ(manager->timeLeft, 0.0f);
    EXPECT_EQ(PreferencesStore::read(keys::timestoped), 0);
    EXPECT_FALSE(object("/gameplay/ui/driving/timeupimg").activeSelf());
    frames(1);
    EXPECT_EQ(PreferencesStore::read(keys::timestoped), 1);
    EXPECT_TRUE(object("/gameplay/ui/driving/timeupimg").activeSelf());
    EXPECT_FALSE(object("/gameplay/ui/driving/timer").activeSelf());
}

TEST_F(LevelTest, CountdownRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float before;  // timeLeft before a 0.25 s frame
        const char* shown;
    };
    const Case cases[] = {{159.75f, "160"}, {158.75f, "158"}, {0.75f, "0"},
                          {-1.25f, "-2"},   {-0.25f, "0"},    {10.0f, "10"}};
    play(1);
    Text* countdown = object("/gameplay/ui/driving/timer/text").getComponent<Text>();
    for (const Case& c : cases) {
        manager->timeLeft = c.before;
        frames(1);
        EXPECT_EQ(countdown->text, c.shown) << "from " << c.before;
    }
}

TEST_F(LevelTest, LevelOneMarksTheLevelSelection) {
    levelselection::num = 0;
    load(2);
    frames(1);
    EXPECT_EQ(levelselection::num, 0);
    load(1);
    frames(1);
    EXPECT_EQ(levelselection::num, 1);
}

// A level's start opens its own root before it closes the other seven, in level order; each root
// carries a probe that notes when it is switched.
TEST_F(LevelTest, ChosenRootOpensBeforeTheOthersClose) {
    load(6);
    for (int l = 1; l <= 8; ++l) {
        GameObject& root = object("/gameplay/levels/level" + std::to_string(l));
        root.addComponent<probe_test::Probe>()->logUpdates = false;
        root.setActive(l != 6);
    }
    probe_test::journal().clear();
    frames(1);
    std::vector<std::string> switched;
    for (const std::string& line : probe_test::journal())
        if (line.ends_with(".enable") || line.ends_with(".disable")) switched.push_back(line);
    const std::vector<std::string> expected = {
        "level6.enable",   "level1.disable", "level2.disable", "level3.disable",
        "level4.disable",  "level5.disable", "level7.disable", "level8.disable"};
    EXPECT_EQ(switched, expected);
}

// The pause freezes the game 0.01 s after its dialog opens, and the dialog's entry clip runs on
// scaled time: wherever the clip stands still, the dialog shows at about its full size.
TEST_F(LevelTest, PauseDialogShowsAtFullSizeWhileFrozen) {
    play(1);
    auto* outcome = object("/gameplay/manager").getComponent<missioncomplete>();
    GameObject& dialog = object("/gameplay/ui/pausedialogs");
    for (int pause = 1; pause <= 2; ++pause) {
        outcome->pause();
        for (int i = 0; i < 4; ++i) engine.frame(1 / 60.0f);
        ASSERT_EQ(engine.timeScale(), 0.0f) << "pause " << pause;
        const Vec3 size = dialog.localScale();
        EXPECT_NEAR(size.x, 1.0f, 0.05f) << "pause " << pause;
        EXPECT_NEAR(size.y, 1.0f, 0.05f) << "pause " << pause;
        outcome->resumegame();
        frames(2);
    }
}

TEST_F(LevelTest, BrakeSoundTwoPlaysOnlyBelowSpeedThree) {
    struct Case {
        float speed;
        bool plays;
    };
    const Case cases[] = {{0, true}, {2.99f, true}, {3, false}, {3.01f, false}, {-5, true}};
    play(1);
    VehicleController* truck = VehicleController::current();
    ASSERT_EQ(truck, object("/gameplay/truck").getComponent<VehicleController>());
    for (const Case& c : cases) {
        const long long before = sound().playCount();
        truck->speed = c.speed;
        manager->brakesound2();
        EXPECT_EQ(sound().playCount(), before + (c.plays ? 1 : 0)) << "at speed " << c.speed;
    }
    truck->speed = 40;
    manager->brakesound1();
    ASSERT_GT(sound().playCount(), 0);
    EXPECT_EQ(sound().lastPlay().clip, manager->brakesound);
    EXPECT_EQ(sound().lastPlay().volume, 1.0f);
}

TEST_F(LevelTest, WasteSoundsAfterSevenAndAHalfSecondsThenASilentRepeat) {
    play(1);
    manager->wastage();
    frames(29);  // 7.25 s
    EXPECT_EQ(sound().playCount(), 0);
    frames(1);  // 7.5 s
    ASSERT_EQ(sound().playCount(), 1);
    EXPECT_EQ(sound().lastPlay().clip, manager->waste);
    EXPECT_EQ(sound().lastPlay().volume, 1.0f);
    frames(2);  // 8 s
    ASSERT_EQ(sound().playCount(), 2);
    EXPECT_EQ(sound().lastPlay().clip, manager->waste);
    EXPECT_EQ(sound().lastPlay().volume, 0.0f);
}

TEST_F(LevelTest, FreeModeIsSwitchedOffOnlyByOne) {
    const ClassInfo* freeMode = ClassRegistry::instance().find("freemodepoints");
    ASSERT_TRUE(freeMode) << "the free-mode class is not registered";
    for (int value : {0, 1, 2, -1}) {
        PreferencesStore::store(keys::freemodescriptoff, value);
        load(3);
        GameObject& holder = object("/gameplay/manager");
        Component* c = holder.getComponent("freemodepoints");
        if (!c) c = holder.addComponent(freeMode->create());
        c->setEnabled(value == 1);  // the opposite of what the start step must leave
        frames(1);
        EXPECT_EQ(c->enabled(), value != 1) << "freemodescriptoff = " << value;
    }
}

TEST_F(LevelTest, TruckIsPaintedInTheStoredColourAndRedForAnUnknownOne) {
    struct Case {
        int colour;
        const char* material;
        bool fault;  // the paint reports a set-up fault on the manager's material list
    };
    const Case cases[] = {{2, "yellow", false}, {3, "blue", false}, {7, "red", true}, {-1, "red", true}};
    for (const Case& c : cases) {
        PreferencesStore::store(keys::truckcolor, c.colour);
        load(1);
        ::testing::internal::CaptureStderr();
        frames(1);
        const std::string start = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        manager->truckslection();  // painting again reports nothing new
        const std::string again = ::testing::internal::GetCapturedStderr();

        auto& own = object("/gameplay/truck/body").getComponent<MeshRenderer>()->materials();
        const Material* paint = engine.scene()->assets().material(c.material);
        ASSERT_EQ(own.size(), 2u);
        for (const Material& m : own) {
            EXPECT_EQ(m.color.r, paint->color.r) << "colour " << c.colour;
            EXPECT_EQ(m.color.g, paint->color.g) << "colour " << c.colour;
            EXPECT_EQ(m.color.b, paint->color.b) << "colour " << c.colour;
        }
        EXPECT_EQ(start.find("LevelManager.materials") != std::string::npos, c.fault)
            << "colour " << c.colour << ": " << start;
        EXPECT_EQ(again, "");
    }
}

TEST_F(LevelTest, InstanceIsTheRunningManagerOrAKeptBareOne) {
    load(1);
    frames(1);
    EXPECT_EQ(LevelManager::Instance(), manager);
    engine.setScene(nullptr);
    LevelManager* bare = LevelManager::Instance();
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->attached());
    EXPECT_EQ(LevelManager::Instance(), bare);

    missioncomplete* outcome = missioncomplete::Instance();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->attached());
    EXPECT_EQ(missioncomplete::Instance(), outcome);
}

// Every reference left empty: each step reports its set-up faults and goes on, nothing crashes.
TEST_F(LevelTest, EmptyReferencesAreSetUpFaultsNotCrashes) {
    std::string error;
    auto scene = readSceneText(R"({"objects": [{"name": "gameplay", "components": [
        {"class": "LevelManager"}, {"class": "missioncomplete"}, {"class": "LookAtBehaviour"}]}]})",
                               "empty references", kScenes + "/prefabs", "gameplay", 5, error);
    ASSERT_TRUE(scene) << error;
    engine.setScene(std::move(scene));
    GameObject& holder = object("/gameplay");
    auto* lm = holder.getComponent<LevelManager>();
    auto* mc = holder.getComponent<missioncomplete>();
    ::testing::internal::CaptureStderr();
    for (int level : {0, 5}) {
        PreferencesStore::store(keys::levels, level);
        PreferencesStore::store(keys::isActive[1], 1);
        lm->start();
        frames(2);
        lm->steering();
        lm->accelero();
        lm->timeLeft = -1;
        frames(1);
        lm->showwatchvideo();
        lm->rewardsuccess();
        lm->gamefailed();
        lm->fulllight_button();
        lm->fulllight_button_off();
        lm->BackRedLightBreak();
        lm->BackLightRace();
        lm->brakesound1();
        lm->brakesound2();
        lm->wastage();
        engine.setTimeScale(1);
        mc->pause();
        frames(1);
        mc->resumegame();
        mc->wingame();
        mc->gameover();
        frames(8 * 4 + 1);
        mc->nextlevel();
    }
    const std::string faults = ::testing::internal::GetCapturedStderr();
    auto count = [&](std::string_view what) {
        int n = 0;
        for (size_t at = faults.find(what); at != std::string::npos; at = faults.find(what, at + 1))
            ++n;
        return n;
    };
    // Each reference is named once, however often the steps that need it ran.
    for (const char* field : {"LevelManager.controls ", "LevelManager.missionComplete ",
                              "LevelManager.au ", "LevelManager.levelspoints ",
                              "LevelManager.level5p3 ", "missioncomplete.steeringwheel ",
                              "missioncomplete.pausedialogs ", "LookAtBehaviour.Target25 "})
        EXPECT_EQ(count(field), 1) << field << " in:\n" << faults;
}

}  // namespace
}  // namespace bv
