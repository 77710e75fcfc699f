// The gamepad in the real window, fed as SDL delivers a controller's events: the right trigger
// drives the truck forward, the stick turns it, B opens and closes the pause dialog, and
// unplugging the controller in a running level pauses it. Runs on a display (Xvfb in ctest).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/physics/physics_world.h"
#include "frontends/common/front_end.h"
#include "frontends/desktop/desktop_front_end.h"
#include "game/level/level_manager.h"
#include "game/progress/progress_keys.h"
#include "platform/vehicle_controller.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

class GamepadWindow : public MenuTest {
  protected:
    void SetUp() override {
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        DesktopOptions options;
        options.fixedDelta = 1.0f / 60.0f;
        options.paced = false;
        std::string error;
        window = DesktopFrontEnd::open(options, error);
        ASSERT_TRUE(window) << error;
        PreferencesStore::store(keys::levels, 1);
        loadGameScene("gameplay");
        frames(3);
        LevelManager* manager =
            engine.scene()->find("/gameplay/manager")->getComponent<LevelManager>();
        ASSERT_TRUE(manager);
        manager->steering();  // the arrow steering: the pad's stick steers the truck
        frames(2);
        truck = VehicleController::current();
        ASSERT_TRUE(truck);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stepFrame(engine, *window);
    }
    static void axis(Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 0;
        e.caxis.axis = which;
        e.caxis.value = value;
        SDL_PushEvent(&e);
    }
    static void button(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = 0;
        e.cbutton.button = which;
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    bool paused() {
        GameObject* dialog = engine.scene()->findByName("pausedialogs");
        return dialog && dialog->activeInHierarchy() && engine.timeScale() == 0;
    }
    std::unique_ptr<DesktopFrontEnd> window;
    VehicleController* truck = nullptr;
};

TEST_F(GamepadWindow, TriggerAndStickDriveBPausesAndUnpluggingPauses) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const Vec3 start = truck->gameObject()->position();
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frames(150);
    EXPECT_GT(truck->speed, 5.0f) << "the right trigger accelerates";
    const Vec3 straight = truck->gameObject()->position();
    EXPECT_GT(glm::length(straight - start), 3.0f);

    axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    const Vec3 before = truck->gameObject()->position();
    frames(90);
    const Vec3 after = truck->gameObject()->position();
    const Vec3 ahead = glm::normalize(straight - start);
    const Vec3 moved = after - before;
    // Turning left: the truck leaves its straight line, to its left (+Z forward, +X right).
    const float sideways = ahead.z * moved.x - ahead.x * moved.z;
    EXPECT_LT(sideways, -0.5f) << "the stick steers left";

    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frames(120);
    EXPECT_LT(truck->speed, 3.0f) << "the left trigger brakes";
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    frames(2);

    button(SDL_CONTROLLER_BUTTON_B);
    frames(3);
    EXPECT_TRUE(paused()) << "B is the Back key";
    button(SDL_CONTROLLER_BUTTON_B);
    frames(3);
    EXPECT_FALSE(paused()) << "and Back again resumes";

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 0;
    SDL_PushEvent(&gone);
    frames(3);
    EXPECT_TRUE(paused()) << "unplugged in a running level";
}

}  // namespace
}  // namespace bv::test
