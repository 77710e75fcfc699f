#include "engine/core/engine.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_snapshot.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : renderSnapshot_(std::make_unique<RenderSnapshot>()), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    replaceScene(nullptr);
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

void Engine::snapshotRender() {
    if (!renderSnapshotWanted_) return;
    if (scene_) buildRenderSnapshot(*scene_, time_.frameCount, *renderSnapshot_);
    else renderSnapshot_->clear();
}

// The frame, in this order:
//   1. Input: keys pressed since the last frame go down; UI events run their handlers.
//   2. Start: every due component starts, in scene order, until none is due.
//   3. Physics: for each whole 0.02 s of scaled time, fixedUpdate, one step, trigger contacts.
//   4. Update.
//   5. Timers: delayed calls that are due, then routines whose wait is over.
//   6. Animation: clip players advance by scaled time and write their tracks; then the render
//      snapshot of what the frame shows.
//   7. End of frame: destroys, a scene request, the progress store's commit.
void Engine::frame(float unscaledDelta) {
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;

    input_.beginFrame();
    dispatchUi();

    if (scene_) scene_->runStarts();
    stepPhysics();
    if (scene_) scene_->runUpdates();
    scheduler_.runDue(time_.time);
    runRoutines();
    if (scene_) scene_->runAnimation(time_.deltaTime);
    snapshotRender();
    endFrame();
}

void Engine::stepPhysics() {
    if (!physicsTimed_) {
        stepPhysicsSteps();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    stepPhysicsSteps();
    physicsMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Engine::stepPhysicsSteps() {
    time_.physicsAccumulator += time_.deltaTime;
    // A small tolerance so that 0.02 s frames step once each despite rounding: 0.02f is 4.5e-10
    // short of 0.02, so the remainder is not let go below zero, or it would drift under the
    // tolerance and skip every third step.
    while (time_.physicsAccumulator >= Time::kFixedDelta - 1e-6) {
        time_.physicsAccumulator = std::max(0.0, time_.physicsAccumulator - Time::kFixedDelta);
        if (scene_) scene_->runFixedUpdates();
        if (physics_) physics_->step(static_cast<float>(Time::kFixedDelta));
    }
}

void Engine::runRoutines() {
    // Most frames every routine waits on: the list is swept only once one was seen finished or
    // stopped, or others were started meanwhile (as before, those done already go at once).
    bool finished = false;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* r = routines_[i].get();
        if (!r->alive || r->done) {
            finished = true;
            continue;
        }
        if (r->waitFrame >= time_.frameCount || r->due > time_.time) continue;
        r->resume();
        finished = finished || !r->alive || r->done;
    }
    if (finished || routines_.size() != n)
        std::erase_if(routines_, [](const auto& r) { return !r->alive || r->done; });
}

void Engine::endFrame() {
    if (scene_ && scene_->applyDestroys() && physics_) physics_->endOfFrame();
    if (request_.pending) {
        Request req = std::move(request_);
        request_ = {};
        std::string error;
        bool ok = req.index >= 0 ? loadScene(req.index, error) : loadScene(req.name, error);
        if (!ok) Log::error(error);
    }
    if (prefs_) prefs_->commitFrame();
}

void Engine::addRoutine(const std::shared_ptr<RoutineState>& routine) {
    routines_.push_back(routine);
}

void Engine::reserveRoutines(std::size_t more) {
    // Room for what components said may run at once besides what runs now.
    routinesExpected_ += more;
    routines_.reserve(std::max(routinesExpected_, routines_.size() + more));
}

void Engine::requestScene(std::string_view name) {
    request_ = Request{true, std::string(name), -1};
}

void Engine::requestScene(int buildIndex) { request_ = Request{true, {}, buildIndex}; }

bool Engine::loadScene(std::string_view name, std::string& error) {
    int index = buildList_.indexOf(name);
    if (index < 0) {
        error = fmt::format("no scene named {:?} in the build list", name);  // escaped: one line
        return false;
    }
    return loadScene(index, error);
}

bool Engine::loadScene(int index, std::string& error) {
    if (index < 0 || index >= static_cast<int>(buildList_.scenes.size())) {
        error = "no scene at position " + std::to_string(index) + " of the build list";
        return false;
    }
    if (!sceneReader_) {
        error = "no scene reader set";
        return false;
    }
    const std::string& name = buildList_.scenes[static_cast<size_t>(index)];
    auto scene = sceneReader_(buildList_.directory / (name + ".json"), name, index, error);
    if (!scene) return false;
    replaceScene(std::move(scene));
    return true;
}

void Engine::setScene(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }

void Engine::replaceScene(std::unique_ptr<Scene> scene) {
    if (scene_) scene_->disableAll();
    scheduler_.clear();
    for (auto& r : routines_) r->alive = false;
    routines_.clear();
    routinesExpected_ = 0;
    uiEvents_.clear();
    pointers_.forget();
    if (physics_) physics_->sceneChanged(nullptr);
    scene_.reset();
    request_ = {};
    scene_ = std::move(scene);
    if (!scene_) return;
    scene_->setEngine(this);
    if (physics_) physics_->sceneChanged(scene_.get());
    scene_->enableAll();
    if (sceneObserver_) sceneObserver_(*scene_);
}

void Engine::setPhysics(std::unique_ptr<PhysicsSystem> physics) {
    if (physics_) physics_->sceneChanged(nullptr);
    physics_ = std::move(physics);
    if (physics_ && scene_) physics_->sceneChanged(scene_.get());
}

namespace {
template <class Fn>
void dispatchTo(GameObject& trigger, Hook hook, Fn&& fn) {
    // Copy: a handler may add components to the object. An object's few listeners fit on the
    // stack, so a trigger contact allocates nothing.
    constexpr std::size_t kOnStack = 8;
    std::array<Ref<Component>, kOnStack> few;
    std::vector<Ref<Component>> many;
    std::size_t count = 0;
    for (auto& c : trigger.components()) {
        if (!c->classInfo().has(hook)) continue;
        if (count < kOnStack)
            few[count] = Ref<Component>(c.get());
        else
            many.emplace_back(c.get());
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<Component>& t = i < kOnStack ? few[i] : many[i - kOnStack];
        if (Component* c = t.get(); c && c->running()) fn(*c);
    }
}
}  // namespace

void Engine::dispatchTriggerEnter(GameObject& trigger, const Collider& other) {
    dispatchTo(trigger, HookTriggerEnter, [&](Component& c) { c.onTriggerEnter(other); });
}

void Engine::dispatchTriggerExit(GameObject& trigger, const Collider& other) {
    dispatchTo(trigger, HookTriggerExit, [&](Component& c) { c.onTriggerExit(other); });
}

void Engine::queueUi(UiEventType type, GameObject* target) { uiEvents_.emplace_back(type, target); }

void Engine::dispatchUi() {
    auto events = std::move(uiEvents_);
    uiEvents_.clear();
    for (auto& [type, ref] : events) {
        GameObject* target = ref.get();
        if (!target) continue;
        switch (type) {
            case UiEventType::Click: ui::click(*target); break;
            case UiEventType::Tap: ui::tap(*target); break;
            case UiEventType::PointerDown: ui::pointer(*target, true); break;
            case UiEventType::PointerUp: ui::pointer(*target, false); break;
            case UiEventType::ToggleOn: ui::toggle(*target, true); break;
            case UiEventType::ToggleOff: ui::toggle(*target, false); break;
        }
    }
}

}  // namespace bv
