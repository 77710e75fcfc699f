/*
 * Places UI rectangles, authored on a fixed reference canvas, in a window of any size, and finds
 * which one a pointer hits. The object tree is flattened into a list sorted from back to front,
 * and picking walks that list from the end. Layout and picking share the same rectangles, so they
 * agree on where a widget is.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {

// Where an anchor sits, as a share of the width and the height (the stretch anchor has none).
Vec2 anchorPoint(Anchor a) {
    // Shares are measured from the top left, with y growing downwards.
    switch (a) {
        case Anchor::Top: return {0.5f, 0};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::TopLeft: return {0, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::BottomRight: return {1, 1};
        case Anchor::Center:
        case Anchor::Stretch: break;
    }
    return {0.5f, 0.5f};
}

// Adds a parent before its children. An object without an enabled RectTransform is left out, but
// its children are still visited.
void collect(GameObject& o, const CanvasLayout& layout, std::vector<CanvasWidget>& out) {
    if (!o.activeSelf()) return;  // nothing under an inactive object runs
    if (const auto* rect = o.getComponent<RectTransform>(); rect && rect->enabled())
        out.push_back(CanvasWidget{&o, rect, layout.place(*rect)});
    for (auto& child : o.children()) collect(*child, layout, out);
}

}  // namespace

// The floor of 1 keeps the scale above zero for an empty window. The smaller ratio wins: 2 across
// and 1.5 down gives 1.5.
CanvasLayout::CanvasLayout(Vec2 window)
    : window_(std::max(window.x, 1.0f), std::max(window.y, 1.0f)),
      scale_(std::min(window_.x / kReferenceCanvas.x, window_.y / kReferenceCanvas.y)) {}

ScreenRect CanvasLayout::place(const RectTransform& rect) const {
    const Vec3 objectScale = rect.gameObject() ? rect.gameObject()->lossyScale() : Vec3{1, 1, 1};
    const Vec2 size = rect.size * Vec2{objectScale.x, objectScale.y};
    // Scaling keeps the pivot where it was.
    const Vec2 pivotAt = rect.center + (rect.pivot - 0.5f) * rect.size;
    // On one axis, center 100, size 50 and pivot 0 put the pivot at 75; at scale 2 the center
    // moves to 125, and the left edge stays at 75.
    const Vec2 center = pivotAt - (rect.pivot - 0.5f) * size;

    Vec2 c, s;
    if (rect.anchor == Anchor::Stretch) {
        const Vec2 stretch = window_ / kReferenceCanvas;
        c = center * stretch;
        s = size * stretch;
    } else {
        const Vec2 a = anchorPoint(rect.anchor);
        // Distance from the anchor is scaled, not position: at scale 1.5, 40 units from the right
        // edge become 60 pixels.
        c = a * window_ + (center - a * kReferenceCanvas) * scale_;
        s = size * scale_;
    }
    return ScreenRect{c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

std::vector<CanvasWidget> canvasWidgets(const Scene& scene, const CanvasLayout& layout) {
    std::vector<CanvasWidget> out;
    for (auto& root : scene.roots()) collect(*root, layout, out);
    // Must be stable, so that equal orders keep tree order and children stay above their parents.
    std::stable_sort(out.begin(), out.end(), [](const CanvasWidget& a, const CanvasWidget& b) {
        return a.rect->order < b.rect->order;
    });
    return out;
}

bool takesPointer(const GameObject& object) {
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            // An image that is no raycast target does not settle the matter, as a later component
            // may still take the pointer.
            if (image->raycastTarget) return true;
        } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Toggle*>(c.get()) ||
                   dynamic_cast<const EventTrigger*>(c.get()) || c->classInfo().has(HookPointer)) {
            return true;
        }
    }
    return false;
}

GameObject* pickAt(const std::vector<CanvasWidget>& widgets, Vec2 point) {
    // Widgets that ignore the pointer let it through to those below.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->screen.contains(point) && takesPointer(*it->object)) return it->object;
    return nullptr;
}

GameObject* pickAt(const Scene& scene, const CanvasLayout& layout, Vec2 point) {
    return pickAt(canvasWidgets(scene, layout), point);
}

}  // namespace bv
