/*
 * Works out afresh on each call which widgets can be pressed, and moves, presses or outlines one
 * of them. The remembered focus_ counts only while it is among those candidates, so a widget that
 * was covered or has gone is neither pressed nor ringed. The flag shown_ is separate from focus_:
 * hiding keeps the place, and the next move brings it back there.
 */
#include "frontends/desktop/input/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {

// Not owned: whoever registers a focus has to clear this before that object dies, as PadLayer's
// destructor does.
UiFocus* gCurrent = nullptr;

// A button must be running and interactable; a toggle only has to be running.
bool pressable(const GameObject& o) {
    if (const Button* b = o.getComponent<Button>(); b && b->running() && b->interactable)
        return true;
    const Toggle* t = o.getComponent<Toggle>();
    return t && t->running();
}

}  // namespace

UiFocus* UiFocus::current() {
    return gCurrent;
}
void UiFocus::setCurrent(UiFocus* focus) {
    gCurrent = focus;
}

// Without a scene there is nothing to navigate; in gameplay only a time scale of exactly 0 hands
// the keys to the focus.
bool UiFocus::navigating(const Engine& engine) {
    const Scene* scene = engine.scene();
    if (!scene) return false;
    return scene->name() != "gameplay" || engine.timeScale() == 0;
}

std::vector<CanvasWidget> UiFocus::candidates(const Engine& engine, Vec2 window) {
    std::vector<CanvasWidget> out;
    const Scene* scene = engine.scene();
    if (!scene) return out;
    const CanvasLayout layout(window);
    // The full list is kept for pickAt, so a widget that cannot be pressed itself still rules out
    // a button whose centre it covers.
    const std::vector<CanvasWidget> widgets = canvasWidgets(*scene, layout);
    for (const CanvasWidget& w : widgets)
        if (w.screen.w > 0 && w.screen.h > 0 && pressable(*w.object) &&
            pickAt(widgets, w.screen.center()) == w.object)
            out.push_back(w);
    // Reading order; widgets whose centres lie within 20 reference pixels share a row.
    const float row = 20 * layout.scale();
    std::stable_sort(out.begin(), out.end(), [row](const CanvasWidget& a, const CanvasWidget& b) {
        const Vec2 ca = a.screen.center(), cb = b.screen.center();
        if (std::abs(ca.y - cb.y) > row) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

// Returns the remembered object only if it is in the given list, so callers get either a widget
// that can be pressed now or null.
GameObject* UiFocus::focused(const std::vector<CanvasWidget>& widgets) const {
    GameObject* f = focus_.get();
    for (const CanvasWidget& w : widgets)
        if (w.object == f) return f;
    return nullptr;
}

void UiFocus::move(Engine& engine, Vec2 window, Move move) {
    const std::vector<CanvasWidget> widgets = candidates(engine, window);
    if (widgets.empty()) return;
    GameObject* from = focused(widgets);
    GameObject* to = nullptr;
    if (!from || !shown_) {
        // The first move shows the focus where it was, or on the first widget.
        to = from ? from : widgets.front().object;
    } else {
        // The search needs no end check, because focused() took `from` out of this same list.
        size_t at = 0;
        while (widgets[at].object != from) ++at;
        const Vec2 c = widgets[at].screen.center();
        if (move == Move::Next) to = widgets[(at + 1) % widgets.size()].object;
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // from 0 of 3 widgets, (0 + 3 - 1) % 3 = 2, the last.
        if (move == Move::Previous) to = widgets[(at + widgets.size() - 1) % widgets.size()].object;
        if (!to) {
            // The nearest widget that way, sideways distance counting double.
            const Vec2 dir = move == Move::Up     ? Vec2{0, -1}
                             : move == Move::Down ? Vec2{0, 1}
                             : move == Move::Left ? Vec2{-1, 0}
                                                  : Vec2{1, 0};
            float best = std::numeric_limits<float>::max();
            for (const CanvasWidget& w : widgets) {
                const Vec2 d{w.screen.center().x - c.x, w.screen.center().y - c.y};
                const float along = d.x * dir.x + d.y * dir.y;
                if (w.object == from || along <= 0) continue;
                const float side = std::abs(d.x * dir.y - d.y * dir.x);
                // Going right, a widget 100 across and 30 down costs 100 + 2 * 30 = 160 and loses
                // to one 150 straight across; on a tie the earlier in reading order stays.
                if (along + 2 * side < best) best = along + 2 * side, to = w.object;
            }
            if (!to) to = from;  // nothing that way: stay
        }
    }
    shown_ = true;
    if (to != focus_.get()) {
        focus_ = to;
        std::printf("focus: %s\n", to->path().c_str());
        std::fflush(stdout);
    }
}

bool UiFocus::press(Engine& engine, Vec2 window) {
    if (!shown_) return false;
    GameObject* f = focused(candidates(engine, window));
    if (!f) return false;
    // A toggle is asked for the opposite of its present state; an object that also has a Button
    // gets a plain click instead.
    if (const Toggle* t = f->getComponent<Toggle>(); t && !f->getComponent<Button>())
        engine.queueUi(t->isOn ? Engine::UiEventType::ToggleOff : Engine::UiEventType::ToggleOn, f);
    else
        engine.queueUi(Engine::UiEventType::Click, f);
    return true;
}

std::optional<ScreenRect> UiFocus::ring(const Engine& engine, Vec2 window) const {
    if (!shown_ || !navigating(engine)) return std::nullopt;
    for (const CanvasWidget& w : candidates(engine, window))
        if (w.object == focus_.get()) return w.screen;
    return std::nullopt;
}

}  // namespace bv
