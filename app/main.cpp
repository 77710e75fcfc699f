// binrovia: the game's command line. Parses the options, opens the window (or, with --headless,
// none), sets the engine up (classes, settings, progress store, build list, start scene) and runs
// the front end: console scripts with --exec, autoplay, else frames until the game quits, the
// window closes or --frames have run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autoplay.h"
#include "frontends/common/console.h"
#include "frontends/common/console_probe.h"
#include "frontends/common/trace.h"
#include "frontends/desktop/audio/sound_layer.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/headless/frame_loop.h"
#include "frontends/headless/headless_front_end.h"
#include "game/game_classes.h"
#include "platform/application.h"
#include "platform/preferences_store.h"
#include "platform/settings.h"

namespace fs = std::filesystem;
using namespace bv;

namespace {

struct Options {
    bool headless = false;
    std::optional<fs::path> dataDir;
    std::uint64_t seed = 1;
    int fps = 60;
    std::optional<long long> frames;
    std::vector<fs::path> scripts;
    std::optional<std::string> scene;
    std::optional<fs::path> scenesDir;
    std::optional<fs::path> settingsFile;
    bool trace = false;
    std::optional<int> autoplay;
    bool fpsGiven = false;
    std::optional<fs::path> screenshot;
    bool frameStats = false;
    int windowWidth = 1280, windowHeight = 720;
    std::optional<float> renderScale;  // none: auto
};

// A whole number from `min` to `max`, with a message a person reads at once.
template <class T>
CLI::Validator wholeNumber(T min, T max) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            T value{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size() && value >= min &&
                value <= max)
                return {};
            return fmt::format("expected a whole number from {} to {}, got \"{}\"", min, max, text);
        },
        "");
}

// Fills `o`; returns an exit status when the program should end now (--help, --version, an
// error: one line on stderr, status 2).
std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
    CLI::App app{
        "Binrovia: drive a garbage truck through town against the clock.\n"
        "Runs the game headless from the first scene of the build list, or runs console "
        "scripts (--exec) and reports their expectations.",
        "binrovia"};
    app.set_version_flag("--version", fmt::format("binrovia {}", BINROVIA_VERSION));
    auto* headless = app.add_flag("--headless", o.headless,
                                  "Run without a window: no display needed, frames of 1/fps s");
    auto* dataDir =
        app.add_option("--data-dir", o.dataDir,
                       "Folder of the progress store (default: $XDG_DATA_HOME/binrovia, else "
                       "~/.local/share/binrovia)")
            ->type_name("DIR");
    app.add_option("--seed", o.seed, "Seed of the game's random numbers (default 1)")
        ->type_name("N")
        ->check(wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    auto* fps = app.add_option("--fps", o.fps,
                               "Frames per second: each frame advances 1/N s (default 60; in the "
                               "window, without it, frames are as long as they take)")
                    ->type_name("N")
                    ->check(wholeNumber(1, 1000));
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")
                       ->type_name("N")
                       ->check(wholeNumber(0LL, std::numeric_limits<long long>::max()));
    auto* exec = app.add_option("--exec", o.scripts,
                                "Run the console script FILE; repeat for several, run in order")
                     ->type_name("FILE")
                     ->check(CLI::ExistingFile);
    frames->excludes(exec);
    auto* autoplay =
        app.add_option("--autoplay", o.autoplay,
                       "Play from the start-up scene until level N is won (levels 1 to N - 1 "
                       "first), printing a timeline; exit status 0 when it was won. Needs "
                       "--data-dir (a fresh folder), so that no player's progress is touched")
            ->type_name("N")
            ->check(wholeNumber(1, 8));
    autoplay->excludes(exec)->excludes(frames)->needs(dataDir);
    app.add_option("--scene", o.scene, "Start in the scene NAME instead of position 0")
        ->type_name("NAME");
    app.add_option("--scenes", o.scenesDir,
                   "Folder holding build.json and the scene files (default: $BINROVIA_SCENES, "
                   "else the game's scenes/)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_option("--settings", o.settingsFile, "Settings file (JSON) to use")->type_name("FILE");
    app.add_flag("--trace", o.trace,
                 "Print each scene change, delayed call and key stored, with frame and game clock");
    app.add_option("--screenshot", o.screenshot,
                   "Save the window's picture as the PNG FILE after --frames N and exit")
        ->type_name("FILE")
        ->needs(frames)
        ->excludes(headless);
    app.add_flag("--frame-stats", o.frameStats,
                 "At exit, print the median, p99 and max frame time and the draw calls per frame")
        ->excludes(headless);
    app.add_option_function<std::string>(
           "--window-size",
           [&o](const std::string& size) {
               int w = 0, h = 0;
               char x = 0, rest = 0;
               if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
                   w < 320 || h < 240 || w > 7680 || h > 4320)
                   throw CLI::ValidationError("--window-size",
                                              "expected WIDTHxHEIGHT from 320x240 to 7680x4320, got " + size);
               o.windowWidth = w;
               o.windowHeight = h;
           },
           "The window's size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->excludes(headless);
    app.add_option_function<std::string>(
           "--render-scale",
           [&o](const std::string& text) {
               if (text == "auto") {
                   o.renderScale.reset();
                   return;
               }
               float scale = 0;
               auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
               if (ec != std::errc() || end != text.data() + text.size() || !(scale >= 0.25f) ||
                   !(scale <= 1))
                   throw CLI::ValidationError("--render-scale",
                                              "expected auto or a number from 0.25 to 1, got " + text);
               o.renderScale = scale;
           },
           "The share of the window's width and height that the 3D view is drawn at: auto (the "
           "default) lowers it while frames run long and raises it again when they do not; a "
           "number from 0.25 to 1 pins it. The screens' widgets and texts are drawn at the "
           "window's whole size")
        ->type_name("auto|S")
        ->excludes(headless);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        Log::error(fmt::format("binrovia: {} (see binrovia --help)", what));
        return 2;
    }
    o.fpsGiven = fps->count() > 0;
    return std::nullopt;
}

// The scenes of an installed program: PREFIX/share/binrovia/scenes beside PREFIX/bin/binrovia,
// wherever PREFIX is (a package unpacked into any folder runs). None when not installed so.
std::optional<fs::path> installedScenes() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    fs::path scenes = self.parent_path().parent_path() / "share" / "binrovia" / "scenes";
    if (!fs::is_regular_file(scenes / "build.json", ec)) return std::nullopt;
    return scenes;
}

// The scenes folder: --scenes, else the first script's `#!scenes DIR`, else $BINROVIA_SCENES,
// else the installed scenes, else the game's own scenes/ in its source tree.
fs::path scenesFolder(const Options& o, const std::vector<ConsoleScript>& scripts) {
    if (o.scenesDir) return *o.scenesDir;
    if (!scripts.empty() && scripts.front().scenesDir) return *scripts.front().scenesDir;
    if (const char* env = std::getenv("BINROVIA_SCENES"); env && *env) return env;
    if (auto installed = installedScenes()) return *installed;
    return fs::path(BINROVIA_SOURCE_DIR) / "scenes";
}

// Reads every script before the first frame; false (the message printed) when one is bad. Only
// the first may choose the scenes folder, as it is chosen before any script runs.
bool readScripts(const std::vector<fs::path>& files, std::vector<ConsoleScript>& scripts) {
    for (const auto& file : files) {
        std::string error;
        ConsoleScript script;
        if (!readScript(file, script, error)) {
            Log::error(error);
            return false;
        }
        if (script.scenesDir && !scripts.empty()) {
            Log::error(
                fmt::format("{}:{}: only the first --exec script can choose the scenes "
                            "folder",
                            file.string(), script.scenesDirLine));
            return false;
        }
        scripts.push_back(std::move(script));
    }
    return true;
}

// Build list and start scene; false (the message printed) when the game cannot start.
bool loadStart(Engine& engine, const fs::path& scenes, const std::optional<std::string>& scene) {
    BuildList list;
    std::string error;
    if (!BuildList::load(scenes, list, error)) {
        Log::error(error);
        return false;
    }
    engine.setBuildList(std::move(list));
    engine.setSceneReader(&readSceneFile);
    bool ok = scene ? engine.loadScene(*scene, error) : engine.loadScene(0, error);
    if (!ok) Log::error(error);
    return ok;
}

std::atomic<bool> gSignalled{false};
void onSignal(int) {
    gSignalled = true;
}

// One game on one engine: the start scene, then the scripts or the frame loop. Returns the exit
// status.
int runGame(const Options& options, const std::vector<ConsoleScript>& scripts, PrefsStore& store,
            FrontEnd& frontEnd) {
    Engine engine;
    engine.setPhysicsTimed(!options.headless);  // only the window's stats show it
    engine.setPrefs(&store);
    engine.random().seed(options.seed);
    if (options.trace) installTrace(engine, &store);
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    if (!loadStart(engine, scenesFolder(options, scripts), options.scene)) return 2;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    auto stop = [&frontEnd] {
        return gSignalled.load() || Application::quitRequested() || frontEnd.closed();
    };
    if (!scripts.empty()) return Console(engine, frontEnd, options.fps, stop).run(scripts);
    if (options.autoplay)
        return runAutoplay(engine, {*options.autoplay, &frontEnd, options.fps, stdout, stop});
    if (options.headless) {
        runFrameLoop(engine, frontEnd, options.fps, options.frames, stop);
        return 0;
    }
    // The window paces itself to the display, so its loop only counts.
    for (long long n = 0; !options.frames || n < *options.frames;) {
        stepFrame(engine, frontEnd);
        ++n;
        if (stop()) break;
    }
    if (options.screenshot) {
        std::string error;
        if (!frontEnd.saveScreenshot(*options.screenshot, error)) {
            Log::error(fmt::format("binrovia: {}", error));
            return 1;
        }
    }
    return 0;
}

// The window, when there is to be one: frames measured on the wall clock, or of 1/fps s for
// scripts, autoplay and an explicit --fps, so that those play as they do headless. Scripts run
// as fast as their frames go; everything else is paced to the display.
std::unique_ptr<DesktopFrontEnd> openWindow(const Options& o,
                                            std::chrono::steady_clock::time_point start) {
    DesktopOptions desktop;
    desktop.processStart = start;
    desktop.width = o.windowWidth;
    desktop.height = o.windowHeight;
    if (!o.scripts.empty() || o.autoplay || o.fpsGiven)
        desktop.fixedDelta = 1.0f / static_cast<float>(o.fps);
    desktop.paced = o.scripts.empty() && !o.screenshot;
    desktop.frameStats = o.frameStats;
    desktop.renderScale = o.renderScale;
    desktop.pickupByKey = soundStatsWanted();
    std::string error;
    auto window = DesktopFrontEnd::open(desktop, error);
    if (!window)
        Log::error(fmt::format("binrovia: {}; to play without a window: binrovia --headless "
                               "--autoplay 1 --data-dir DIR",
                               error));
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options options;
    if (auto status = parseCommandLine(argc, argv, options)) return *status;
    std::vector<ConsoleScript> scripts;
    if (!readScripts(options.scripts, scripts)) return 2;
    std::unique_ptr<DesktopFrontEnd> window;
    if (!options.headless && !(window = openWindow(options, start))) return 2;
    HeadlessFrontEnd headless(options.fps);
    FrontEnd& frontEnd = window ? static_cast<FrontEnd&>(*window) : headless;

    registerEngineClasses();
    registerGameClasses();
    registerConsoleClasses();
    Settings::use(Settings::load(options.settingsFile));
    // The store outlives the engine: components may store keys while their scene goes.
    auto store = PrefsStore::open(options.dataDir ? *options.dataDir / "prefs.sqlite3"
                                                  : PrefsStore::defaultFile());
    PreferencesStore::use(store.get());
    int status = runGame(options, scripts, *store, frontEnd);
    store->flush();
    PreferencesStore::use(nullptr);
    if (window && options.frameStats) window->stats().print(stdout);
    return status;
}
