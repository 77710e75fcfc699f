#pragma once
// A fixture for component tests that set a scene up from scene-file text: the engine and game
// classes registered, an in-memory progress store, physics when asked, and frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"
#include "platform/preferences_store.h"

namespace bv::test {

class SceneTextTest : public ::testing::Test {
protected:
    SceneTextTest() {
        registerEngineClasses();
        registerGameClasses();
        PreferencesStore::use(&prefs);
        engine.setPrefs(&prefs);
        Log::clear();
        Log::setEcho(false);
    }
    ~SceneTextTest() override {
        PreferencesStore::use(nullptr);
        Log::setEcho(true);
    }

    // Loads `objects` (the text of a scene file's "objects" list) as the scene; with `physics`
    // the engine gets a physics world first.
    void load(std::string_view objects, bool physics = false, std::string_view assets = "{}") {
        if (physics) engine.setPhysics(std::make_unique<PhysicsWorld>());
        std::string text = "{\"assets\": " + std::string(assets) + ", \"objects\": [" +
                           std::string(objects) + "]}";
        std::string error;
        auto scene = readSceneText(text, "test scene", "", "gameplay", 5, error);
        ASSERT_TRUE(scene) << error;
        engine.setScene(std::move(scene));
    }
    GameObject& object(std::string_view path) {
        GameObject* o = engine.scene()->find(path);
        EXPECT_TRUE(o) << path;
        static GameObject none("none");
        return o ? *o : none;
    }
    template <class T>
    T& component(std::string_view path) {
        T* c = object(path).getComponent<T>();
        EXPECT_TRUE(c) << path;
        return *c;
    }
    // Whole frames of `dt` for `seconds`.
    void run(double seconds, float dt = kFrame) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) engine.frame(dt);
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // A private or public number field of `c`, by name.
    static double field(const Component& c, std::string_view name) {
        const FieldInfo* f = c.classInfo().field(name);
        EXPECT_TRUE(f) << name;
        return f ? f->number(c).value_or(-1) : -1;
    }

    static constexpr float kFrame = 1.0f / 60;
    PrefsStore prefs;
    Engine engine;
};

}  // namespace bv::test
