/*
 * Builds the prefab text of a TownPlan, and the list of meshes and materials it draws with, by
 * appending strings directly. townJson takes the plan's lists in a fixed order, turns each entry
 * into one piece of text through a small helper, and lets wrapped and group place the line breaks
 * and commas. Coordinates, sizes and heights pass through number, so equal plans give equal text.
 * Names and materials are inserted without escaping, so they must hold no quotes or backslashes.
 */
#include "tools/towngen/town_json.h"

#include <cmath>

#include <fmt/format.h>

namespace bv::town {
namespace {

std::string vec(Vec3 v) {
    return fmt::format("[{}, {}, {}]", number(v.x), number(v.y), number(v.z));
}

// `items` joined by ", ", broken into lines of `perLine` items indented by `indent`.
std::string wrapped(const std::vector<std::string>& items, size_t perLine,
                    const std::string& indent) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The first item also starts a new line, so the text begins below the opening bracket; an
        // empty list gives an empty string.
        if (i % perLine == 0) out += "\n" + indent;
        out += items[i];
        // The last item of a row takes a bare comma so that no line ends in a space, and the last
        // item of all takes none.
        if (i + 1 < items.size()) out += i % perLine == perLine - 1 ? "," : ", ";
    }
    return out;
}

// A group object holding one child per line.
std::string group(const std::string& name, const std::vector<std::string>& children) {
    std::string out = fmt::format("    {{\"name\": \"{}\", \"children\": [\n", name);
    for (size_t i = 0; i < children.size(); ++i)
        out += "      " + children[i] + (i + 1 < children.size() ? ",\n" : "\n");
    return out + "    ]}";
}

// A Surface is flat, so its Vec2 size becomes the X and Z scale while Y stays 1.
std::string surface(const Surface& s) {
    return fmt::format(
        "{{\"name\": \"{}\", \"position\": {}, \"scale\": [{}, 1, {}], \"components\": "
        "[{{\"class\": \"MeshRenderer\", \"mesh\": \"town_plane\", \"materials\": [\"{}\"]}}]}}",
        s.name, vec(s.center), number(s.size.x), number(s.size.y), s.material);
}

// A static box: the collider's unit size and the unit mesh both scale with the object. Its
// components come from the prefab of its material (scenes/prefabs/<material>_box.json), so the
// town's text stays small.
std::string box(const Box& b) {
    return fmt::format("{{\"prefab\": \"{}_box\", \"name\": \"{}\", \"position\": {}, \"scale\": {}}}",
                       b.material, b.name, vec(b.center), vec(b.size));
}

template <class T, class F>
std::vector<std::string> each(const std::vector<T>& items, F&& f) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(f(i));
    return out;
}

// The look of each material the town names.
struct Look {
    const char* name;
    float r, g, b;
};
// The names repeat the material strings set in town_plan.cpp; only the spelling ties them
// together, so rename both sides at once.
constexpr Look kLooks[] = {
    {"town_asphalt", 0.22f, 0.22f, 0.24f},     {"town_kerb", 0.62f, 0.62f, 0.6f},
    {"town_pavement", 0.52f, 0.5f, 0.47f},     {"town_grass", 0.27f, 0.5f, 0.22f},
    {"town_wall_brick", 0.6f, 0.32f, 0.22f},   {"town_wall_stone", 0.58f, 0.56f, 0.5f},
    {"town_wall_plaster", 0.86f, 0.8f, 0.68f}, {"town_wall_glass", 0.42f, 0.56f, 0.66f},
};

}  // namespace

std::string townAssetsJson() {
    std::string out =
        "\"meshes\": [{\"name\": \"town_box\", \"shape\": \"box\", \"size\": [1, 1, 1]}, "
        "{\"name\": \"town_plane\", \"shape\": \"plane\", \"size\": [1, 1, 1]}],\n\"materials\": [";
    bool first = true;
    for (const Look& l : kLooks) {
        out += fmt::format("{}{{\"name\": \"{}\", \"color\": [{}, {}, {}]}}", first ? "" : ", ",
                           l.name, number(l.r), number(l.g), number(l.b));
        first = false;
    }
    return out + "]";
}

std::string number(float v) {
    // Rounding first turns -0.004 into negative zero, printed as "-0.00"; the trimming below
    // leaves "-0", which the return turns into "0".
    std::string s = fmt::format("{:.2f}", std::round(v * 100) / 100);
    while (s.back() == '0') s.pop_back();
    // A finite value has two decimals here, so the zero trimming stops at the point at the latest:
    // "100.00" becomes "100." and then "100", not "1".
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string townJson(const TownPlan& plan) {
    std::string out =
        "// The town of the gameplay scene, made by tools/towngen (build target towngen):\n"
        "//   towngen scenes/prefabs/town.json\n"
        "// Edit the generator, not this file; a unit test checks that the two agree.\n";
    out +=
        "{\"name\": \"town\",\n \"components\": [\n  {\"class\": \"RoadGraph\",\n   \"nodes\": [";
    // Edges refer to nodes by their position in this list, so the order of plan.roadNodes must be
    // kept.
    out += wrapped(each(plan.roadNodes, vec), 6, "    ");
    out += "],\n   \"edges\": [";
    out +=
        wrapped(each(plan.roadEdges,
                     [](const std::vector<int>& e) { return fmt::format("[{}, {}]", e[0], e[1]); }),
                12, "    ");
    out += "]}],\n \"children\": [\n";
    out += fmt::format(
        "    {{\"name\": \"ground\", \"position\": {}, \"components\": [{{\"class\": \"Terrain\", "
        "\"width\": {}, \"length\": {}, \"spacing\": {}, \"heights\": [",
        vec(plan.terrainOrigin), plan.size.terrainPoints(), plan.size.terrainPoints(),
        number(kTerrainSpacing));
    // One row of the height grid per text line: 26 values for the game's town.
    out += wrapped(each(plan.terrainHeights, number), static_cast<size_t>(plan.size.terrainPoints()), "      ");
    out += "]}]},\n";
    out += group("streets", each(plan.streets, surface)) + ",\n";
    out += group("parks", each(plan.parks, surface)) + ",\n";
    out += group("pavements", each(plan.pavements, box)) + ",\n";
    out += group("kerbs", each(plan.kerbs, box)) + ",\n";
    out += group("buildings", each(plan.buildings, box)) + ",\n";
    out += group("slots", each(plan.slots, [](const Place& p) {
                     return fmt::format(
                         "{{\"name\": \"{}\", \"position\": {}, \"rotation\": [0, {}, 0]}}", p.name,
                         vec(p.position), number(p.yaw));
                 }));
    out += "\n ]}\n";
    return out;
}

}  // namespace bv::town
