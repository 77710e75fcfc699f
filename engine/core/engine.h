#pragma once
// Engine: the frame loop and the services every component reaches through it: time, delayed
// calls, routines, scenes and the build list, input, UI events, random numbers, global volume,
// physics and the progress store's end-of-frame commit.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_events.h"
#include "engine/core/game_time.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/scene/build_list.h"
#include "engine/ui/ui_pointers.h"

namespace bv {

class Collider;
class Component;
class GameObject;
class PhysicsSystem;
class PrefsStore;
struct RenderSnapshot;
class Scene;
struct RoutineState;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that runs now: the last one constructed and not yet destroyed.
    static Engine* current();

    // One frame of `unscaledDelta` seconds, in the order written in engine.cpp.
    void frame(float unscaledDelta);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale; }
    float timeScale() const { return time_.timeScale; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    // Wall-clock milliseconds the last frame spent in its physics phase (the window's F3 stats);
    // 0 while not timed. Timing costs two clock reads a frame, which a run without a window
    // spares (nothing else reads it).
    double physicsMilliseconds() const { return physicsMs_; }
    void setPhysicsTimed(bool timed) {
        physicsTimed_ = timed;
        if (!timed) physicsMs_ = 0;
    }
    // The audio sources' events since a front end last drained them, and the global volume.
    AudioEvents& audio() { return audio_; }
    // Global audio volume, 0..1.
    float volume() const { return audio_.volume(); }
    void setVolume(float v) { audio_.setVolume(v); }

    // --- scenes ---
    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    const BuildList& buildList() const { return buildList_; }
    Scene* scene() const { return scene_.get(); }
    // Replaces the loaded scene now (start-up, the console, tests); its start steps run in the
    // next frame. On failure the old scene stays and `error` says why.
    bool loadScene(std::string_view name, std::string& error);
    bool loadScene(int buildIndex, std::string& error);
    // Makes `scene` the loaded one (scenes built in code by tests).
    void setScene(std::unique_ptr<Scene> scene);
    // A scene request: performed at the end of the frame; of several in one frame the last wins.
    void requestScene(std::string_view name);
    void requestScene(int buildIndex);
    bool sceneRequested() const { return request_.pending; }
    // Called after each scene change with the new scene's name.
    void setSceneObserver(std::function<void(const Scene&)> f) { sceneObserver_ = std::move(f); }
    // How a scene is read from its file; set by whoever knows the class registry (the app).
    using SceneReader =
        std::function<std::unique_ptr<Scene>(const std::filesystem::path&, const std::string& name,
                                             int buildIndex, std::string& error)>;
    void setSceneReader(SceneReader reader) { sceneReader_ = std::move(reader); }

    // --- routines ---
    void addRoutine(const std::shared_ptr<RoutineState>& routine);
    // Room for `more` routines running at once besides those of the scene's other components.
    void reserveRoutines(std::size_t more);

    // --- physics ---
    void setPhysics(std::unique_ptr<PhysicsSystem> physics);
    PhysicsSystem* physics() const { return physics_.get(); }
    // Dispatches a trigger contact to the running components on `trigger`'s object.
    static void dispatchTriggerEnter(GameObject& trigger, const Collider& other);
    static void dispatchTriggerExit(GameObject& trigger, const Collider& other);

    // --- progress store: committed at the end of every frame ---
    void setPrefs(PrefsStore* prefs) { prefs_ = prefs; }
    PrefsStore* prefs() const { return prefs_; }

    // --- what a front end draws ---
    // The frame's render snapshot (engine/render/render_snapshot.h), built after animation and
    // before destroys in every frame while a front end draws; valid until the next frame. A front
    // end that draws nothing (headless, scripts and autoplay at full speed) leaves it off, and
    // the frame costs nothing for it.
    const RenderSnapshot& renderSnapshot() const { return *renderSnapshot_; }
    void setRenderSnapshotWanted(bool wanted) { renderSnapshotWanted_ = wanted; }

    // --- UI events from a front end, dispatched in the input phase ---
    // Click runs a button; Tap, what a pointer released over its widget does, runs a button or
    // flips a toggle.
    enum class UiEventType { Click, Tap, PointerDown, PointerUp, ToggleOn, ToggleOff };
    void queueUi(UiEventType type, GameObject* target);
    // The pointers over the canvas, and the window size the canvas is laid out for.
    UiPointers& pointers() { return pointers_; }
    const UiPointers& pointers() const { return pointers_; }

private:
    struct Request {
        bool pending = false;
        std::string name;
        int index = -1;
    };
    void dispatchUi();
    void stepPhysics();  // timed; the steps themselves:
    void stepPhysicsSteps();
    void runRoutines();
    void snapshotRender();
    void endFrame();
    void replaceScene(std::unique_ptr<Scene> scene);

    Time time_;
    Input input_;
    Random random_;
    Scheduler scheduler_;
    AudioEvents audio_;
    double physicsMs_ = 0;
    bool physicsTimed_ = true;
    BuildList buildList_;
    std::unique_ptr<Scene> scene_;
    Request request_;
    SceneReader sceneReader_;
    std::function<void(const Scene&)> sceneObserver_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::size_t routinesExpected_ = 0;  // the room components of this scene asked for
    std::unique_ptr<PhysicsSystem> physics_;
    PrefsStore* prefs_ = nullptr;
    std::vector<std::pair<UiEventType, Ref<GameObject>>> uiEvents_;
    UiPointers pointers_{*this};
    std::unique_ptr<RenderSnapshot> renderSnapshot_;
    bool renderSnapshotWanted_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace bv
