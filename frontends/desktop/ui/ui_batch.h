#pragma once
// The UI's triangles for one frame, in window pixels, built on the CPU and drawn in one call:
// solid shapes sample the atlas's white texel, glyphs their own patch of it.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct UiVertex {
    float x, y;   // window pixels, y down
    float u, v;   // atlas coordinates
    float r, g, b, a;
};

class UiBatch {
public:
    // Where the atlas's white texel is, for solid fills.
    void setWhite(Vec2 uv) { white_ = uv; }
    void clear() { vertices_.clear(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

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
    // A textured quad: a glyph.
    void glyph(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1, Color color);

private:
    void vertex(Vec2 p, Vec2 uv, Color c) { vertices_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a}); }
    std::vector<UiVertex> vertices_;
    Vec2 white_{0, 0};
};

}  // namespace bv
