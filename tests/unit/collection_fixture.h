#pragma once
// A fixture for the collection tests: the game's eight level prefabs and the dump prefab in a
// small gameplay scene of their own, with the shared objects they refer to (cameras, truck,
// driving controls, fill image, pickup button with its component, the mission outcome) and no
// level manager: a test opens a level as the level manager would. Time runs in frames of 1/16 s,
// so every delay falls on a frame exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/collection/collection_point.h"
#include "game/collection/pickupgarbage.h"
#include "game/game_classes.h"
#include "platform/ads/ad_service.h"
#include "platform/preferences_store.h"
#include "platform/vehicle_controller.h"

namespace bv::test {

inline constexpr const char* kCollectionScene = R"({
  "assets": {
    "materials": [{"name": "red", "color": [1, 0, 0]}, {"name": "green", "color": [0, 1, 0]},
                  {"name": "yellow", "color": [1, 1, 0]}, {"name": "blue", "color": [0, 0, 1]},
                  {"name": "truck_paint"}, {"name": "truck_trim"}, {"name": "marker"},
                  {"name": "bin"}, {"name": "trash"}, {"name": "bin_lid"}, {"name": "truck_frame"},
                  {"name": "skip_metal"}],
    "audio": [{"name": "waste", "length": 2.5}],
    "clips": [{"name": "Take 001", "length": 11}, {"name": "Take 0010", "length": 11},
              {"name": "dump", "length": 9}, {"name": "dialog_in", "length": 0.3}],
    "meshes": [{"name": "truck_body"}, {"name": "marker"}, {"name": "bin"}, {"name": "trash"},
               {"name": "dump_bed"}, {"name": "bin_body"}, {"name": "bin_lid"}, {"name": "bin_wheel"},
               {"name": "skip_side"}, {"name": "skip_end"}]
  },
  "objects": [
    {"name": "gameplay", "children": [
      {"name": "manager", "components": [
        {"class": "missioncomplete", "vromcanvas": "/gameplay/ui/driving",
         "pausedialogs": "/gameplay/ui/pausedialogs", "faileddialogs": "/gameplay/ui/faileddialogs",
         "completedialogs": "/gameplay/ui/completedialogs",
         "steeringwheel": "/gameplay/truck:VehicleController"}]},
      {"name": "levels", "children": [
        {"prefab": "level1"}, {"prefab": "level2"}, {"prefab": "level3"}, {"prefab": "level4"},
        {"prefab": "level5"}, {"prefab": "level6"}, {"prefab": "level7"}, {"prefab": "level8"}]},
      {"prefab": "dump"},
      {"name": "truck", "tag": "Player", "components": [{"class": "VehicleController"}], "children": [
        {"name": "body", "components": [
          {"class": "MeshRenderer", "mesh": "truck_body", "materials": ["truck_paint", "truck_trim"]}]}]},
      {"name": "cameras", "children": [
        {"name": "main", "components": [{"class": "Camera"}]},
        {"name": "animation", "active": false, "components": [{"class": "Camera"}]}]},
      {"name": "ui", "children": [
        {"name": "driving", "components": [
          {"class": "pickupgarbage", "pickupbtn": "/gameplay/ui/driving/pickup",
           "pickupanimation": "/gameplay/levels/level3/p1/trigger:colliderscriptllevel3p222"}], "children": [
          {"name": "controls"},
          {"name": "pickup", "active": false, "components": [
            {"class": "Button", "onClick": [{"target": "/gameplay/ui/driving:pickupgarbage", "op": "pickupanim"}]}]},
          {"name": "fill", "active": false},
          {"name": "counter", "components": [{"class": "Text"}]}]},
        {"name": "pausedialogs", "active": false, "components": [{"class": "Animation", "enabled": false}]},
        {"name": "faileddialogs", "active": false, "components": [{"class": "Animation", "enabled": false}]},
        {"name": "completedialogs", "active": false, "components": [{"class": "Animation", "enabled": false}]}]},
      {"name": "visitor", "components": [{"class": "Collider"}]}
    ]}
  ]
})";

class CollectionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 16;

    CollectionTest() {
        registerEngineClasses();
        registerGameClasses();
        PreferencesStore::use(&prefs);
        engine.setPrefs(&prefs);
        AdService::instance().clear();
        Log::clear();
        Log::setEcho(false);
        std::string error;
        auto scene = readSceneText(kCollectionScene, "collection fixture", kPrefabs, "gameplay", 5,
                                   error);
        EXPECT_TRUE(scene) << error;
        if (!scene) scene = std::make_unique<Scene>("gameplay", 5);
        engine.setScene(std::move(scene));
    }
    ~CollectionTest() override {
        PreferencesStore::use(nullptr);
        AdService::instance().clear();
        Log::setEcho(true);
    }

    // Opens level `level` as the level manager does: its root and its first point.
    void open(int level) {
        object(levelPath(level)).setActive(true);
        object(pointPath(level, 1)).setActive(true);
    }
    // Runs whole frames for `seconds` of unscaled time.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            engine.frame(kFrame);
    }
    // A collider on an object tagged `tag` enters the trigger volume of `trigger`.
    void enter(std::string_view trigger, std::string_view tag = "Player") {
        GameObject& visitor = object("/gameplay/visitor");
        visitor.setTag(std::string(tag));
        Engine::dispatchTriggerEnter(object(trigger), *visitor.getComponent<Collider>());
    }
    // The player clicks the pickup button; it is handled in the next frame's input phase, and
    // the active point's poll in the same frame takes the request.
    void press() {
        engine.queueUi(Engine::UiEventType::Click, &object("/gameplay/ui/driving/pickup"));
        engine.frame(kFrame);
    }
    // Enters point `p` of `level`, presses the button and waits out its 15 s sequence.
    void collect(int level, int p) {
        enter(triggerPath(level, p));
        press();
        run(15);
    }

    GameObject& object(std::string_view path) {
        GameObject* o = engine.scene()->find(path);
        EXPECT_TRUE(o) << path;
        static GameObject none("none");
        return o ? *o : none;
    }
    bool active(std::string_view path) {
        GameObject* o = engine.scene()->find(path);
        return o && o->activeInHierarchy();
    }
    CollectionPoint& point(int level, int p) {
        auto* c = object(triggerPath(level, p)).getComponent<CollectionPoint>();
        EXPECT_TRUE(c) << triggerPath(level, p);
        return *c;
    }
    VehicleController& truck() {
        return *object("/gameplay/truck").getComponent<VehicleController>();
    }
    static int key(const PrefKey& k) { return PreferencesStore::read(k); }
    static int key(std::string_view k) { return PreferencesStore::read(k); }

    static std::string levelPath(int level) {
        return "/gameplay/levels/level" + std::to_string(level);
    }
    static std::string pointPath(int level, int p) {
        return levelPath(level) + "/p" + std::to_string(p);
    }
    static std::string triggerPath(int level, int p) { return pointPath(level, p) + "/trigger"; }

    inline static const std::string kPrefabs = std::string(BINROVIA_SOURCE_DIR) + "/scenes/prefabs";
    static constexpr const char* kButton = "/gameplay/ui/driving/pickup";
    static constexpr const char* kFill = "/gameplay/ui/driving/fill";
    static constexpr const char* kControls = "/gameplay/ui/driving/controls";
    static constexpr const char* kMainCamera = "/gameplay/cameras/main";
    static constexpr const char* kAnimationCamera = "/gameplay/cameras/animation";
    static constexpr const char* kDump = "/gameplay/dump";
    static constexpr const char* kWinDialog = "/gameplay/ui/completedialogs";

    PrefsStore prefs;
    Engine engine;
};

}  // namespace bv::test
