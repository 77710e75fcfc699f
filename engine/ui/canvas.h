#pragma once
// The screen canvas: where each running widget lies in a window of any size, the order widgets
// draw in, and which widget is under a point.
//
// Scenes are laid out on a 1280 x 720 reference screen. The window scales it by the smaller of
// its two ratios to the reference, so nothing is cut; a widget keeps its offset (scaled) from its
// anchor, so a corner widget stays in its corner of a wider or taller window, and a stretched
// backdrop covers the whole window.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

class GameObject;
class RectTransform;
class Scene;

inline constexpr Vec2 kReferenceCanvas{1280, 720};

// A rectangle in window pixels, x right and y down from the top-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

class CanvasLayout {
public:
    explicit CanvasLayout(Vec2 window = kReferenceCanvas);
    Vec2 window() const { return window_; }
    // Window pixels per reference pixel.
    float scale() const { return scale_; }
    // The widget's rectangle in the window: its object's scale applied about its pivot, then
    // placed by its anchor.
    ScreenRect place(const RectTransform& rect) const;

private:
    Vec2 window_;
    float scale_;
};

// A running widget as the canvas draws it.
struct CanvasWidget {
    GameObject* object;
    const RectTransform* rect;
    ScreenRect screen;
};

// Every running RectTransform of the scene in draw order: scene order, then by `order`, lowest
// first (so the last one is drawn on top).
std::vector<CanvasWidget> canvasWidgets(const Scene& scene, const CanvasLayout& layout);
// Whether the widget takes pointer presses: it has a button, a toggle, an event trigger, a
// component with pointer handlers, or an image that is a raycast target. Texts let presses
// through to what lies under them.
bool takesPointer(const GameObject& object);
// The topmost widget under `point` that takes pointer presses, or null.
GameObject* pickAt(const std::vector<CanvasWidget>& widgets, Vec2 point);
GameObject* pickAt(const Scene& scene, const CanvasLayout& layout, Vec2 point);

}  // namespace bv
