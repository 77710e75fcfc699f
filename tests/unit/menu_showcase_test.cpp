// The display-point showcases: travel to each display point and park within 0.1 of it, a new
// colour at every Move but the one at the last point, which sends the model back to its start;
// movetowards steps by the button's x, movetowards2 by one; the U key steps the colours too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "game/menus/showcase_mover.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

std::string showcaseScene(const char* className) {
    std::string text = R"({
  "assets": {"materials": [{"name": "red", "color": [1, 0, 0]}, {"name": "green", "color": [0, 1, 0]},
                           {"name": "yellow", "color": [1, 1, 0]}, {"name": "blue", "color": [0, 0, 1]},
                           {"name": "plain", "color": [0.5, 0.5, 0.5]}]},
  "objects": [
    {"name": "mover", "position": [0, 0, 0], "components": [{"class": "CLASS", "speed": 10,
      "destinations": ["/points/a", "/points/b", "/points/c"],
      "Mymaterials": ["red", "green", "yellow", "blue"], "abc": "/model", "truck2": "/truck2"}]},
    {"name": "points", "children": [
      {"name": "a", "position": [5, 0, 0]}, {"name": "b", "position": [5, 0, 5]},
      {"name": "c", "position": [0, 0, 5]}]},
    {"name": "model", "components": [{"class": "MeshRenderer", "materials": ["plain", "plain", "plain"]}]},
    {"name": "truck2"}]})";
    text.replace(text.find("CLASS"), 5, className);
    return text;
}

class Showcase : public MenuTest {
protected:
    template <class T>
    T& start(const char* className) {
        loadText(showcaseScene(className));
        engine.frame(0.01f);
        return *object("/mover").getComponent<T>();
    }
    // The colour of material `i` of the model, as a letter: r, g, y, b, or p (plain).
    std::string paint() {
        auto& m = object("/model").getComponent<MeshRenderer>()->materials();
        std::string s;
        for (auto& mat : m) {
            const Color c = mat.color;
            s += c == Color{1, 0, 0, 1}   ? 'r'
                 : c == Color{0, 1, 0, 1} ? 'g'
                 : c == Color{1, 1, 0, 1} ? 'y'
                 : c == Color{0, 0, 1, 1} ? 'b'
                                          : 'p';
        }
        return s;
    }
    Vec3 where() { return object("/mover").position(); }
};

TEST_F(Showcase, TravelsToTheDisplayPointAndParksThere) {
    auto& mover = start<movetowards>("movetowards");
    mover.Move(1);
    EXPECT_TRUE(mover.move);
    EXPECT_EQ(mover.arrayindex, 1);
    run(0.2);  // 2 units of 7.07 at 10 per second
    EXPECT_TRUE(mover.move);
    EXPECT_GT(glm::distance(where(), Vec3(5, 0, 5)), 1.0f);
    run(1.0);
    EXPECT_FALSE(mover.move);
    // Parked as soon as it is within 0.1, short of the point and never past it.
    EXPECT_LE(glm::distance(where(), Vec3(5, 0, 5)), ShowcaseMover::kArrivalDistance);
    EXPECT_LE(where().x, 5.0f);
    EXPECT_LE(where().z, 5.0f);
    const Vec3 parked = where();
    run(1.0);
    EXPECT_EQ(where(), parked);
}

TEST_F(Showcase, MovetowardsStepsByXAndTheLastPointBringsNoColour) {
    auto& mover = start<movetowards>("movetowards");
    object("/truck2").setActive(true);
    mover.Move(2);  // to point 1, colour 2
    EXPECT_EQ(paint(), "yyp");
    EXPECT_FALSE(object("/truck2").activeSelf());
    EXPECT_TRUE(Log::printed("1"));
    EXPECT_TRUE(Log::printed("1in else"));
    mover.Move(3);  // to point 2 (the last), colour (2 + 3) mod 4 = 1
    EXPECT_EQ(paint(), "ggp");
    run(2.0);
    EXPECT_LE(glm::distance(where(), Vec3(0, 0, 5)), ShowcaseMover::kArrivalDistance);

    object("/truck2").setActive(true);
    Log::clear();
    mover.Move(1);  // at the last point: back to the start, heading for point 0, same colour
    EXPECT_EQ(mover.arrayindex, 0);
    EXPECT_EQ(paint(), "ggp");
    EXPECT_EQ(where(), Vec3(0, 0, 0));
    EXPECT_TRUE(mover.move);
    EXPECT_FALSE(object("/truck2").activeSelf());
    EXPECT_THAT(Log::lines(), ::testing::ElementsAre("0in else", "0truck active"));
}

TEST_F(Showcase, MovetowardsStepsByTheLargestXWithoutOverflow) {
    auto& mover = start<movetowards>("movetowards");
    mover.Move(INT_MAX);  // 2147483647 = 3 mod 4: colour 3
    EXPECT_EQ(paint(), "bbp");
    mover.Move(INT_MAX);  // (3 + 3) mod 4 = 2
    EXPECT_EQ(paint(), "yyp");
}

TEST_F(Showcase, Movetowards2IgnoresXAndWrapsAfterTheLastMaterial) {
    auto& mover = start<movetowards2>("movetowards2");
    std::string colours;
    for (int press = 0; press < 8; ++press) {
        mover.Move(3);
        colours += paint()[0];
        if (mover.arrayindex == 0) colours += '|';
    }
    // Points 1 and 2 bring green and yellow, the last point none, and so on round.
    EXPECT_EQ(colours, "gyy|brr|gy");
    EXPECT_TRUE(Log::printed("1materials pos"));
    EXPECT_TRUE(Log::printed("1truck index"));
    EXPECT_TRUE(Log::printed("0truck active"));
}

TEST_F(Showcase, TheUKeyPaintsTheCurrentColourThenStepsOn) {
    start<movetowards>("movetowards");
    std::string colours;
    for (int press = 0; press < 5; ++press) {
        engine.input().press("U");
        engine.frame(0.01f);
        colours += paint()[0];
    }
    EXPECT_EQ(colours, "rgybr");
}

}  // namespace
}  // namespace bv::test
