// Physical values a scene may not hold, a misspelt top-level key and a huge name: each refused
// in one line naming the file, the object, the component and field, the value and its range.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/builtin_classes.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"

namespace bv {
namespace {

// Turns both outcomes into one string, "loaded" or the message, so that a test can compare either
// with a single check. The text is read under the name truck.json, which is why the expected
// messages begin with it.
std::string refusal(const std::string& text) {
    registerEngineClasses();
    registerGameClasses();
    std::string error;
    auto scene = readSceneText(text, "truck.json", "/nonexistent", "s", 0, error);
    return scene ? std::string("loaded") : error;
}

// Builds a scene with one object, /truck, holding one component. The field is pasted in as raw
// JSON, key and quotes included: Rigidbody with "mass": 8000 becomes {"class": "Rigidbody",
// "mass": 8000}.
std::string truckWith(const std::string& cls, const std::string& field) {
    return R"({"objects": [{"name": "truck", "components": [{"class": ")" + cls + "\", " + field +
           "}]}]}";
}

// The values are large but still finite as floats, so converting them does not fail and only the
// range check can refuse them. In several cases the bad number follows good ones in a list or
// vector, which shows that the check goes beyond the first element.
TEST(SceneRanges, AbsurdPhysicalValuesAreRefusedNamingTheValueAndTheRange) {
    const struct {
        std::string cls, field, shown;
    } cases[] = {
        {"VehicleController", R"("gearRatios": [1, 3.4e38])",
         "gearRatios: 3.4e+38 is outside the range 0.01 to 10"},
        {"VehicleController", R"("suspensionRestLength": 1e30)",
         "suspensionRestLength: 1e+30 is outside"},
        {"VehicleController", R"("suspensionRestLength": -1e30)",
         "suspensionRestLength: -1e+30 is outside"},
        {"VehicleController", R"("wheelRadius": 2147483647)",
         "wheelRadius: 2.14748e+09 is outside the range 0.05 to 5"},
        {"VehicleController", R"("wheelPositions": [[0, -1, 1e9]])",
         "wheelPositions: 1e+09 is outside"},
        {"Rigidbody", R"("mass": 1e30)",
         "Rigidbody.mass: 1e+30 is outside the range 0.001 to 1e+06"},
        {"Rigidbody", R"("angularDrag": 3e38)", "Rigidbody.angularDrag: 3e+38 is outside"},
        {"BoxCollider", R"("size": [1, 1e20, 1])", "BoxCollider.size: 1e+20 is outside"},
        {"RoadGraph", R"("nodes": [[0, 0, 0], [1e20, 0, 0]])",
         "RoadGraph.nodes: 1e+20 is outside the range -10000 to 10000"},
        {"RoadGraph", R"("nodes": [[0, 0, 2147483647]])",
         "RoadGraph.nodes: 2.14748e+09 is outside"},
    };
    // The expected text is searched for as a part of the message, so a case may stop at "is
    // outside" and leave the limits open. Numbers appear with six significant digits: 2147483647
    // is shown as 2.14748e+09.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string error = refusal(truckWith(c.cls, c.field));
        EXPECT_NE(error.find("truck.json: /truck: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The game's own values stay welcome.
    EXPECT_EQ(
        refusal(truckWith("VehicleController", R"("gearRatios": [1, 0.82], "wheelRadius": 0.5)")),
        "loaded");
    EXPECT_EQ(refusal(truckWith("Rigidbody", R"("mass": 8000)")), "loaded");
}

// The wide bound on node coordinates holds everywhere, and a scene with a terrain narrows it to
// the terrain's extent. Three points 10 m apart span 20 m, here from -10 to 10 on both axes.
TEST(SceneRanges, RoadNodesLieOnTheTerrainWhereTheSceneHasOne) {
    // A terrain of 3 × 3 points 10 m apart from (-10, 0, -10): the streets' ground is -10 to 10.
    const std::string terrain =
        R"({"name": "ground", "position": [-10, 0, -10], "components": [{"class": "Terrain", )"
        R"("width": 3, "length": 3, "spacing": 10, "heights": [0, 0, 0, 0, 0, 0, 0, 0, 0]}]})";
    // The roads object stands at x 5, so nodes are checked by their place in the world and not by
    // the numbers in the file.
    auto town = [&](const std::string& roads) {
        return R"({"objects": [)" + terrain + R"(, {"name": "roads", "position": [5, 0, 0], )"
               R"("components": [{"class": "RoadGraph", "nodes": )" + roads + "}]}]}";
    };
    // With the offset of 5, x -15 and 5 become -10 and 10, exactly on the two edges.
    EXPECT_EQ(refusal(town("[[-15, 0, -10], [5, 0, 10]]")), "loaded");  // the edges count
    // Here 5.5 becomes 10.5, half a metre too far. Nodes are counted from 0, so the second one is
    // node 1.
    EXPECT_EQ(refusal(town("[[0, 0, 0], [5.5, 0, 0]]")),
              "truck.json: /roads: RoadGraph.nodes: node 1 at x 10.5, z 0 lies outside the terrain "
              "(x -10 to 10, z -10 to 10)");
    // Without a terrain the town's size is the wide bound alone.
    EXPECT_EQ(refusal(truckWith("RoadGraph", R"("nodes": [[0, 0, 0], [9000, 0, 0]])")), "loaded");
}

TEST(SceneRanges, UnknownTopLevelKeysAndHugeNamesAreRefusedShortly) {
    // Were the misspelt key merely ignored, the file would load as a scene without its objects.
    EXPECT_EQ(refusal(R"({"bjects": [{"name": "a"}]})"),
              "truck.json: unknown top-level key \"bjects\" (a scene file holds \"objects\" and "
              "\"assets\")");
    // A message that quoted this name in full would run to over 70000 characters. The limit of 400
    // below means that the name must be cut short, while its beginning still shows.
    const std::string huge(70000, 'x');
    const std::string error = refusal(truckWith("Rigidbody", "\"" + huge + "\": 1"));
    EXPECT_NE(error.find("unknown field \"xxxxxxxx"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 400u);
}

}  // namespace
}  // namespace bv
