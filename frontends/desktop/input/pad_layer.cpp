// The gamepad and the keyboard's focus keys. A game controller (SDL's game-controller layer,
// plugged in before or during play) drives through the engine's actions: the left stick steers,
// the right trigger accelerates, the left trigger brakes and then reverses; A presses the focused
// button or else the pickup button, B is the Back key, the d-pad moves the focus. Tab, the arrows
// and Enter move and press the same focus on menus and dialogs. Whichever device was used last
// drives: the pad's axes count only until a key is pressed, and again once the pad moves. A
// controller unplugged in a running level opens the pause dialog, as losing the window's focus
// does.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/input/ui_focus.h"

namespace bv {
namespace {

// Stick and trigger travel below this share counts as rest (worn sticks never quite centre).
constexpr float kDeadZone = 0.15f;

float travel(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::abs(v) < kDeadZone) return 0;
    return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}

class PadLayer final : public DesktopLayer {
  public:
    explicit PadLayer(DesktopFrontEnd& frontEnd) : frontEnd_(frontEnd) {
        // Without the subsystem the game plays on keyboard and pointer alone.
        ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        UiFocus::setCurrent(&focus_);
    }
    ~PadLayer() override {
        UiFocus::setCurrent(nullptr);
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    PadLayer(const PadLayer&) = delete;
    PadLayer& operator=(const PadLayer&) = delete;

    bool handleEvent(const SDL_Event& e, Engine& engine) override {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                return true;
            case SDL_CONTROLLERDEVICEREMOVED:
                unplugged(e.cdevice.which, engine);
                return true;
            case SDL_CONTROLLERAXISMOTION:
                axis(e.caxis.axis, travel(e.caxis.value));
                return true;
            case SDL_CONTROLLERBUTTONDOWN:
                button(e.cbutton.button, engine);
                return true;
            case SDL_CONTROLLERBUTTONUP:
                return true;
            case SDL_KEYDOWN:
                return key(e.key, engine);
            case SDL_MOUSEBUTTONDOWN:
            case SDL_FINGERDOWN:
                focus_.hide();
                return false;
            default:
                return false;
        }
    }

    // The pad's axes for the coming frame, while it is the device in use.
    void beforeFrame(Engine& engine) override {
        Input& input = engine.input();
        input.setAxis(Action::Steer, padDrives_ ? steer_ : 0);
        input.setAxis(Action::Throttle, padDrives_ ? throttle_ : 0);
        input.setAxis(Action::Brake, padDrives_ ? brake_ : 0);
    }

  private:
    Vec2 window() const {
        return {static_cast<float>(frontEnd_.drawableWidth()),
                static_cast<float>(frontEnd_.drawableHeight())};
    }

    void axis(Uint8 which, float v) {
        if (which == SDL_CONTROLLER_AXIS_LEFTX) steer_ = v;
        if (which == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) throttle_ = std::max(v, 0.0f);
        if (which == SDL_CONTROLLER_AXIS_TRIGGERLEFT) brake_ = std::max(v, 0.0f);
        if (v != 0) padDrives_ = true;  // an idle pad never takes over
    }

    void button(Uint8 which, Engine& engine) {
        padDrives_ = true;
        switch (which) {
            case SDL_CONTROLLER_BUTTON_A:
                if (!(UiFocus::navigating(engine) && focus_.press(engine, window())))
                    engine.input().pressAction(Action::Pickup);
                break;
            case SDL_CONTROLLER_BUTTON_B:
                engine.input().pressAction(Action::Back);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                navigate(engine, UiFocus::Move::Up);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                navigate(engine, UiFocus::Move::Down);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                navigate(engine, UiFocus::Move::Left);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                navigate(engine, UiFocus::Move::Right);
                break;
            default:
                break;
        }
    }

    void navigate(Engine& engine, UiFocus::Move move) {
        if (UiFocus::navigating(engine)) focus_.move(engine, window(), move);
    }

    // Tab, the arrows and Enter on menus and dialogs; everything else goes on to the keyboard.
    bool key(const SDL_KeyboardEvent& k, Engine& engine) {
        padDrives_ = false;
        if (!UiFocus::navigating(engine)) return false;
        const bool back = (k.keysym.mod & KMOD_SHIFT) != 0;
        switch (k.keysym.sym) {
            case SDLK_TAB:
                focus_.move(engine, window(), back ? UiFocus::Move::Previous : UiFocus::Move::Next);
                return true;
            case SDLK_UP:
                focus_.move(engine, window(), UiFocus::Move::Up);
                return true;
            case SDLK_DOWN:
                focus_.move(engine, window(), UiFocus::Move::Down);
                return true;
            case SDLK_LEFT:
                focus_.move(engine, window(), UiFocus::Move::Left);
                return true;
            case SDLK_RIGHT:
                focus_.move(engine, window(), UiFocus::Move::Right);
                return true;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return !k.repeat && focus_.press(engine, window());
            default:
                return false;
        }
    }

    void unplugged(SDL_JoystickID id, Engine& engine) {
        if (auto it = pads_.find(id); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        steer_ = throttle_ = brake_ = 0;
        std::printf("gamepad: unplugged\n");
        std::fflush(stdout);
        // A running level pauses, as when the window loses the focus (the pause dialog reads it).
        const Scene* scene = engine.scene();
        if (scene && scene->name() == "gameplay" && engine.timeScale() > 0)
            engine.input().loseFocus();
    }

    DesktopFrontEnd& frontEnd_;
    bool ready_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    float steer_ = 0, throttle_ = 0, brake_ = 0;
    bool padDrives_ = false;
    UiFocus focus_;
};

// Above the UI and the keyboard, so that the focus keys are taken before they drive; below the
// overlays, so that the in-window console types.
const DesktopLayerRegistration kPad{
    LayerOrder::Ui + 50, "gamepad and focus",
    [](DesktopFrontEnd& fe) { return std::make_unique<PadLayer>(fe); }};

}  // namespace
}  // namespace bv
