// The desktop preferences in a person's session: at the window's opening the saved size,
// position, fullscreen and key bindings are applied; at its closing the window's size, position
// and fullscreen are written back when the person changed them (a bad file is never written
// over). Scripted, autoplay and screenshot runs keep the defaults, so that they repeat anywhere.
#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/desktop_prefs.h"

namespace bv {
namespace {

class DesktopPrefsLayer final : public DesktopLayer {
  public:
    explicit DesktopPrefsLayer(DesktopFrontEnd& frontEnd) : frontEnd_(frontEnd) {
        file_ = DesktopPrefs::defaultFile();
        if (!file_) return;
        prefs_ = DesktopPrefs::load(*file_, &good_);
        SDL_Window* window = frontEnd.window();
        // --window-size, when given, wins over the saved size.
        const DesktopOptions defaults;
        if (frontEnd.options().width == defaults.width &&
            frontEnd.options().height == defaults.height)
            SDL_SetWindowSize(window, prefs_.width, prefs_.height);
        if (prefs_.x && prefs_.y) SDL_SetWindowPosition(window, *prefs_.x, *prefs_.y);
        if (prefs_.fullscreen) frontEnd.toggleFullscreen();
    }

    ~DesktopPrefsLayer() override {
        if (!file_ || !good_ || !changed_) return;
        SDL_Window* window = frontEnd_.window();
        prefs_.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!prefs_.fullscreen) {
            SDL_GetWindowSize(window, &prefs_.width, &prefs_.height);
            if (moved_) {
                int x = 0, y = 0;
                SDL_GetWindowPosition(window, &x, &y);
                prefs_.x = x, prefs_.y = y;
            }
        }
        std::string error;
        if (!prefs_.save(*file_, error)) Log::error(error);
    }

    bool handleEvent(const SDL_Event& e, Engine&) override {
        if (e.type == SDL_WINDOWEVENT) {
            // F11 never reaches the layers, but its size change does.
            if (e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                changed_ = true;
            if (e.window.event == SDL_WINDOWEVENT_MOVED) changed_ = moved_ = true;
        }
        return false;
    }

    void beforeFrame(Engine& engine) override {
        // Once, on the first frame: the engine is not known before.
        if (bound_) return;
        bound_ = true;
        if (good_ && file_) engine.input().setBindings(prefs_.bindings);
    }

  private:
    DesktopFrontEnd& frontEnd_;
    std::optional<std::filesystem::path> file_;
    DesktopPrefs prefs_;
    bool good_ = true, changed_ = false, moved_ = false, bound_ = false;
};

const DesktopLayerRegistration kPrefs{LayerOrder::Overlay + 90, "desktop preferences",
                                      [](DesktopFrontEnd& fe) -> std::unique_ptr<DesktopLayer> {
                                          if (!fe.interactive()) return nullptr;
                                          return std::make_unique<DesktopPrefsLayer>(fe);
                                      }};

}  // namespace
}  // namespace bv
