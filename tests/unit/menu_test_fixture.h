#pragma once
// A fixture for the menu and ad start-up tests: an engine with every class registered, a progress
// store on memory, default settings, and a fresh ad record; scenes come from text or from the
// game's own scene files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"
#include "platform/ads/ad_service.h"
#include "platform/preferences_store.h"
#include "platform/settings.h"

namespace bv::test {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        registerEngineClasses();
        registerGameClasses();
        PreferencesStore::use(&prefs);
        engine.setPrefs(&prefs);
        Settings::use(Settings{});
        AdService::instance().clear();
        Log::clear();
        BuildList list;
        std::string error;
        EXPECT_TRUE(BuildList::load(kScenes, list, error)) << error;
        engine.setBuildList(std::move(list));
        engine.setSceneReader(&readSceneFile);
    }
    ~MenuTest() override {
        PreferencesStore::use(nullptr);
        AdService::instance().clear();
    }

    // Makes a scene from `text` (named `name`) the loaded one; its starts run in the next frame.
    Scene& loadText(std::string_view text, const std::string& name = "test") {
        std::string error;
        auto scene = readSceneText(text, "test scene", kScenes + "/prefabs", name, 0, error);
        EXPECT_TRUE(scene) << error;
        if (!scene) scene = std::make_unique<Scene>(name, 0);
        engine.setScene(std::move(scene));
        return *engine.scene();
    }
    // Loads one of the game's scenes by name.
    Scene& loadGameScene(std::string_view name) {
        std::string error;
        EXPECT_TRUE(engine.loadScene(name, error)) << error;
        return *engine.scene();
    }
    // Runs frames of `dt` for `seconds` of game time at time scale 1.
    void run(double seconds, float dt = 0.01f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) engine.frame(dt);
    }
    GameObject& object(std::string_view path) {
        GameObject* o = engine.scene()->find(path);
        EXPECT_TRUE(o) << path;
        static GameObject none("none");
        return o ? *o : none;
    }
    static int key(std::string_view name) { return PreferencesStore::read(name); }

    inline static const std::string kScenes = std::string(BINROVIA_SOURCE_DIR) + "/scenes";

    PrefsStore prefs;
    Engine engine;
};

}  // namespace bv::test
