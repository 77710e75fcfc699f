#pragma once
// The UI's triangles for one frame, in window pixels, built on the CPU into one buffer and drawn
// in a few calls. Opaque solid shapes are drawn without blending; see-through shapes and glyphs
// blended; only glyphs read a texture. Each opaque triangle moves ahead of the see-through ones
// before it that it does not touch, so the frame falls into a few runs (opaque, then
// see-through fills and glyphs in order) that draw exactly what drawing every shape in order
// would.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct UiVertex {
    float x, y;   // window pixels, y down
    float u, v;   // atlas coordinates; u < 0 for a solid fill
    float r, g, b, a;
};

class UiBatch {
public:
    // One draw call: `count` vertices from `first`, blended or not.
    struct Run {
        int first = 0, count = 0;
        bool blended = false;
        bool textured = false;  // glyphs, which read the atlas; fills read no texel
    };

    void clear();
    // The frame's vertices and the runs that draw them, in order (finish() first).
    void finish();
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty() && opaque_.empty() && blended_.empty(); }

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
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    void opaqueTriangle(const UiVertex (&v)[3]);
    void blendedVertices(const UiVertex* v, int n);
    void flush();  // the pending run pair goes to the buffer

    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
    // The run pair being built: opaque triangles to draw first, then the see-through ones, with
    // the see-through ones' bounds.
    std::vector<UiVertex> opaque_, blended_;
    std::vector<Box> blendedBoxes_;
};

}  // namespace bv
