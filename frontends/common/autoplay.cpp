#include "frontends/common/autoplay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "frontends/common/autopilot.h"
#include "frontends/common/front_end.h"
#include "frontends/common/scene_lookup.h"

namespace bv {
namespace {

// Frames a scene may take before the run counts as stalled: the menus move on within seconds;
// a level ends by its countdown within a few minutes.
constexpr double kMenuSeconds = 90;
constexpr double kLevelSeconds = 900;

// The screens the autopilot plays through, told from a scene's name.
enum class Screen { Other, MainMenu, LevelSelection, Store, Gameplay };

Screen screenNamed(const std::string& name) {
    if (name == "Mainmenu") return Screen::MainMenu;
    if (name == "levelselection") return Screen::LevelSelection;
    if (name == "store") return Screen::Store;
    if (name == "gameplay") return Screen::Gameplay;
    return Screen::Other;
}

// One visit of a scene: the button the player presses there, pressed once it can be.
struct Visit {
    std::string scene;
    Screen screen = Screen::Other;  // told by the name once, not every frame
    long long frames = 0;
    bool pressed = false;
    const Scene* at = nullptr;  // which load of the scene
    bool hadRoot = false;
    // The button looked for in this visit, found again only once objects were made or destroyed
    // (the game never rebinds a button's clicks).
    GameObject* button = nullptr;
    std::uint64_t buttonAt = ~std::uint64_t{0};
};

class AutoplayRun {
  public:
    AutoplayRun(Engine& engine, const AutoplayOptions& o)
        : engine_(engine),
          options_(o),
          pilot_([this](const std::string& e) { say(e); },
                 [this] { return options_.frontEnd->pressPickup(); }) {}

    int run() {
        // The game's own debug lines would bury the timeline; they are still recorded.
        Log::setEcho(false);
        say(fmt::format("autoplay: win level {} from the start", options_.level));
        while (true) {
            const Scene* scene = engine_.scene();
            if (!scene) return finish(false, "no scene is loaded");
            if (enteredAnew(*scene)) enter(*scene);
            if (auto end = step(*scene)) return *end;
            const double limit =
                (visit_.screen == Screen::Gameplay ? kLevelSeconds : kMenuSeconds) * options_.fps;
            if (++visit_.frames > static_cast<long long>(limit))
                return finish(false, fmt::format("stalled in the scene {}", visit_.scene));
            stepFrame(engine_, *options_.frontEnd);
            if (options_.stop && options_.stop()) return finish(false, "stopped");
        }
    }

  private:
    void say(const std::string& event) {
        std::fprintf(options_.out, "[%9.2f] %s\n", engine_.time().time, event.c_str());
    }

    int finish(bool won, const std::string& why) {
        say(won ? why : "autoplay failed: " + why);
        say(fmt::format("contacts with traffic cars: {}", pilot_.contacts()));
        Log::setEcho(true);
        std::fflush(options_.out);
        pilot_.release();
        return won ? 0 : 1;
    }

    // Another scene, or the same one loaded again (its first root, which a reload destroys, is
    // gone). A scene without objects has no root to watch: it is the same visit until another
    // scene comes, so that its stall counter runs on.
    bool enteredAnew(const Scene& scene) const {
        return visit_.at != &scene || visit_.scene != scene.name() ||
               (visit_.hadRoot && sceneRoot_.get() == nullptr);
    }

    void enter(const Scene& scene) {
        visit_ = Visit{scene.name()};
        visit_.screen = screenNamed(scene.name());
        visit_.at = &scene;
        sceneRoot_ = scene.roots().empty() ? nullptr : scene.roots().front().get();
        visit_.hadRoot = sceneRoot_.get() != nullptr;
        say("scene " + scene.name());
    }

    // Presses `button` if it can be clicked and nothing was pressed in this visit yet; true when
    // it pressed it now.
    bool press(GameObject* button, const std::string& what) {
        if (visit_.pressed || !clickable(button)) return false;
        engine_.queueUi(Engine::UiEventType::Click, button);
        visit_.pressed = true;
        say(what);
        return true;
    }

    // What the player does in this frame of the scene; an exit status once the run is over.
    // The scene's button bound to `className`.`op` (with `arg`), as buttonFor finds it; a visit
    // looks for one button only.
    GameObject* visitButton(const Scene& scene, std::string_view className, std::string_view op,
                            std::optional<int> arg = std::nullopt) {
        if (visit_.buttonAt != scene.structure()) {
            visit_.button = buttonFor(scene, className, op, arg);
            visit_.buttonAt = scene.structure();
        }
        return visit_.button;
    }

    std::optional<int> step(const Scene& scene) {
        if (visit_.pressed) return std::nullopt;  // on the way to the next scene
        switch (visit_.screen) {
            case Screen::MainMenu:
                press(visitButton(scene, "MainMenuScript", "playbtn"), "main menu: play");
                break;
            case Screen::LevelSelection:
                press(visitButton(scene, "levelselection", "levelselect", playing_),
                      fmt::format("level selection: level {}", playing_));
                break;
            case Screen::Store:
                press(visitButton(scene, "StoreControl", "select"), "store: select");
                break;
            case Screen::Gameplay:
                return playLevel(scene);
            case Screen::Other:
                break;
        }
        return std::nullopt;
    }

    std::optional<int> playLevel(const Scene& scene) {
        pilot_.beforeFrame(engine_);
        switch (pilot_.outcome()) {
            case Autopilot::Outcome::Playing:
                return std::nullopt;
            case Autopilot::Outcome::Failed:
                return finish(false, fmt::format("level {} lost", playing_));
            case Autopilot::Outcome::Won:
                break;
        }
        if (pilot_.level() != playing_)
            return finish(false, fmt::format("level {} was played instead of level {}",
                                             pilot_.level(), playing_));
        if (playing_ == options_.level) {
            const float left = pilot_.timeLeftAtWin(), of = pilot_.countdown();
            return finish(
                true, fmt::format("autoplay: level {} won with {:.1f} s left of {:.0f} ({:.0f}%)",
                                  playing_, left, of, of > 0 ? 100 * left / of : 0));
        }
        if (press(visitButton(scene, "missioncomplete", "nextlevel"), "win dialog: next")) ++playing_;
        return std::nullopt;
    }

    Engine& engine_;
    AutoplayOptions options_;
    Autopilot pilot_;
    Visit visit_;
    Ref<GameObject> sceneRoot_;
    int playing_ = 1;
};

}  // namespace

int runAutoplay(Engine& engine, const AutoplayOptions& options) {
    return AutoplayRun(engine, options).run();
}

}  // namespace bv
