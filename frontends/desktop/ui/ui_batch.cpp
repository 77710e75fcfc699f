/*
 * Turns shapes into triangles held in two pending lists, opaque and see-through, and moves both
 * into one vertex buffer along with the runs that draw it. Every fill ends in triangle(), which
 * picks the list by alpha, while glyphs go straight to the see-through one. Since a pair's opaque
 * list is drawn first, an opaque triangle whose bounds meet a pending see-through shape closes the
 * pair and starts another. A frame is clear(), the shapes, then finish(); before that last call
 * the pending pair is missing from the vertices and runs.
 */
#include "frontends/desktop/ui/ui_batch.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

namespace bv {
namespace {
// Segments for a curve of `radius` pixels: smooth enough at any size, few when small.
int segmentsFor(float radius, float degrees) {
    // A full circle gets 12 to 96 segments and an arc its share of them: radius 50 gives 40, so a
    // 90 degree corner gets 10.
    const int full = std::clamp(static_cast<int>(radius * 0.8f), 12, 96);
    return std::max(2, static_cast<int>(std::ceil(full * degrees / 360.0f)));
}
// With y pointing down, 90 degrees is the point straight below the centre.
Vec2 onCircle(Vec2 c, float r, float degrees) {
    const float a = glm::radians(degrees);
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
constexpr Vec2 kSolid{-1, -1};

// Needs at least one vertex, as the first one seeds the bounds.
template <class V>
auto boundsOf(const V* v, int n) {
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
    }
    return std::array<float, 4>{x0, y0, x1, y1};
}
}  // namespace

void UiBatch::clear() {
    vertices_.clear();
    runs_.clear();
    opaque_.clear();
    blended_.clear();
    blendedBoxes_.clear();
}

void UiBatch::flush() {
    auto append = [&](std::vector<UiVertex>& from, bool blended) {
        if (from.empty()) return;
        // See-through fills and glyphs in order, a run for each stretch of one kind (triangles
        // of a fill or a glyph's two come whole).
        const int first = static_cast<int>(vertices_.size());
        // The first vertex of each triangle speaks for all three. Two see-through fills followed
        // by one glyph, appended at vertex 30, give a run of 6 from 30 and a textured run of 6
        // from 36.
        for (size_t i = 0; i < from.size(); i += 3) {
            const bool textured = blended && from[i].u >= 0;
            if (runs_.empty() || runs_.back().first < first || runs_.back().textured != textured ||
                runs_.back().blended != blended)
                runs_.push_back({first + static_cast<int>(i), 0, blended, textured});
            runs_.back().count += 3;
        }
        vertices_.insert(vertices_.end(), from.begin(), from.end());
        from.clear();
    };
    // Opaque goes first: a see-through shape laid over an opaque one must find it already drawn to
    // blend with it.
    append(opaque_, false);
    append(blended_, true);
    blendedBoxes_.clear();
}

void UiBatch::finish() { flush(); }

void UiBatch::opaqueTriangle(const UiVertex (&v)[3]) {
    // It may go ahead of the pending see-through shapes only if it covers none of them.
    const auto b = boundsOf(v, 3);
    const Box box{b[0], b[1], b[2], b[3]};
    for (const Box& o : blendedBoxes_)
        if (box.meets(o)) {
            // flush() empties the list this loop walks, so the loop has to end here. The triangle
            // then opens the next pair and is drawn after all that came before it.
            flush();
            break;
        }
    opaque_.insert(opaque_.end(), std::begin(v), std::end(v));
}

void UiBatch::blendedVertices(const UiVertex* v, int n) {
    const auto b = boundsOf(v, n);
    const Box box{b[0], b[1], b[2], b[3]};
    // Neighbouring glyphs and pieces of one shape share a box, so the list stays short.
    if (!blendedBoxes_.empty() && blendedBoxes_.back().meets(box)) {
        // The joined box may cover ground that neither shape touches. That can only cause a flush
        // that was not needed, not a wrong drawing order.
        Box& last = blendedBoxes_.back();
        last = {std::min(last.x0, box.x0), std::min(last.y0, box.y0), std::max(last.x1, box.x1),
                std::max(last.y1, box.y1)};
    } else {
        blendedBoxes_.push_back(box);
    }
    blended_.insert(blended_.end(), v, v + n);
}

void UiBatch::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    // An invisible triangle is dropped early, since its box could force flushes for nothing.
    if (color.a <= 0) return;
    const UiVertex v[3] = {{a.x, a.y, kSolid.x, kSolid.y, color.r, color.g, color.b, color.a},
                           {b.x, b.y, kSolid.x, kSolid.y, color.r, color.g, color.b, color.a},
                           {c.x, c.y, kSolid.x, kSolid.y, color.r, color.g, color.b, color.a}};
    if (color.a >= 1)
        opaqueTriangle(v);
    else
        blendedVertices(v, 3);
}

void UiBatch::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void UiBatch::rect(float x, float y, float w, float h, Color color) {
    if (w <= 0 || h <= 0) return;
    quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

// Three rectangles and four corner fans that meet without overlapping, so a see-through colour
// blends evenly. The radius is held to half the shorter side: 100 x 20 with radius 15 uses 10, and
// the side strips, now of no height, are dropped by rect().
void UiBatch::roundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0 || h <= 0) return;
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (r < 1) return rect(x, y, w, h, color);
    rect(x + r, y, w - 2 * r, h, color);
    rect(x, y + r, r, h - 2 * r, color);
    rect(x + w - r, y + r, r, h - 2 * r, color);
    // Listed to match the angles: quarter i starts at 90 * i degrees, which with y down runs
    // bottom right, bottom left, top left, top right.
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

// An inner radius of 0 gives a filled sector: the inner corners fall together and one triangle of
// each quad has no area.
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
    // The normal scaled to half the width: from (0, 0) to (10, 0) with width 4 it is (0, 2). The
    // ends are cut square at a and b.
    const Vec2 n = Vec2{-d.y, d.x} / len * (width / 2);
    quad(a + n, b + n, b - n, a - n, color);
}

void UiBatch::polygon(const std::vector<Vec2>& points, Color color) {
    for (size_t i = 2; i < points.size(); ++i) triangle(points[0], points[i - 1], points[i], color);
}

void UiBatch::glyph(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, Color color) {
    if (color.a <= 0 || w <= 0 || h <= 0) return;
    auto vertex = [&](float px, float py, float u, float v) {
        return UiVertex{px, py, u, v, color.r, color.g, color.b, color.a};
    };
    const UiVertex quad[6] = {vertex(x, y, uv0.x, uv0.y),         vertex(x + w, y, uv1.x, uv0.y),
                              vertex(x + w, y + h, uv1.x, uv1.y), vertex(x, y, uv0.x, uv0.y),
                              vertex(x + w, y + h, uv1.x, uv1.y), vertex(x, y + h, uv0.x, uv1.y)};
    // Glyphs are blended even in a fully opaque colour, because their coverage is partial along
    // the edges.
    blendedVertices(quad, 6);
}

}  // namespace bv
