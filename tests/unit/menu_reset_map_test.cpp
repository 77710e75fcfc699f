// The progress reset: exactly the 35 per-run keys go to 0, in the game's order (36 stores), and
// everything the player earned or chose keeps its value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/progress/progress_keys.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

using ResetMap = MenuTest;

// Written out here, not taken from the key registry, so a wrong key in the reset shows.
const std::vector<std::string> kResetOrder = {
    "freemodescriptoff", "load", "level1 is active", "point2 is disable", "level2 is active",
    "point2 is disable", "level3 is active", "level3 point2 is active", "level3 point3 is active",
    "level4 is active", "level4 point2 is active", "level4 point3 is active",
    "level4 point4 is active", "level5 is active", "level5 point2 is active",
    "level5 point3 is active", "level5 point4 is active", "level5 point5 is active",
    "level6 is active", "level6 point2 is active", "level6 point3 is active", "level7 is active",
    "level7 point2 is active", "level7 point3 is active", "level8 is active",
    "level8 point2 is active", "level8 point3 is active", "lastpoint", "level1 is completed",
    "level2 is completed", "level3 is completed", "level4 is completed", "level5 is completed",
    "level6 is completed", "level7 is completed", "level8 is completed"};

TEST_F(ResetMap, StoresZeroUnderThePerRunKeysInOrderAndKeepsEveryOtherKey) {
    for (const std::string& k : keys::all()) prefs.store(k, 7);
    std::vector<std::string> stores;
    prefs.setObserver([&](std::string_view k, std::int32_t v) {
        EXPECT_EQ(v, 0) << k;
        stores.emplace_back(k);
    });
    loadText(R"({"objects": [{"name": "menu", "components": [{"class": "resetmap"}]}]})");
    engine.frame(0.01f);
    prefs.setObserver({});

    EXPECT_THAT(stores, ::testing::ElementsAreArray(kResetOrder));
    const std::set<std::string> cleared(kResetOrder.begin(), kResetOrder.end());
    EXPECT_EQ(cleared.size(), 35u);
    for (const std::string& k : keys::all())
        EXPECT_EQ(key(k), cleared.count(k) ? 0 : 7) << k;
}

}  // namespace
}  // namespace bv::test
