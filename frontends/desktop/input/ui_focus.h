#pragma once
// The focus of the keyboard and the gamepad over the buttons and toggles of menus and dialogs, so
// that every screen can be played without a pointer. Tab (Shift+Tab back) walks them in reading
// order; the arrows and the d-pad move to the nearest one that way; Enter and the gamepad's A
// press the focused one. The focus shows (a ring the overlays draw) from the first move until
// the pointer is used, and never while the truck is being driven.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"

namespace bv {

class Engine;
class GameObject;

class UiFocus {
  public:
    enum class Move { Next, Previous, Up, Down, Left, Right };

    // Whether the focus may show now: a menu screen, or a frozen gameplay scene (a dialog, the
    // steering choice).
    static bool navigating(const Engine& engine);
    // The buttons and toggles that a press can reach now, topmost at their centre, in reading
    // order (rows top to bottom, then left to right), in window pixels of `window`.
    static std::vector<CanvasWidget> candidates(const Engine& engine, Vec2 window);

    // Moves the focus (showing it); says "focus: PATH" on stdout when it lands somewhere new.
    void move(Engine& engine, Vec2 window, Move move);
    // Presses the focused widget; false when none is focused and showing.
    bool press(Engine& engine, Vec2 window);
    void hide() { shown_ = false; }
    // The focused widget's rectangle while the focus shows, for the ring.
    std::optional<ScreenRect> ring(const Engine& engine, Vec2 window) const;

    // The focus of the running window, for the overlays to draw (null when there is none).
    static UiFocus* current();
    static void setCurrent(UiFocus* focus);

  private:
    GameObject* focused(const std::vector<CanvasWidget>& widgets) const;

    Ref<GameObject> focus_;
    bool shown_ = false;
};

}  // namespace bv
