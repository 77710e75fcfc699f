// The point table against the rules that tie its rows together: the chains, the completion
// checks (every sibling of a level, the level's completed and unlock keys), and the bindings
// that scene files and delayed calls use by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/core/binding.h"
#include "engine/core/builtin_classes.h"
#include "game/collection/collection_table.h"
#include "game/game_classes.h"
#include "game/progress/progress_keys.h"

namespace bv {
namespace {

// The binding table of a point class, as scene files find it; the test stops when there is none.
const ClassInfo& classOf(const PointRow& row) {
    // Both registrations run before each lookup, so whichever test comes first finds the registry
    // filled. This is called once per row, so registering the same classes again has to be
    // harmless.
    registerEngineClasses();
    registerGameClasses();
    const ClassInfo* info = ClassRegistry::instance().find(row.className);
    if (!info) {
        ADD_FAILURE() << row.className << " is not registered";
        // ADD_FAILURE only records the failure and lets execution go on, but a reference has to be
        // returned and there is nothing to refer to. The abort ends the whole test program, not
        // just the current test.
        std::abort();
    }
    return *info;
}

// True when a single entry has both the key and the value. The right key with another value does
// not count, and keys are compared by name, not by address.
bool stores(const std::vector<KeyStore>& list, std::string_view key, int value) {
    return std::any_of(list.begin(), list.end(),
                       [&](const KeyStore& s) { return s.key->name == key && s.value == value; });
}

// The rows of a level in chain order, the second level-5 point-3 class left out.
std::vector<const PointRow*> chain(int level) {
    // Rows keep the order of the table, without a sort, so the table has to list each level's
    // points from 1 upward. The pointers lead into the table itself and rely on it outliving this
    // call.
    std::vector<const PointRow*> out;
    for (const PointRow& r : pointRows())
        if (r.level == level && r.className != "colliderscriptlevel5p3") out.push_back(&r);
    return out;
}

// The lengths add up to 24. The twenty-fifth row is the second level-5 point-3 class, which
// chain() leaves out.
TEST(CollectionTable, TwentyFiveClassesInEightChainsOf1_2_3_4_5_3_3_3) {
    EXPECT_EQ(pointRows().size(), 25u);
    const size_t lengths[] = {1, 2, 3, 4, 5, 3, 3, 3};
    for (int level = 1; level <= 8; ++level) {
        auto rows = chain(level);
        // A wrong length stops the test here, before the loop compares point numbers that would
        // all be shifted.
        ASSERT_EQ(rows.size(), lengths[level - 1]) << "level " << level;
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->point, static_cast<int>(i) + 1);
    }
}

// Walks each chain by position. In level 2, row 0 must have a field typed with the class name of
// row 1, and row 1, being the last, must have one typed "trashthrow".
TEST(CollectionTable, EachNextPointFieldHoldsTheNextClassOfTheChainAndTheLastOneTheDumpPoint) {
    for (int level = 1; level <= 8; ++level) {
        auto rows = chain(level);
        for (size_t i = 0; i < rows.size(); ++i) {
            const ClassInfo& info = classOf(*rows[i]);
            const FieldInfo* next = info.field(rows[i]->nextField);
            ASSERT_TRUE(next) << rows[i]->className << "." << rows[i]->nextField;
            const std::string expected =
                i + 1 < rows.size() ? std::string(rows[i + 1]->className) : "trashthrow";
            EXPECT_EQ(next->typeName, expected) << rows[i]->className;
            EXPECT_EQ(next->access, Access::Public);
            // The comparison works both ways: a last row whose field has another name fails, and
            // so does an earlier row whose field is called "trash".
            EXPECT_EQ(rows[i]->nextField == "trash", i + 1 == rows.size());
        }
    }
    // The second level-5 point-3 class leads on where the first does.
    const ClassInfo& twin = classOf(pointRow("colliderscriptlevel5p3"));
    // chain() skips this class, so the loop above never sees its link and it needs a check of its
    // own.
    EXPECT_EQ(twin.field("level5p4")->typeName, std::string("colliderscriptllevel5p4"));
}

TEST(CollectionTable, EveryClassBindsItsFieldsAndTheFiveOperationsByName) {
    for (const PointRow& row : pointRows()) {
        const ClassInfo& info = classOf(row);
        for (const char* op : {"pickupanimation", "maincamerainvoke", "trashcans", "collider",
                               "truckslection"})
            EXPECT_TRUE(info.op(op)) << row.className << "." << op;
        const FieldInfo* root = info.field(row.ownRootField);
        ASSERT_TRUE(root) << row.className << "." << row.ownRootField;
        EXPECT_EQ(root->typeName, std::string("object reference"));
        for (const char* f : {"animationcamera", "maincamera", "animationObj", "truck",
                              "collidercube", "trashcan", "levelcomplete", "missioncontrolls",
                              "missionComplete", "fillimg", "steeringwheel", "check", "materials",
                              "truckBody", "pickupbtn"})
            EXPECT_TRUE(info.field(f)) << row.className << "." << f;
        // One class exposes "check" publicly. The expected access is chosen per row, so the same
        // field turning public on another class fails too.
        const bool publicCheck = row.className == "colliderscriptllevel3p222";
        EXPECT_EQ(info.field("check")->access, publicCheck ? Access::Public : Access::Private);
    }
    // The three extra fields, each on its own class.
    EXPECT_EQ(classOf(pointRow("collidescriptlevel2")).field("once")->access, Access::Private);
    EXPECT_EQ(classOf(pointRow("level2point2")).field("txt")->typeName, std::string("Text"));
    EXPECT_EQ(classOf(pointRow("colliderscriptllevel3p222")).field("pickupmethode")->typeName,
              std::string("pickupgarbage"));
}

TEST(CollectionTable, EachCheckTestsTheOwnKeysOfAllOtherPointsOfItsLevel) {
    // Gathered over the whole table before any row is judged, since a row's siblings may stand
    // after it. Sets of names count a shared key once: level 5 has six rows but five keys.
    std::map<int, std::set<std::string_view>> ownKeys;
    for (const PointRow& r : pointRows())
        if (r.ownKey) ownKeys[r.level].insert(r.ownKey->name);
    // Indexing a level that has no own keys creates an empty set, so the single point of level 1
    // is later expected to test nothing.
    EXPECT_EQ(ownKeys[1].size(), 0u);
    EXPECT_EQ(ownKeys[5].size(), 5u) << "both level-5 point-3 classes own one key";

    for (const PointRow& r : pointRows()) {
        if (r.ownKey) {
            EXPECT_TRUE(stores(r.pickupStores, r.ownKey->name, 1)) << r.className;
        }
        if (!r.checksCompletion) continue;
        std::set<std::string_view> expected = ownKeys[r.level];
        // A row with its own key must test the others only. A row without one must test the
        // level's whole set.
        if (r.ownKey) expected.erase(r.ownKey->name);
        std::set<std::string_view> tested;
        for (const PrefKey* k : r.siblings) tested.insert(k->name);
        EXPECT_EQ(tested, expected) << r.className;
        // The set swallows repeats, so only the sizes reveal them: a list A, A, B has three
        // entries but gives a set of two.
        EXPECT_EQ(tested.size(), r.siblings.size()) << r.className << " tests a key twice";
    }
}

TEST(CollectionTable, ASuccessfulCheckCompletesTheLevelUnlocksTheNextAndTheLastPointOpensTheDump) {
    for (const PointRow& r : pointRows()) {
        if (!r.checksCompletion) continue;
        const auto& s = r.completionStores;
        // The array counts from 0 and levels from 1, so level 1 uses entry 0.
        EXPECT_TRUE(stores(s, keys::isCompleted[static_cast<size_t>(r.level - 1)].name, 1))
            << r.className;
        // Tries each unlock key, not just the right one. A level-3 row must store the key of level
        // 4 and none of the other six, so an unlock meant for another level fails here.
        for (int unlocked = 2; unlocked <= 8; ++unlocked) {
            const bool expected = unlocked == r.level + 1;  // none after level 8
            EXPECT_EQ(stores(s, keys::levelUnlock(unlocked), 1), expected)
                << r.className << " and level " << unlocked;
        }
        const bool last = r.nextField == "trash";
        EXPECT_EQ(stores(s, keys::lastpoint.name, 1), last) << r.className;
    }
}

// Both sets are compared whole, so a class that newly joins the exceptions fails the test just as
// one that drops out does.
TEST(CollectionTable, OnlyTheNamedPointsDepartFromTheSequence) {
    std::set<std::string_view> noCheck, wins;
    for (const PointRow& r : pointRows()) {
        if (!r.checksCompletion) noCheck.insert(r.className);
        if (r.hooks.winsOnCompletion) wins.insert(r.className);
    }
    EXPECT_EQ(noCheck, (std::set<std::string_view>{"colliderscriptllevel5p3",
                                                   "colliderscriptlevel5p3",
                                                   "colliderscriptllevel5p4",
                                                   "colliderscriptl6p2"}));
    EXPECT_EQ(wins, (std::set<std::string_view>{"colliderscriptllevel3p333",
                                                "colliderscriptllevel4p22",
                                                "colliderscriptllevel4p33"}));
}

}  // namespace
}  // namespace bv
