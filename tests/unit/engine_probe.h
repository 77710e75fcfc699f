#pragma once
// A probe for the engine's frame tests: a component that writes each hook and operation it runs
// into a journal as "object.what", with optional scripted reactions, and a fixture that builds a
// scene in code, hands it to an engine and returns what each frame wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace bv::probe_test {

// What the probes ran, in order; the fixture clears it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Component {
public:
    static constexpr const char* kClassName = "Probe";
    static void bind(Binding<Probe>& b) {
        b.op("ping", &Probe::ping).op("pong", &Probe::pong).op("count", &Probe::count);
    }

    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        if (logUpdates) note("update");
        if (onUpdate) onUpdate(*this);
    }
    void onEnable() override {
        note("enable");
        if (onEnabled) onEnabled(*this);
    }
    void onDisable() override { note("disable"); }
    void ping() {
        note("ping");
        if (onPing) onPing(*this);
    }
    void pong() { note("pong"); }
    void count(int n) { note("count " + std::to_string(n)); }

    void note(const std::string& what) { journal().push_back(gameObject()->name() + "." + what); }

    std::function<void(Probe&)> onStart, onUpdate, onPing, onEnabled;
    bool logUpdates = true;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { journal().clear(); }

    Probe* probe(GameObject* object) { return object->addComponent<Probe>(); }
    // Hands the scene built so far to the engine; its start steps run in the next frame.
    void load() {
        engine.setScene(std::move(scene));
        journal().clear();
    }
    // Runs one frame and returns what the probes wrote in it.
    std::vector<std::string> frame(float dt = 1 / 60.0f) {
        journal().clear();
        engine.frame(dt);
        return journal();
    }
    // Runs frames of `dt` for `seconds` of unscaled time and returns everything written.
    std::vector<std::string> run(float seconds, float dt = 0.1f) {
        journal().clear();
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) engine.frame(dt);
        return journal();
    }

    // Runs frames of `dt` until a probe writes `entry`; the unscaled seconds that took, or -1 when
    // it was not written within `limit` seconds.
    double secondsUntil(const std::string& entry, double limit = 30, float dt = 0.1f) {
        const double begin = engine.time().unscaledTime;
        while (engine.time().unscaledTime - begin < limit) {
            journal().clear();
            engine.frame(dt);
            if (std::find(journal().begin(), journal().end(), entry) != journal().end())
                return engine.time().unscaledTime - begin;
        }
        return -1;
    }

    Engine engine;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("test", 0);
};

}  // namespace bv::probe_test
