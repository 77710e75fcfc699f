#pragma once
// Pointers (the mouse, each touching finger) over the canvas. A pointer that goes down gives the
// topmost widget under it a pointer down and keeps that widget until it goes up, wherever it
// slides meanwhile (a hold button keeps its press while the finger wanders off it); on going up
// the widget gets its pointer up, and a click if the pointer is still over it. Several pointers
// hold several widgets at once: one finger on a pedal while another steers.
//
// Front ends call down/move/up between frames; the events reach the widgets in the next frame's
// input phase, through the same queue the console's autopilot and scripts use.
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"

namespace bv {

class Engine;
class GameObject;

class UiPointers {
public:
    explicit UiPointers(Engine& engine) : engine_(engine) {}
    // The window's size in pixels (1280 x 720 until a front end says otherwise).
    void setWindow(Vec2 size) { layout_ = CanvasLayout(size); }
    const CanvasLayout& layout() const { return layout_; }

    // Pointer `id` went down, moved or went up at a point of the window.
    void down(int id, Vec2 point);
    void move(int id, Vec2 point);
    void up(int id, Vec2 point);
    // Every held widget gets its pointer up, without a click (the window lost the focus).
    void releaseAll();
    // Forgets every pointer without events (the scene they pointed into has gone).
    void forget() { held_.clear(); }

    // A pointer holds the widget on `object` now.
    bool pressed(const GameObject& object) const;
    // Where the pointer that holds `object` is, in window pixels; none when no pointer holds it.
    std::optional<Vec2> pointerOn(const GameObject& object) const;

private:
    struct Held {
        int id;
        Ref<GameObject> target;
        Vec2 at;
    };
    Held* find(int id);
    Engine& engine_;
    CanvasLayout layout_;
    std::vector<Held> held_;
};

}  // namespace bv
