/*
 * Draws named icons as plain geometry, without images. Each icon function lays out its shapes in a
 * unit space, and the Pen it receives turns, scales and moves their points to window pixels before
 * handing them to the batch. drawIcon() finds the function in a fixed table and builds the Pen
 * from the target rectangle, angle and colour. Shapes are added back to front, so darker details
 * such as ribs and grooves must come after the body they sit on.
 */
#include "frontends/desktop/ui/ui_icons.h"

#include <cmath>
#include <functional>
#include <vector>

#include "frontends/desktop/ui/ui_batch.h"

namespace bv {
namespace {

// Icon space: a square from -1 to 1 each way, y down, mapped onto the rectangle's largest
// centred square and turned about its centre.
struct Pen {
    // Borrowed for the length of one drawIcon() call, like the Pen itself.
    UiBatch& batch;
    Vec2 centre;
    // Window pixels per icon unit; lengths such as radii and line widths are multiplied by it as
    // well.
    float half;
    float cosA, sinA;
    Color color;

    // Turns about the origin first, then scales and shifts. At 90 degrees (1, 0) becomes (0, 1),
    // below the centre, so positive angles turn clockwise on the screen.
    Vec2 at(Vec2 u) const {
        const Vec2 r{u.x * cosA - u.y * sinA, u.x * sinA + u.y * cosA};
        return centre + r * half;
    }
    // The points must go round a convex outline in order, as the batch fans them out from the
    // first one.
    void poly(std::initializer_list<Vec2> pts, Color c) const {
        std::vector<Vec2> out;
        for (Vec2 p : pts) out.push_back(at(p));
        batch.polygon(out, c);
    }
    void poly(std::initializer_list<Vec2> pts) const { poly(pts, color); }
    // Built from four mapped corners rather than the batch's rect(), which could not turn with the
    // icon.
    void box(float x0, float y0, float x1, float y1, Color c) const {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c);
    }
    void box(float x0, float y0, float x1, float y1) const { box(x0, y0, x1, y1, color); }
    void disc(Vec2 c, float r) const { batch.circle(at(c), r * half, color); }
    void ring(Vec2 c, float inner, float outer, float from = 0, float to = 360) const {
        batch.ring(at(c), inner * half, outer * half, color, from, to);
    }
    void line(Vec2 a, Vec2 b, float width) const { batch.line(at(a), at(b), width * half, color); }
};

// Alpha is left alone, so a detail is as see-through as the colour it came from.
Color darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

void arrow(const Pen& p, float dir) {  // dir 1 points right, -1 left
    p.poly({{-0.1f * dir, -0.8f}, {0.8f * dir, 0}, {-0.1f * dir, 0.8f}});
    p.box(-0.8f, -0.3f, 0, 0.3f);
    if (dir < 0) p.box(0, -0.3f, 0.8f, 0.3f);
}

void pedal(const Pen& p, bool brake) {
    // A tall pad with grip ribs; the brake pad is wider.
    const float w = brake ? 0.75f : 0.55f;
    // The pad's half height of 0.95 and the brake's half width of 0.75 are what drawIcon() divides
    // by, doubled, as 1.9 and 1.5. Change them together, or the pad no longer fits its rectangle.
    p.poly({{-w, -0.95f}, {w, -0.95f}, {w, 0.95f}, {-w, 0.95f}});
    const Color rib = darker(p.color, 0.55f);
    // Five ribs at y = -0.7, -0.35, 0, 0.35 and 0.7, each stopping 0.15 short of the pad's sides.
    for (int i = 0; i < 5; ++i) {
        const float y = -0.7f + 0.35f * static_cast<float>(i);
        p.box(-w + 0.15f, y - 0.06f, w - 0.15f, y + 0.06f, rib);
    }
}

void wheel(const Pen& p) {
    p.ring({0, 0}, 0.78f, 0.98f);
    p.disc({0, 0}, 0.22f);
    // The spokes end at 0.8, just beyond the rim's inner edge at 0.78, so no gap shows between
    // them.
    p.line({-0.8f, 0}, {0.8f, 0}, 0.16f);
    p.line({0, 0}, {0, 0.8f}, 0.16f);
    p.box(-0.08f, -0.98f, 0.08f, -0.74f, darker(p.color, 0.5f));  // the top mark shows the turn
}

void lock(const Pen& p) {
    // With y down, 180 to 360 degrees is the upper half. The two boxes below continue the band, at
    // the same 0.32 to 0.5 from the middle, down to the body at 0.05.
    p.ring({0, -0.2f}, 0.32f, 0.5f, 180, 360);
    p.box(-0.5f, -0.2f, -0.32f, 0.05f);
    p.box(0.32f, -0.2f, 0.5f, 0.05f);
    p.box(-0.7f, 0.05f, 0.7f, 0.9f);
    const Color hole = darker(p.color, 0.35f);
    // Goes to the batch directly because disc() draws in the pen's own colour.
    p.batch.circle(p.at({0, 0.35f}), 0.12f * p.half, hole);
    p.box(-0.05f, 0.38f, 0.05f, 0.68f, hole);
}

void gear(const Pen& p) {
    p.ring({0, 0}, 0.32f, 0.7f);
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * static_cast<float>(i));
        // d points outwards and n across it. Each tooth starts at 0.6, inside the band that ends
        // at 0.7, and narrows from 0.34 to 0.26 wide at its tip.
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        p.poly({d * 0.6f + n * 0.17f, d * 0.95f + n * 0.13f, d * 0.95f - n * 0.13f, d * 0.6f - n * 0.17f});
    }
}

void star(const Pen& p) {
    // Star-shaped about its centre: a fan from there through the ten outline points.
    std::vector<Vec2> pts;
    // Even points are tips and odd ones notches, starting from the top. The shift of 0.08 evens
    // out the height: the top tip lies at -0.87 and the two feet at about 0.85.
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? 0.95f : 0.42f;
        pts.push_back(p.at({r * std::cos(a), r * std::sin(a) + 0.08f}));
    }
    const Vec2 c = p.at({0, 0.08f});
    // The modulo joins the last point to the first. A fan from an outline point, as polygon()
    // makes, would spill over the notches.
    for (size_t i = 0; i < pts.size(); ++i) p.batch.triangle(c, pts[i], pts[(i + 1) % pts.size()], p.color);
}

void bin(const Pen& p) {
    // A wheelie bin: lid, body narrowing to the foot, a wheel.
    p.box(-0.72f, -0.85f, 0.72f, -0.65f);
    p.box(-0.2f, -0.98f, 0.2f, -0.85f);
    p.poly({{-0.62f, -0.55f}, {0.62f, -0.55f}, {0.5f, 0.8f}, {-0.5f, 0.8f}});
    const Color groove = darker(p.color, 0.55f);
    for (float x : {-0.25f, 0.0f, 0.25f}) p.box(x - 0.04f, -0.4f, x + 0.04f, 0.6f, groove);
    p.batch.circle(p.at({0.45f, 0.82f}), 0.16f * p.half, groove);
}

using IconFn = std::function<void(const Pen&)>;
struct Icon {
    std::string_view name;
    IconFn draw;
};
// Searched from the top by exact name. A name that begins with "pedal" also gets the tall fit in
// drawIcon().
const Icon kIcons[] = {
    {"arrow-left", [](const Pen& p) { arrow(p, -1); }},
    {"arrow-right", [](const Pen& p) { arrow(p, 1); }},
    {"pedal-throttle", [](const Pen& p) { pedal(p, false); }},
    {"pedal-brake", [](const Pen& p) { pedal(p, true); }},
    {"wheel", wheel},
    {"lock", lock},
    {"gear", gear},
    {"star", star},
    {"bin", bin},
    {"pause", [](const Pen& p) { p.box(-0.6f, -0.75f, -0.15f, 0.75f); p.box(0.15f, -0.75f, 0.6f, 0.75f); }},
    {"play", [](const Pen& p) { p.poly({{-0.55f, -0.8f}, {0.8f, 0}, {-0.55f, 0.8f}}); }},
    {"close", [](const Pen& p) { p.line({-0.7f, -0.7f}, {0.7f, 0.7f}, 0.25f); p.line({0.7f, -0.7f}, {-0.7f, 0.7f}, 0.25f); }},
    {"check", [](const Pen& p) { p.line({-0.75f, 0}, {-0.2f, 0.55f}, 0.25f); p.line({-0.28f, 0.55f}, {0.8f, -0.6f}, 0.25f); }},
    {"share", [](const Pen& p) {
         p.disc({0.55f, -0.6f}, 0.28f); p.disc({0.55f, 0.6f}, 0.28f); p.disc({-0.55f, 0}, 0.28f);
         p.line({-0.55f, 0}, {0.55f, -0.6f}, 0.12f); p.line({-0.55f, 0}, {0.55f, 0.6f}, 0.12f); }},
    {"light", [](const Pen& p) {  // a headlamp with beams
         // The inner radius of 0 fills the arc, and 90 to 270 degrees is its left half: the round
         // back of the lamp, which the box then closes with a flat front.
         p.ring({-0.2f, 0}, 0, 0.55f, 90, 270); p.box(-0.2f, -0.55f, 0.05f, 0.55f);
         for (float y : {-0.45f, 0.0f, 0.45f}) p.line({0.25f, y}, {0.9f, y}, 0.14f); }},
    {"indicator-left", [](const Pen& p) { p.poly({{-0.9f, 0}, {-0.1f, -0.8f}, {-0.1f, 0.8f}}); p.box(-0.1f, -0.35f, 0.8f, 0.35f); }},
    {"indicator-right", [](const Pen& p) { p.poly({{0.9f, 0}, {0.1f, -0.8f}, {0.1f, 0.8f}}); p.box(-0.8f, -0.35f, 0.1f, 0.35f); }},
    {"sound", [](const Pen& p) {
         p.box(-0.85f, -0.3f, -0.45f, 0.3f); p.poly({{-0.45f, -0.3f}, {0.05f, -0.75f}, {0.05f, 0.75f}, {-0.45f, 0.3f}});
         p.ring({0.05f, 0}, 0.35f, 0.48f, -50, 50); p.ring({0.05f, 0}, 0.62f, 0.75f, -50, 50); }},
};

}  // namespace

// An unknown name adds nothing to the batch and returns false.
bool drawIcon(UiBatch& batch, std::string_view name, const ScreenRect& r, float degrees, Color color) {
    for (const Icon& icon : kIcons) {
        if (icon.name != name) continue;
        const float a = glm::radians(degrees);
        // In a rectangle of 60 x 100 a pedal gets min(60 / 1.5, 100 / 1.9) = 40 pixels per unit,
        // so the brake pad is 60 wide and 76 tall; any other icon gets 30.
        const bool tall = name.starts_with("pedal");
        // Pedals fill their tall rectangle; every other icon keeps square.
        const float half = tall ? std::min(r.w / 1.5f, r.h / 1.9f) : std::min(r.w, r.h) / 2;
        icon.draw(Pen{batch, r.center(), half, std::cos(a), std::sin(a), color});
        return true;
    }
    return false;
}

}  // namespace bv
