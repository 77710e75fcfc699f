#pragma once
// Timed routines as C++20 coroutines, owned by their component. They wait in scaled time and stop
// when their object is deactivated or destroyed.
//
//   Routine Walker::walk() {
//       for (;;) { co_await wait(2.0f); step(); }
//   }
//   ... startRoutine(walk());
#include <coroutine>
#include <exception>
#include <memory>

#include "engine/core/routine_pool.h"

namespace bv {

class Component;

struct RoutineState {
    std::coroutine_handle<> handle;
    double due = 0;            // game time at which the current wait ends
    long long waitFrame = 0;   // frame in which the wait began (it never ends in that frame)
    bool alive = true;
    bool done = false;
    bool running = false;      // between resume and the next wait
    // Runs the routine up to its next wait. One stopped while it ran (it switched its own
    // object off) ends there: its frame cannot go while it runs.
    void resume() {
        running = true;
        handle.resume();
        running = false;
        if (!alive && handle) {
            handle.destroy();
            handle = nullptr;
        }
    }
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

class Routine {
public:
    // The state owns the coroutine frame; the frame only points back at it.
    struct promise_type {
        RoutineState* raw = nullptr;
        // Frames and states come from the routine pool: a routine started every frame allocates
        // nothing once the pool holds enough blocks.
        static void* operator new(std::size_t size) { return routine_pool::allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept {
            routine_pool::release(p, size);
        }
        Routine get_return_object() {
            auto state =
                std::allocate_shared<RoutineState>(routine_pool::Allocator<RoutineState>{});
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            raw = state.get();
            return Routine(std::move(state));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            raw->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// co_await wait(seconds): resumes in the timers phase of the first frame whose game clock has
// passed the end of the wait (never in the frame that began it). wait(0) waits one frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }

}  // namespace bv
