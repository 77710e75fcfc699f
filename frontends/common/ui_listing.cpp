/*
 * Formats the laid-out canvas widgets as text, one line per object, with componentLine()
 * describing each component.
 */
#include "frontends/common/ui_listing.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "frontends/common/console_values.h"

namespace bv {
namespace {

std::string widgetsOf(const GameObject& o) {
    std::string out;
    // Disabled components and the layout rectangle are left out. Each entry brings its own leading
    // space, which together with the one in the listing's format makes the two-space gap after the
    // height.
    for (auto& c : o.components())
        if (c->enabled() && !dynamic_cast<const RectTransform*>(c.get())) out += " " + componentLine(*c);
    return out;
}

}  // namespace

std::string componentLine(const Component& c) {
    std::string line(c.className());
    if (auto* text = dynamic_cast<const Text*>(&c)) line += " " + inQuotes(text->text);
    if (auto* toggle = dynamic_cast<const Toggle*>(&c)) line += toggle->isOn ? " on" : " off";
    if (auto* image = dynamic_cast<const Image*>(&c); image && !image->sprite.empty())
        line += " " + inQuotes(image->sprite);
    if (auto* button = dynamic_cast<const Button*>(&c); button && !button->interactable)
        line += " (not interactable)";
    // Seen only by direct callers, as widgetsOf() skips disabled components.
    if (!c.enabled()) line += " (disabled)";
    return line;
}

std::string uiListing(const Scene& scene, const CanvasLayout& layout) {
    // Rounds to the nearest pixel with halves away from zero, so 319.5 prints as 320.
    auto px = [](float v) { return static_cast<long>(std::lround(v)); };
    std::string out = fmt::format("ui ({:.0f}x{:.0f} window, scale {}):\n", layout.window().x,
                                  layout.window().y, numberText(layout.scale()));
    for (const CanvasWidget& w : canvasWidgets(scene, layout))
        out += fmt::format("  {}  {} {} {} {} {}\n", w.object->path(), px(w.screen.x), px(w.screen.y),
                           px(w.screen.w), px(w.screen.h), widgetsOf(*w.object));
    return out;
}

}  // namespace bv
