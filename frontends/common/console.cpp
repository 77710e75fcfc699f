/*
 * Runs console scripts line by line against the engine and keeps the score of their expectations.
 * Console::run hands each line to runCommand, whose commands work on the one ConsoleSession:
 * through it they reach the scene and the store, step frames with runFrames and report
 * expectations with check. A CommandError thrown by a command ends the whole run, while a failed
 * check is only counted and the script goes on. What a command leaves for the game, such as a
 * tapped key, waits for the next frame that runFrames steps.
 */
#include "frontends/common/console.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "frontends/common/console_session.h"
#include "frontends/common/front_end.h"

namespace bv {

ConsoleSession::ConsoleSession(Engine& engine, FrontEnd& frontEnd, int fps,
                               std::function<bool()> stop)
    : engine_(engine), frontEnd_(frontEnd), fps_(fps), stop_(std::move(stop)) {}

ConsoleSession::~ConsoleSession() = default;

Scene& ConsoleSession::scene() const {
    if (!engine_.scene()) throw CommandError("no scene is loaded");
    return *engine_.scene();
}

PrefsStore& ConsoleSession::prefs() const {
    if (!engine_.prefs()) throw CommandError("the game runs without a progress store");
    return *engine_.prefs();
}

void ConsoleSession::runFrames(long long count) {
    for (long long i = 0; i < count && !stopped_; ++i) {
        if (autopilot_) autopilot_->beforeFrame(engine_);
        stepFrame(engine_, frontEnd_);
        // Let go only after a whole frame has seen the key down. Keys tapped with no frame between
        // them are held together in that frame.
        for (const auto& key : tapped_) engine_.input().release(key);
        tapped_.clear();
        if (stop_ && stop_()) stopped_ = true;
    }
}

void ConsoleSession::tapKey(std::string_view key) {
    engine_.input().press(key);
    tapped_.emplace_back(key);
}

// The session owns one collider object per tag and uses it again: a second call with the same tag
// moves the same object, so a reference from an earlier call follows it.
Collider& ConsoleSession::scratchCollider(const std::string& tag, const GameObject& at) {
    auto& object = scratch_[tag];
    if (!object) {
        object = std::make_unique<GameObject>(tag.empty() ? "console collider"
                                                          : "console collider " + tag);
        object->setTag(tag);
        object->addComponent<Collider>();
    }
    object->setPosition(at.position());
    object->setRotation(at.rotation());
    return *object->getComponent<Collider>();
}

void ConsoleSession::check(bool ok, std::string_view expected, std::string_view got) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    // Puts out what stdout still buffers first, so that the failure line keeps its place in the
    // output.
    std::fflush(stdout);
    fmt::print(out(), "{}: expected {}, got {}\n", where_, expected, got);
    std::fflush(out());
}

// `args` leaves out the command's own name: `key NAME` is checked with a min and max of 1.
void requireArgs(Args args, size_t min, size_t max, std::string_view usage) {
    if (args.size() < min || args.size() > max) throw CommandError(fmt::format("usage: {}", usage));
}

Console::Console(Engine& engine, FrontEnd& frontEnd, int fps, std::function<bool()> stop)
    : session_(std::make_unique<ConsoleSession>(engine, frontEnd, fps, std::move(stop))) {}

// Defined here because the unique_ptr can only delete a ConsoleSession where its type is complete;
// the header just declares it.
Console::~Console() = default;

int Console::passed() const {
    return session_->passed();
}
int Console::failed() const {
    return session_->failed();
}

int Console::run(const std::vector<ConsoleScript>& scripts) {
    for (const auto& script : scripts) {
        for (const auto& line : script.lines) {
            const std::string where = fmt::format("{}:{}", script.file.string(), line.number);
            if (session_->stopped()) {
                // The game quit in a frame; what is left would act on a game that is gone.
                Log::error(fmt::format("{}: not run: the game quit before this line", where));
                return close();
            }
            session_->setWhere(where);
            try {
                runCommand(*session_, line.words);
            } catch (const CommandError& e) {
                Log::error(fmt::format("{}: {}", where, e.what()));
                return 2;
            }
        }
    }
    return close();
}

int Console::close() const {
    std::fflush(stdout);
    fmt::print("{} passed, {} failed\n", passed(), failed());
    std::fflush(stdout);
    return failed() == 0 ? 0 : 1;
}

}  // namespace bv
