#pragma once
// The UI's triangles for one frame, in window pixels, built on the CPU and drawn in two calls.
// Opaque solid shapes go to one list, drawn without blending or texture; everything else (see-
// through shapes and glyphs) to a second, drawn blended in canvas order. Each triangle carries
// its place in the drawing order as its depth, so the opaque list may be drawn first and the
// depth test still lets later shapes cover earlier ones exactly as if all were drawn in order.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct UiVertex {
    float x, y;   // window pixels, y down
    float z;      // clip-space depth: later in the drawing order is nearer
    float u, v;   // atlas coordinates; u < 0 for a solid fill
    float r, g, b, a;
};

class UiBatch {
public:
    void clear();
    // Opaque solid triangles, in any order; see-through ones and glyphs, in drawing order.
    const std::vector<UiVertex>& opaque() const { return opaque_; }
    const std::vector<UiVertex>& blended() const { return blended_; }
    bool empty() const { return opaque_.empty() && blended_.empty(); }

    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);  // corners in order round it
    void rect(float x, float y, float w, float h, Color color);
    // A rectangle with rounded corners of `radius` pixels.
    void roundedRect(float x, float y, float w, float h, float radius, Color color);
    void circle(Vec2 centre, float radius, Color color);
    // A band between two radii, from angle `from` to `to` (degrees, clockwise from +x).
    void ring(Vec2 centre, float inner, float outer, Color color, float from = 0, float to = 360);
    // A thick line.
    void line(Vec2 a, Vec2 b, float width, Color color);
    // A convex polygon (a fan from its first point).
    void polygon(const std::vector<Vec2>& points, Color color);
    // A textured quad: a glyph's patch of the atlas, its coverage tinted `color`.
    void glyph(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, Color color);

private:
    float nextDepth();
    std::vector<UiVertex> opaque_, blended_;
    int order_ = 0;
};

}  // namespace bv
