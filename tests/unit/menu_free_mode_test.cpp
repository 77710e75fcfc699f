// Free mode over many seeded draws: the button never draws level 8 and reaches every level from
// 1 to 7, always with one-hot car keys; freemoed switches on 1 to 7 of the first objects, and
// none unless "freemodepoints" is 1; the free-level entries appear only when a key is 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "game/menus/free_level_selection.h"
#include "game/menus/free_mode.h"
#include "game/menus/free_mode_points.h"
#include "game/menus/start_calls.h"
#include "game/progress/progress_keys.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

using FreeMode = MenuTest;

constexpr const char* kButtonScene = R"({"objects": [
  {"name": "levelselection", "components": [{"class": "freemode"}]}]})";

TEST_F(FreeMode, NeverDrawsLevelEightAndReachesEveryLevelFromOneToSeven) {
    loadText(kButtonScene);
    auto* button = engine.scene()->find("/levelselection")->getComponent<freemode>();
    ASSERT_TRUE(button);
    std::set<int> drawn;
    // Four fixed seeds with 500 presses each give 2000 draws, enough to expect all seven levels in
    // the set checked at the end.
    for (std::uint64_t seed : {1u, 2u, 99u, 12345u}) {
        engine.random().seed(seed);
        for (int press = 0; press < 500; ++press) {
            // Every car key is set to 1 before each press, so the button has to write the zeros
            // itself. If the keys were left alone, a button that never cleared a key could pass on
            // zeros already there.
            for (int i = 1; i <= 8; ++i) prefs.store(keys::levelCars(i), 1);
            // Emptied for each press, so the "number" line looked for below must come from this
            // press and not from an earlier one that drew the same level.
            Log::clear();
            button->freemode1();
            const int level = key("levels");
            ASSERT_GE(level, 1);
            ASSERT_LE(level, 7);
            drawn.insert(level);
            // One-hot check: for a draw of 3, "level3 cars" must be 1 and the other seven 0, the
            // key of level 8 included.
            for (int i = 1; i <= 8; ++i)
                ASSERT_EQ(key(keys::levelCars(i)), i == level ? 1 : 0) << "level " << level;
            ASSERT_TRUE(Log::printed("number" + std::to_string(level)));
        }
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // These flags are read once, after the last press, as no press is expected to leave them
    // different.
    EXPECT_EQ(key("freemodeslect"), 0);
    EXPECT_EQ(key("freemodescriptoff"), 0);
    EXPECT_EQ(key("freemodepoints"), 1);
    EXPECT_FALSE(prefs.exists("load")) << "the button itself stores no \"load\"";
    // No frame is run in this test, so the request made by the presses is still waiting here.
    EXPECT_TRUE(engine.sceneRequested());
}

// Ten objects, so switching on an eighth would show.
constexpr const char* kPointsScene = R"({"objects": [
  {"name": "manager", "components": [{"class": "freemodepoints", "lockimges": [
    "/objects/o0", "/objects/o1", "/objects/o2", "/objects/o3", "/objects/o4",
    "/objects/o5", "/objects/o6", "/objects/o7", "/objects/o8", "/objects/o9"]}]},
  {"name": "objects", "children": [
    {"name": "o0", "active": false}, {"name": "o1", "active": false}, {"name": "o2", "active": false},
    {"name": "o3", "active": false}, {"name": "o4", "active": false}, {"name": "o5", "active": false},
    {"name": "o6", "active": false}, {"name": "o7", "active": false}, {"name": "o8", "active": false},
    {"name": "o9", "active": false}]}]})";

// Returns how many children are switched on by their own flag and writes one digit per child into
// layout, replacing what it held. With the first three of ten on, it returns 3 and "1110000000".
// It does not check that the ones stand together; the caller does that by comparing the layout.
int shownPrefix(GameObject& objects, std::string& layout) {
    int shown = 0;
    layout.clear();
    for (auto& o : objects.children()) {
        layout += o->activeSelf() ? '1' : '0';
        if (o->activeSelf()) ++shown;
    }
    return shown;
}

TEST_F(FreeMode, FreemoedShowsTheFirstOneToSevenObjectsOnlyWhenTheKeyIsOne) {
    std::set<int> counts;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Loaded anew for every seed so that all ten objects start switched off; otherwise those
        // shown by an earlier, larger draw would be counted again.
        loadText(kPointsScene);
        prefs.store(keys::freemodepoints, 1);
        engine.random().seed(seed);
        Log::clear();
        object("/manager").getComponent<freemodepoints>()->freemoed();
        std::string layout;
        const int shown = shownPrefix(object("/objects"), layout);
        ASSERT_GE(shown, 1) << layout;
        ASSERT_LE(shown, 7) << layout;
        // Rebuilds the only layout allowed for this count. Objects 0 and 2 alone would give
        // "1010000000" with a count of 2, which differs from the expected "1100000000".
        ASSERT_EQ(layout, std::string(shown, '1') + std::string(10 - shown, '0'));
        ASSERT_TRUE(Log::printed("number" + std::to_string(shown)));
        // The loop line carries an index from zero, so the last one printed is one below the
        // count: three objects shown means a line ending in 2.
        ASSERT_TRUE(Log::printed("loop is runnningggggggggggggggg" + std::to_string(shown - 1)));
        counts.insert(shown);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    // Zero, a larger value and a negative one: the key must equal 1, being non-zero is not enough.
    for (int value : {0, 2, -1}) {
        loadText(kPointsScene);
        prefs.store(keys::freemodepoints, value);
        object("/manager").getComponent<freemodepoints>()->freemoed();
        std::string layout;
        EXPECT_EQ(shownPrefix(object("/objects"), layout), 0) << "freemodepoints = " << value;
    }
}

TEST_F(FreeMode, FreemoedWithTooShortAListShowsWhatThereIsAndReportsTheFault) {
    loadText(R"({"objects": [
      {"name": "manager", "components": [{"class": "freemodepoints", "lockimges": ["/o0"]}]},
      {"name": "o0", "active": false}]})");
    prefs.store(keys::freemodepoints, 1);
    // Taken before the calls because the check is on the difference, whatever the counter already
    // holds.
    const int faults = Log::setupFaultCount();
    // The scene is loaded once and the same component is used for all twenty seeds, so the single
    // report has to hold across repeated calls. Several seeds are needed because a draw of 1 fits
    // the one-object list and would not run past its end.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine.random().seed(seed);
        object("/manager").getComponent<freemodepoints>()->freemoed();
    }
    EXPECT_TRUE(object("/o0").activeSelf());
    EXPECT_EQ(Log::setupFaultCount(), faults + 1) << "one report for the field, however often";
}

// The gameplay scene's wiring: StartCalls calls freemoed only while the level manager's switch
// has it enabled.
TEST_F(FreeMode, StartCallsSkipsAFreeModeComponentThatIsSwitchedOff) {
    // ENABLED is a placeholder, seven characters long, replaced in a fresh copy for each round.
    // The list holds seven objects, enough for the largest draw.
    const std::string scene = R"({"objects": [
      {"name": "manager", "components": [
        {"class": "freemodepoints", "enabled": ENABLED, "lockimges": [
          "/o/0", "/o/1", "/o/2", "/o/3", "/o/4", "/o/5", "/o/6"]},
        {"class": "StartCalls", "calls": [{"target": "/manager:freemodepoints", "op": "freemoed"}]}]},
      {"name": "o", "children": [
        {"name": "0", "active": false}, {"name": "1", "active": false}, {"name": "2", "active": false},
        {"name": "3", "active": false}, {"name": "4", "active": false}, {"name": "5", "active": false},
        {"name": "6", "active": false}]}]})";
    for (bool enabled : {true, false}) {
        std::string text = scene;
        text.replace(text.find("ENABLED"), 7, enabled ? "true" : "false");
        loadText(text);
        // The key is 1 in both rounds, so the component's enabled flag is the only thing that can
        // change the result.
        prefs.store(keys::freemodepoints, 1);
        engine.frame(0.01f);
        // The first object is enough to look at: even the smallest draw, 1, switches it on, so no
        // seed has to be set.
        EXPECT_EQ(object("/o/0").activeSelf(), enabled);
    }
}

constexpr const char* kEntriesScene = R"({"objects": [
  {"name": "menu", "components": [{"class": "freelevelselection", "freelevel": [
    "/e/0", "/e/1", "/e/2", "/e/3", "/e/4", "/e/5", "/e/6", "/e/7", "/e/8", "/e/9"]}]},
  {"name": "e", "children": [
    {"name": "0", "active": false}, {"name": "1", "active": false}, {"name": "2", "active": false},
    {"name": "3", "active": false}, {"name": "4", "active": false}, {"name": "5", "active": false},
    {"name": "6", "active": false}, {"name": "7", "active": false}, {"name": "8", "active": false},
    {"name": "9", "active": false}]}]})";

TEST_F(FreeMode, FreeLevelEntriesAppearOnceAnyKeyIsOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> stored;  // freelevel N = value
        bool shown;
        int lines;
    };
    // The expected line count is nine for each key that is 1, one per entry, so two keys give 18
    // even though the same nine entries are shown.
    const Case cases[] = {
        {"nothing stored", {}, false, 0},
        {"a value other than 1", {{3, 2}}, false, 0},
        {"one key", {{8, 1}}, true, 9},
        {"two keys", {{1, 1}, {5, 1}}, true, 18},
    };
    for (const Case& c : cases) {
        // Stored keys outlive a scene load, so each case first sets them all to 0 or it would
        // inherit the keys of the case before.
        for (auto& k : keys::freelevel) prefs.store(k, 0);
        // The cases number levels from 1 and the key array from 0, so {8, 1} stores 1 under
        // freelevel[7].
        for (auto [n, v] : c.stored) prefs.store(keys::freelevel[static_cast<size_t>(n - 1)], v);
        Log::clear();
        loadText(kEntriesScene);
        engine.frame(0.01f);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(object("/e/" + std::to_string(i)).activeSelf(), c.shown) << c.name;
        EXPECT_FALSE(object("/e/9").activeSelf()) << c.name << ": nine entries only";
        int lines = 0;
        // Adds 1 for each line that equals the text exactly, and 0 for any other line.
        for (auto& l : Log::lines()) lines += l == "load freee mode levelssssss";
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

}  // namespace
}  // namespace bv::test
