#pragma once
// The overlays over the game, drawn with Dear ImGui: the in-window console (the grave key), the
// frame stats (F3), full-screen ad cards, the banner strip, toasts and the focus ring of the
// keyboard and gamepad. Each part is its own small class; this layer owns the ImGui context and
// draws them in order, the topmost last.
#include <memory>
#include <vector>

#include <SDL_events.h>

#include "frontends/desktop/desktop_layer.h"

struct ImFont;

namespace bv {

class AdCards;
class ConsolePanel;
class DesktopFrontEnd;
class StatsPanel;
class Toasts;

class OverlayLayer final : public DesktopLayer {
  public:
    explicit OverlayLayer(DesktopFrontEnd& frontEnd);
    ~OverlayLayer() override;
    OverlayLayer(const OverlayLayer&) = delete;
    OverlayLayer& operator=(const OverlayLayer&) = delete;

    bool handleEvent(const SDL_Event& event, Engine& engine) override;
    void beforeFrame(Engine& engine) override;
    void draw(Engine& engine, const DrawTarget& target) override;

  private:
    // One ImGui frame over the window: `body` draws into it.
    template <class Body>
    void imguiFrame(Body&& body);
    void scaleFonts();
    void drawFocusRing(const Engine& engine);

    DesktopFrontEnd& frontEnd_;
    std::unique_ptr<ConsolePanel> console_;
    std::unique_ptr<StatsPanel> stats_;
    std::unique_ptr<AdCards> ads_;
    std::unique_ptr<Toasts> toasts_;
    std::vector<SDL_Scancode> keysDown_;  // since the last ImGui frame
    std::vector<SDL_Event> deferred_;     // key releases held for the next ImGui frame
};

}  // namespace bv
