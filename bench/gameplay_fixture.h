#pragma once
// The gameplay scene as the benchmarks run it: every class registered, a store on memory in use,
// the debug echo off, and scenes/gameplay.json loaded with "levels" set to the level wanted.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv::bench {

struct GameplayFixture {
    PrefsStore prefs;
    Engine engine;
    PhysicsWorld* physics = nullptr;  // set when the fixture runs the physics world
    std::string scenes = std::string(BINROVIA_SOURCE_DIR) + "/scenes";

    explicit GameplayFixture(bool withPhysics = false) {
        registerEngineClasses();
        registerGameClasses();
        Log::setEcho(false);
        PreferencesStore::use(&prefs);
        engine.setPrefs(&prefs);
        if (withPhysics) {
            auto world = std::make_unique<PhysicsWorld>();
            physics = world.get();
            engine.setPhysics(std::move(world));
        }
    }
    ~GameplayFixture() { PreferencesStore::use(nullptr); }
    GameplayFixture(const GameplayFixture&) = delete;
    GameplayFixture& operator=(const GameplayFixture&) = delete;

    // (Re)loads the gameplay scene with `level` stored in "levels"; aborts if it cannot be read.
    // The scene comes from `scenes`, the game's own folder unless a benchmark set another.
    void loadGameplay(int level) {
        PreferencesStore::store(keys::levels, level);
        std::string error;
        auto scene = readSceneFile(scenes + "/gameplay.json", "gameplay", 5, error);
        if (!scene) {
            Log::error(error);
            std::abort();
        }
        engine.setScene(std::move(scene));
    }
};

}  // namespace bv::bench
