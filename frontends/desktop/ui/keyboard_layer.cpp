// The keyboard and the window's focus as the engine's input: keys by the names the game and the
// console use ("Up", "W", "Space", "Escape", "Backspace", "U"), whose bindings make the driving
// axes, the pickup press and the Back key; on losing the focus every held key is let go and the
// frame after reports it (a running level pauses).
#include <SDL.h>

#include <string>

#include "engine/core/engine.h"
#include "frontends/desktop/desktop_layer.h"

namespace bv {
namespace {

// The engine's name of a key: arrows and a few specials by word, letters and digits upper case;
// empty for keys the game has no use for.
std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_AC_BACK: return "Escape";  // a phone's Back key where SDL reports one
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_RETURN: return "Return";
        default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    return {};
}

class KeyboardLayer final : public DesktopLayer {
public:
    bool handleEvent(const SDL_Event& e, Engine& engine) override {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            const std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return false;
            if (e.type == SDL_KEYUP)
                engine.input().release(name);
            else if (!e.key.repeat)
                engine.input().press(name);
            return true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            engine.input().loseFocus();
        return false;
    }
};

// Just below the UI: the UI and the overlays (the in-window console types) see keys first.
const DesktopLayerRegistration kKeyboard{LayerOrder::Ui - 1, "keyboard", [](DesktopFrontEnd&) {
                                             return std::make_unique<KeyboardLayer>();
                                         }};

}  // namespace
}  // namespace bv
