/*
 * Builds the vertices, normals and triangle indices of the basic shapes and of the terrain on the
 * CPU. Every shape goes through a Builder, which collects vertices, winds the triangles by their
 * normals and measures the radius at the end. The round shapes are rings swept around the Y axis,
 * and a sphere and a capsule share one profile. Shapes are centred on their origin, while the
 * terrain starts at its own corner.
 */
#include "frontends/desktop/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_snapshot.h"
#include "frontends/desktop/render/ground_cover.h"

namespace bv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
  public:
    explicit Builder(int sides = kRoundSides) : sides_(sides) {}
    // The returned index is how triangles name the vertex. The normal may have any length but
    // zero.
    std::uint32_t vertex(Vec3 p, Vec3 n) {
        data_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<std::uint32_t>(data_.vertices.size() - 1);
    }
    // A triangle wound to face the way its vertices' normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = data_.vertices[a];
        const auto& vb = data_.vertices[b];
        const auto& vc = data_.vertices[c];
        const Vec3 out = va.normal + vb.normal + vc.normal;
        // The cross product is the side the current winding faces. If it points against the summed
        // normals, swapping two corners turns it round, so callers need not care about winding.
        if (glm::dot(glm::cross(vb.position - va.position, vc.position - va.position), out) < 0)
            std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }
    // The corners must follow one another around the edge, since the quad is split along a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat disc at height y facing `up` (+1 or -1), of radii rx, rz.
    void disc(float y, float up, float rx, float rz) {
        const Vec3 n{0, up, 0};
        const auto centre = vertex({0, y, 0}, n);
        std::uint32_t first = 0, previous = 0;
        // Runs one step past the full circle, so the last rim vertex lies on the first and closes
        // the disc. The first step has no previous vertex and makes no triangle.
        for (int s = 0; s <= sides_; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides_);
            const auto v = vertex({std::sin(a) * rx, y, std::cos(a) * rz}, n);
            if (s == 0) first = v;
            else triangle(centre, previous, v);
            previous = v;
        }
        (void)first;
    }
    // Rings of (radius factor, y, normal's radial part, normal's y part) joined by quads; the
    // radial parts scale by rx, rz.
    void rings(const std::vector<glm::vec4>& profile, float rx, float rz) {
        // Indices count from here, as the builder may already hold other vertices.
        const auto start = static_cast<std::uint32_t>(data_.vertices.size());
        for (const auto& p : profile)
            for (int s = 0; s <= sides_; ++s) {
                const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides_);
                const float sx = std::sin(a), cz = std::cos(a);
                // The normal of an ellipse scaled by (rx, rz) divides by the scale.
                vertex({sx * p.x * rx, p.y, cz * p.x * rz},
                       {sx * p.z / std::max(rx, 1e-6f), p.w, cz * p.z / std::max(rz, 1e-6f)});
            }
        const auto row = static_cast<std::uint32_t>(sides_ + 1);
        for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides_); ++s) {
                // A row has sides_ + 1 vertices, the last repeating the first's place, so s + 1
                // needs no wrapping. With 8 sides a row is 9: from start 0, r = 1 and s = 2 give
                // corners 11, 12, 21 and 20.
                const std::uint32_t a = start + r * row + s;
                quad(a, a + 1, a + row + 1, a + row);
            }
    }
    MeshData finish() {
        // Measured from the local origin, not from the middle of the mesh. The data is then moved
        // out, so the builder is spent after this.
        for (const auto& v : data_.vertices)
            data_.radius = std::max(data_.radius, glm::length(v.position));
        return std::move(data_);
    }

  private:
    int sides_;
    MeshData data_;
};

// A sphere's rings from pole to pole for `sides` around: even, so that a capsule has an equator.
int ringsFor(int sides) { return (sides * 3 / 5 + 1) / 2 * 2; }

// Six faces of four vertices; corners are not shared between faces, so that each face keeps its
// own flat normal.
MeshData box(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product would be zero;
        // the top and bottom faces therefore take X instead of Y.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = glm::cross(n, u);
        // The sum has 1 or -1 on each axis, which the half size then scales. For size (2, 4, 6)
        // the top face's corner(-1, -1) is (-1, 1, 1) times (1, 2, 3), that is (-1, 2, 3).
        auto corner = [&](float su, float sv) { return b.vertex((n + su * u + sv * v) * h, n); };
        const auto a = corner(-1, -1), c = corner(1, -1), d = corner(1, 1), e = corner(-1, 1);
        b.quad(a, c, d, e);
    }
    return b.finish();
}

MeshData cylinder(Vec3 size, int sides) {
    Builder b(sides);
    const float rx = size.x / 2, rz = size.z / 2, h = size.y / 2;
    // The side and the two discs have separate vertices at the rim, so the edge stays sharp.
    b.rings({{1, -h, 1, 0}, {1, h, 1, 0}}, rx, rz);
    b.disc(h, 1, rx, rz);
    b.disc(-h, -1, rx, rz);
    return b.finish();
}

// Latitude rings from the bottom pole to the top; a capsule's straight part lies between its two
// halves.
std::vector<glm::vec4> sphereProfile(int rings, float radiusY, float straight) {
    std::vector<glm::vec4> p;
    for (int r = 0; r <= rings; ++r) {
        // Even steps from -90 to 90 degrees: 4 rings give -90, -45, 0, 45 and 90.
        const float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float c = std::cos(lat), s = std::sin(lat);
        const float offset = r * 2 < rings ? -straight / 2 : straight / 2;
        // Found only when rings is even, which ringsFor sees to: 16 sides give 48 / 5 = 9, then 10
        // / 2 * 2 = 10 rings.
        if (straight > 0 && r * 2 == rings) {  // the equator twice: the ends of the straight part
            p.push_back({c, -straight / 2, c, 0});
            p.push_back({c, straight / 2, c, 0});
            continue;
        }
        p.push_back({c, s * radiusY + offset, c, s});
    }
    return p;
}

MeshData sphere(Vec3 size, int sides) {
    Builder b(sides);
    b.rings(sphereProfile(ringsFor(sides), size.y / 2, 0), size.x / 2, size.z / 2);
    return b.finish();
}

MeshData capsule(Vec3 size, int sides) {
    Builder b(sides);
    const float r = std::min(size.x, size.z) / 2;
    // What the two round ends leave of the height. Size (1, 2, 1) has r = 0.5 and a straight part
    // of 1, so the equators lie at y = -0.5 and 0.5 and the poles at -1 and 1. A height under 2r
    // leaves no straight part.
    const float straight = std::max(0.0f, size.y - 2 * r);
    b.rings(sphereProfile(ringsFor(sides), r, straight), size.x / 2, size.z / 2);
    return b.finish();
}

MeshData plane(Vec3 size) {
    Builder b;
    const float hx = size.x / 2, hz = size.z / 2;
    const Vec3 up{0, 1, 0};
    // Arguments may be evaluated in any order, so the vertices' numbers can vary, but each corner
    // still brings its own index to the right place.
    b.quad(b.vertex({-hx, 0, -hz}, up), b.vertex({hx, 0, -hz}, up), b.vertex({hx, 0, hz}, up),
           b.vertex({-hx, 0, hz}, up));
    return b.finish();
}

}  // namespace

MeshData buildShape(std::string_view shape, Vec3 size, int sides) {
    if (shape == "cylinder") return cylinder(size, sides);
    if (shape == "sphere") return sphere(size, sides);
    if (shape == "capsule") return capsule(size, sides);
    if (shape == "plane") return plane(size);
    // Any other name becomes a box too. Like the plane, it has no use for sides.
    return box(size);
}

MeshData buildTerrain(const RenderTerrain& t, const std::vector<GroundRect>& cover) {
    Builder b;
    auto height = [&](int i, int j) {
        // Clamped so that the normals at the border can ask for neighbours outside the grid; they
        // get the edge height again.
        i = std::clamp(i, 0, t.width - 1);
        j = std::clamp(j, 0, t.length - 1);
        return t.heights[static_cast<size_t>(j * t.width + i)];
    };
    for (int j = 0; j < t.length; ++j)
        for (int i = 0; i < t.width; ++i) {
            // The slope across two cells, scaled by their width: with spacing 2, heights 1 to the
            // left and 3 to the right give (-2, 4, 0), a rise of one in two leaning away from the
            // climb.
            const Vec3 n{height(i - 1, j) - height(i + 1, j), 2 * t.spacing,
                         height(i, j - 1) - height(i, j + 1)};
            // Every grid point gets a vertex, even under cells left out below, because id relies
            // on the row-by-row numbering.
            b.vertex({static_cast<float>(i) * t.spacing, height(i, j), static_cast<float>(j) * t.spacing}, n);
        }
    auto id = [&](int i, int j) { return static_cast<std::uint32_t>(j * t.width + i); };
    for (int j = 0; j + 1 < t.length; ++j)
        for (int i = 0; i + 1 < t.width; ++i) {
            // The cover is in world coordinates while the vertices are local, so the origin is
            // added for the test alone.
            const float x = t.origin.x + static_cast<float>(i) * t.spacing;
            const float z = t.origin.z + static_cast<float>(j) * t.spacing;
            // The cell's two triangles never rise above their highest corner, so cover at that
            // height hides the whole cell.
            const float highest = t.origin.y + std::max({height(i, j), height(i + 1, j),
                                                         height(i, j + 1), height(i + 1, j + 1)});
            if (!cover.empty() && coveredBy({x, z, x + t.spacing, z + t.spacing}, highest, cover))
                continue;
            b.triangle(id(i, j), id(i + 1, j), id(i, j + 1));
            b.triangle(id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
        }
    MeshData data = b.finish();
    return data;
}

}  // namespace bv
