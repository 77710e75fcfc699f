/*
 * Tracks when a component runs, and ties its delayed calls and routines to the engine's clock.
 * Changes of state meet in updateRunning(), which queues the start and calls the enable and
 * disable hooks. Routines are shared with the engine, but the component ends them when it is
 * destroyed.
 */
#include "engine/core/component.h"

#include <cassert>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/scene/scene.h"

namespace bv {

Component::~Component() { stopRoutines(); }

std::string_view Component::className() const {
    return info_ ? std::string_view(info_->name()) : std::string_view("Component");
}

std::string Component::describe() const {
    return fmt::format("{}:{}", object_ ? object_->path() : "(no object)", className());
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    updateRunning();
}

void Component::updateRunning() {
    bool now = running() && object_->scene() && object_->scene()->engine();
    // Comes before the check for a change, so a component that is running but not yet started is
    // queued on every call.
    if (now && !started_) object_->scene()->queueStart(this);
    if (now == wasRunning_) return;
    // Stored before the hooks run, because a hook may change the state again. If onEnable() calls
    // setEnabled(false), the nested call sees true here and runs onDisable(); stored later, it
    // would see no change and skip it.
    wasRunning_ = now;
    if (now) object_->scene()->noteRunning(this);
    if (!info_ || !info_->has(HookEnableDisable)) return;
    if (now)
        onEnable();
    else
        onDisable();
}

Engine& Component::engine() const {
    Engine* e = object_ && object_->scene() && object_->scene()->engine()
                    ? object_->scene()->engine()
                    : Engine::current();
    assert(e && "a component used the engine with none running");
    return *e;
}

Scene& Component::scene() const {
    assert(object_ && object_->scene());
    return *object_->scene();
}

void Component::invoke(std::string_view op, float seconds) {
    const OpInfo* info = info_ ? info_->op(op) : nullptr;
    if (!info) {
        Log::error(fmt::format("{}: no operation named \"{}\" to call later", describe(), op));
        return;
    }
    Engine& e = engine();
    // The scheduler gets an absolute time: 2 seconds asked for at 12.5 gives 14.5.
    e.scheduler().schedule(e.time().time + seconds, this, info);
}

void Component::startRoutine(Routine routine) {
    auto state = routine.state();
    if (!state || !state->handle) return;
    // Listed before the first resume, so a stopRoutines() called from inside the routine finds it.
    // The local `state` keeps it alive even if that call empties the list.
    routines_.push_back(state);
    engine().addRoutine(state);
    state->due = engine().time().time;
    state->waitFrame = engine().time().frameCount;
    state->resume();
    // Drops this routine if it ended without waiting, along with earlier ones that have finished
    // since.
    std::erase_if(routines_, [](const auto& r) { return r->done; });
}

void Component::reserveRoutines(std::size_t count) {
    routines_.reserve(count);
    engine().reserveRoutines(count);
}

void Component::stopRoutines() {
    for (auto& r : routines_) {
        r->alive = false;
        // Destroying a coroutine that is not suspended is undefined behaviour, so one that stops
        // itself is only marked. The handle is cleared after destroy() because the engine may
        // still share the state.
        if (r->handle && !r->running) {  // a running one ends at its next wait
            r->handle.destroy();
            r->handle = nullptr;
        }
    }
    routines_.clear();
}

void Component::setupFault(std::string_view field, std::string_view what) const {
    Log::setupFault(serial(), className(), field, object_ ? object_->path() : "(no object)", what);
}

void Component::switchObject(const Ref<GameObject>& object, bool active,
                             std::string_view field) const {
    if (GameObject* o = need(object, field)) o->setActive(active);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState* s = h.promise().raw;
    Engine* e = Engine::current();
    // Due on the game clock, counted from the moment of the wait: 1.5 seconds begun at 10 ends at
    // 11.5.
    s->due = (e ? e->time().time : 0) + seconds;
    s->waitFrame = e ? e->time().frameCount : 0;
}

}  // namespace bv
