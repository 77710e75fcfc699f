// Every way of running the game steps its frames through a front end (stepFrame): autoplay and
// the console poll its input before each frame and let it show the frame after, so a console
// script gives the same result whichever front end runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autoplay.h"
#include "frontends/common/console.h"
#include "frontends/common/console_probe.h"
#include "frontends/common/console_script.h"
#include "frontends/common/front_end.h"
#include "frontends/headless/headless_front_end.h"
#include "game/game_classes.h"
#include "platform/ads/ad_service.h"
#include "platform/preferences_store.h"
#include "platform/settings.h"
#include "platform/toast_board.h"

namespace bv {
namespace {

const std::string kSource = BINROVIA_SOURCE_DIR;

// A second front end beside the headless one: fixed steps like it, but it keeps the toasts it
// takes off the board instead of printing them, and counts the calls of each frame.
class RecordingFrontEnd final : public FrontEnd {
  public:
    void pollInput(Engine&) override {
        if (polls != presents) outOfOrder = true;
        ++polls;
    }
    float frameDelta() override { return 1 / 60.0f; }
    void present(Engine& engine) override {
        ++presents;
        if (presents != polls) outOfOrder = true;
        engine.audio().drain();
        for (Toast& t : ToastBoard::take()) toasts.push_back(std::move(t.text));
    }

    int polls = 0, presents = 0;
    bool outOfOrder = false;
    std::vector<std::string> toasts;
};

// One game as the binrovia command starts it, on a progress store in memory.
class Game {
  public:
    explicit Game(const std::string& scenes) {
        registerEngineClasses();
        registerGameClasses();
        registerConsoleClasses();
        Settings::use(Settings{});
        AdService::instance().clear();
        ToastBoard::clear();
        Log::clear();
        PreferencesStore::use(&store);
        engine.setPrefs(&store);
        engine.random().seed(1);
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        BuildList list;
        std::string error;
        EXPECT_TRUE(BuildList::load(scenes, list, error)) << error;
        engine.setBuildList(std::move(list));
        engine.setSceneReader(&readSceneFile);
        EXPECT_TRUE(engine.loadScene(0, error)) << error;
    }
    ~Game() { PreferencesStore::use(nullptr); }

    PrefsStore store;
    Engine engine;
};

TEST(FrameStep, AutoplayPollsAndPresentsEveryFrameItRuns) {
    Game game(kSource + "/scenes");
    RecordingFrontEnd frontEnd;
    ToastBoard::post({"pinned before the run", 0});
    const long long before = game.engine.time().frameCount;
    std::FILE* timeline = std::tmpfile();
    ASSERT_TRUE(timeline);
    AutoplayOptions options{1, &frontEnd, 60, timeline, [&] { return frontEnd.presents >= 900; }};
    runAutoplay(game.engine, options);  // stopped after 15 s, in the loading screens or menus
    std::fclose(timeline);
    EXPECT_EQ(frontEnd.polls, 900);
    EXPECT_EQ(frontEnd.presents, 900);
    EXPECT_FALSE(frontEnd.outOfOrder);
    EXPECT_EQ(game.engine.time().frameCount - before, 900);
    EXPECT_EQ(frontEnd.toasts, std::vector<std::string>{"pinned before the run"});
    EXPECT_TRUE(ToastBoard::take().empty()) << "the toast stays on the board";
}

struct ConsoleResult {
    int status = -1, passed = 0, failed = 0;
    std::vector<std::string> log;  // the game's debug lines, in order
};

ConsoleResult runConsole(const std::string& scriptFile, FrontEnd& frontEnd) {
    ConsoleScript script;
    std::string error;
    EXPECT_TRUE(readScript(scriptFile, script, error)) << error;
    Game game(script.scenesDir ? script.scenesDir->string() : kSource + "/scenes");
    Log::setEcho(false);
    Console console(game.engine, frontEnd, 60);
    ConsoleResult r;
    r.status = console.run({script});
    Log::setEcho(true);
    r.passed = console.passed();
    r.failed = console.failed();
    r.log = Log::lines();
    return r;
}

TEST(FrameStep, AConsoleScriptGivesTheSameResultThroughEitherFrontEnd) {
    for (const char* name : {"console_frames", "flow_whole_road", "level_pause", "level_outcome"}) {
        const std::string file = kSource + "/tests/scenarios/" + name + ".cfg";
        HeadlessFrontEnd headless(60);
        testing::internal::CaptureStdout();
        const ConsoleResult a = runConsole(file, headless);
        testing::internal::GetCapturedStdout();
        RecordingFrontEnd recording;
        testing::internal::CaptureStdout();
        const ConsoleResult b = runConsole(file, recording);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(a.status, 0) << name;
        EXPECT_GT(a.passed, 0) << name;
        EXPECT_EQ(b.status, a.status) << name;
        EXPECT_EQ(b.passed, a.passed) << name;
        EXPECT_EQ(b.failed, a.failed) << name;
        EXPECT_EQ(b.log, a.log) << name;
        EXPECT_EQ(recording.polls, recording.presents) << name;
        EXPECT_GT(recording.presents, 0) << name;
        EXPECT_FALSE(recording.outOfOrder) << name;
    }
}

}  // namespace
}  // namespace bv
