#include "frontends/desktop/ui/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {
// Segments for a curve of `radius` pixels: smooth enough at any size, few when small.
int segmentsFor(float radius, float degrees) {
    const int full = std::clamp(static_cast<int>(radius * 0.8f), 12, 96);
    return std::max(2, static_cast<int>(std::ceil(full * degrees / 360.0f)));
}
Vec2 onCircle(Vec2 c, float r, float degrees) {
    const float a = glm::radians(degrees);
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
// Steps of the drawing order in window depth: far apart for a 24-bit depth buffer, room for a
// million triangles a frame (beyond that the last ones share the nearest depth).
constexpr int kMaxOrder = 1 << 20;
constexpr float kDepthStep = 1.0f / static_cast<float>(kMaxOrder + 1);
constexpr Vec2 kSolid{-1, -1};
}  // namespace

void UiBatch::clear() {
    opaque_.clear();
    blended_.clear();
    order_ = 0;
}

float UiBatch::nextDepth() {
    order_ = std::min(order_ + 1, kMaxOrder);
    const float window = 1.0f - static_cast<float>(order_) * kDepthStep;  // 0 near, 1 far
    return window * 2 - 1;
}

void UiBatch::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    if (color.a <= 0) return;
    auto& to = color.a >= 1 ? opaque_ : blended_;
    const float z = nextDepth();
    for (Vec2 p : {a, b, c}) to.push_back({p.x, p.y, z, kSolid.x, kSolid.y, color.r, color.g, color.b, color.a});
}

void UiBatch::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void UiBatch::rect(float x, float y, float w, float h, Color color) {
    if (w <= 0 || h <= 0) return;
    quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

void UiBatch::roundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0 || h <= 0) return;
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (r < 1) return rect(x, y, w, h, color);
    rect(x + r, y, w - 2 * r, h, color);
    rect(x, y + r, r, h - 2 * r, color);
    rect(x + w - r, y + r, r, h - 2 * r, color);
    const Vec2 corners[4] = {{x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}, {x + w - r, y + r}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = corners[i];
        const float from = 90.0f * static_cast<float>(i);
        const int n = segmentsFor(r, 90);
        for (int s = 0; s < n; ++s)
            triangle(c, onCircle(c, r, from + 90.0f * s / n), onCircle(c, r, from + 90.0f * (s + 1) / n), color);
    }
}

void UiBatch::circle(Vec2 centre, float radius, Color color) {
    const int n = segmentsFor(radius, 360);
    for (int s = 0; s < n; ++s)
        triangle(centre, onCircle(centre, radius, 360.0f * s / n), onCircle(centre, radius, 360.0f * (s + 1) / n), color);
}

void UiBatch::ring(Vec2 centre, float inner, float outer, Color color, float from, float to) {
    const int n = segmentsFor(outer, to - from);
    for (int s = 0; s < n; ++s) {
        const float a0 = from + (to - from) * s / n, a1 = from + (to - from) * (s + 1) / n;
        quad(onCircle(centre, inner, a0), onCircle(centre, outer, a0), onCircle(centre, outer, a1),
             onCircle(centre, inner, a1), color);
    }
}

void UiBatch::line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    if (len <= 0) return;
    const Vec2 n = Vec2{-d.y, d.x} / len * (width / 2);
    quad(a + n, b + n, b - n, a - n, color);
}

void UiBatch::polygon(const std::vector<Vec2>& points, Color color) {
    for (size_t i = 2; i < points.size(); ++i) triangle(points[0], points[i - 1], points[i], color);
}

void UiBatch::glyph(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, Color color) {
    if (color.a <= 0 || w <= 0 || h <= 0) return;
    const float z = nextDepth();
    auto vertex = [&](float px, float py, float u, float v) {
        blended_.push_back({px, py, z, u, v, color.r, color.g, color.b, color.a});
    };
    vertex(x, y, uv0.x, uv0.y);
    vertex(x + w, y, uv1.x, uv0.y);
    vertex(x + w, y + h, uv1.x, uv1.y);
    vertex(x, y, uv0.x, uv0.y);
    vertex(x + w, y + h, uv1.x, uv1.y);
    vertex(x, y + h, uv0.x, uv1.y);
}

}  // namespace bv
