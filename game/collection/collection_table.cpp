// The 25 rows of the collection point table, level by level in chain order.
#include "game/collection/collection_table.h"

#include <array>
#include <cassert>
#include <string>

#include "game/progress/progress_keys.h"

namespace bv {
namespace {

using namespace keys;

// "levelN unlock" as a key of its own, for N = 2 to 8 (the names are built once and kept).
const PrefKey* unlock(int level) {
    // Slot N holds the name for level N, hence nine slots for levels up to 8, with slots 0 and 1
    // left unfilled. The lambda runs once, on the first call of unlock(), and the strings then
    // last until the program ends. The array has to stand above `keys`, whose elements are built
    // from these strings.
    static const std::array<std::string, 9> names = [] {
        std::array<std::string, 9> n;
        // l = 2 fills n[2], the slot that unlock(2) picks. A further level means raising this
        // bound, both array sizes, the list of keys below and the assert together.
        for (int l = 2; l <= 8; ++l) n[static_cast<size_t>(l)] = levelUnlock(l);
        return n;
    }();
    // The keys follow the order of the names, so one index serves both arrays. Because the array
    // is static, the addresses unlock() hands out stay valid after it returns. The rows need that:
    // they keep keys as pointers, which the pickup sequence follows long after the table was
    // built. Within this function the plain name `keys` means this array, not the namespace.
    static const std::array<PrefKey, 9> keys{PrefKey{names[0]}, PrefKey{names[1]}, PrefKey{names[2]},
                                             PrefKey{names[3]}, PrefKey{names[4]}, PrefKey{names[5]},
                                             PrefKey{names[6]}, PrefKey{names[7]}, PrefKey{names[8]}};
    // Level 1 has no unlock key here, so it is rejected along with anything above 8. The check
    // exists only in builds with assertions on, so callers must keep to 2..8 themselves. The rows
    // do: each passes the level after its own, from unlock(2) in level 1 to unlock(8) in level 7.
    assert(level >= 2 && level <= 8);
    return &keys[static_cast<size_t>(level)];
}
// Levels count from 1 and the array from 0, so active(3) points at isActive[2]. The row receives
// the address of the key, not a stored value; the store is touched only when the sequence runs.
// Nothing checks `level` here: it must be at least 1, since 0 would turn into a huge index, and
// must not pass the end of the array.
const PrefKey* active(int level) { return &isActive[static_cast<size_t>(level - 1)]; }
// The same shift as in active(): completed(8) is the address of isCompleted[7]. In each row that
// can complete its level this key comes first in the completion list, stored as 1.
const PrefKey* completed(int level) { return &isCompleted[static_cast<size_t>(level - 1)]; }

// The rows are data for the pickup sequence: start() zeroes ownKey unless it is null, the pickup
// applies pickupStores, and the camera return applies completionStores once all siblings read 1.
// Siblings are the level's other point keys; the own key was just set. In level 2, point 1 stores
// garbagecollectpoint1 = 1 and, with garbagecollectpoint2 still 0, completes nothing. Point 2
// stores its own 1, finds the other at 1, and so stores completed(2) = 1, unlock(3) = 1, lastpoint
// = 1 and point2IsDisable = 0. Level 1 has no siblings, so its check passes at once.
std::vector<PointRow> makeRows() {
    // Fields must follow PointRow's declaration order, and those left out keep its defaults. The
    // strings are used as exact names for binding and lookup, so irregular ones must not be
    // tidied: level 5's first point binds its root as "level4", and two level 6 clips are "Take
    // 0010". colliderscriptllevel5p3 and colliderscriptlevel5p3 are two classes, one letter apart,
    // with different hooks. Rows whose nextField is "trash" end their level's chain and are also
    // the ones that store lastpoint = 1. Where pickupStores hand over between points, one flag
    // falls as the next rises: level 4's point 2 clears level4point2 and sets level4point3.
    return {
        // --- level 1: one point, completes unconditionally ---
        {.className = "collidescript", .level = 1, .point = 1, .tag = "level1p1",
         .ownRootField = "level1", .nextField = "trash", .ownKey = nullptr,
         .clipObject = "Animation-l1p1", .clip = "Take 001",
         .pickupStores = {},
         .siblings = {},
         .completionStores = {{completed(1), 1}, {active(1), 0}, {&lastpoint, 1}, {unlock(2), 1}},
         .hooks = {.skipsFillImage = true, .repaintsClipTruckAtStart = true,
                   .clearsCheckAtStart = true, .logsPaintColour = true,
                   .skipsAnimationStartLog = true, .repaintsOnReturn = true,
                   .restoresSteeringQuietly = true}},

        // --- level 2 ---
        {.className = "collidescriptlevel2", .level = 2, .point = 1, .tag = "level2",
         .ownRootField = "point1", .nextField = "level2p2", .ownKey = &garbagecollectpoint1,
         .clipObject = "Animation (2)", .clip = "Take 001",
         .pickupStores = {{&garbagecollectpoint1, 1}},
         .siblings = {&garbagecollectpoint2},
         .completionStores = {{completed(2), 1}, {unlock(3), 1}},
         .hooks = {.paintsBeforeOwnKey = true, .skipsFillImage = true,
                   .restoresSteeringQuietly = true, .storesPoint2Disable = true}},
        {.className = "level2point2", .level = 2, .point = 2, .tag = "level2",
         .ownRootField = "point2", .nextField = "trash", .ownKey = &garbagecollectpoint2,
         .clipObject = "Animation-2", .clip = "Take 001",
         .pickupStores = {{&garbagecollectpoint2, 1}},
         .siblings = {&garbagecollectpoint1},
         .completionStores = {{completed(2), 1}, {unlock(3), 1}, {&lastpoint, 1},
                              {&point2IsDisable, 0}}},

        // --- level 3: the own keys do not follow the chain order ---
        {.className = "colliderscriptllevel3p222", .level = 3, .point = 1, .tag = "Level3p1",
         .ownRootField = "point1", .nextField = "level3p2", .ownKey = &garbagecollelv3p1,
         .clipObject = "Animation33", .clip = "Take 001",
         .pickupStores = {{active(3), 0}, {&garbagecollelv3p1, 1}, {&level3point2, 1}},
         .siblings = {&garbagecollelv3p2, &garbagecollelv3p3},
         .completionStores = {{completed(3), 1}, {unlock(4), 1}},
         .hooks = {.logsOnlyWheelSteering = true}},
        {.className = "colliderscriptllevel3p333", .level = 3, .point = 2, .tag = "Level3p3",
         .ownRootField = "point2", .nextField = "level3p3", .ownKey = &garbagecollelv3p3,
         .clipObject = "Animation11", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv3p3, 1}, {&level3point2, 0}, {&level3point3, 1}},
         .siblings = {&garbagecollelv3p1, &garbagecollelv3p2},
         .completionStores = {{completed(3), 1}, {unlock(4), 1}},
         .hooks = {.winsOnCompletion = true}},
        {.className = "colliderscriptlv3p2", .level = 3, .point = 3, .tag = "Level3",
         .ownRootField = "point3", .nextField = "trash", .ownKey = &garbagecollelv3p2,
         .clipObject = "Animation-l3p2", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv3p2, 1}},
         .siblings = {&garbagecollelv3p1, &garbagecollelv3p3},
         .completionStores = {{completed(3), 1}, {unlock(4), 1}, {&level3point3, 0},
                              {&lastpoint, 1}}},

        // --- level 4 ---
        {.className = "collidescriptlevel4", .level = 4, .point = 1, .tag = "level4",
         .ownRootField = "level4", .nextField = "level4p2", .ownKey = &garbagecollelv4p1,
         .clipObject = "Animation (4)", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv4p1, 1}, {active(4), 0}, {&level4point2, 1}},
         .siblings = {&garbagecollelv4p2, &garbagecollelv4p3, &garbagecollelv4p4},
         .completionStores = {{completed(4), 1}, {unlock(5), 1}}},
        {.className = "colliderscriptllevel4p22", .level = 4, .point = 2, .tag = "Level4p2",
         .ownRootField = "point2", .nextField = "level4p3", .ownKey = &garbagecollelv4p2,
         .clipObject = "Animation-l4p22", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv4p2, 1}, {&level4point2, 0}, {&level4point3, 1}},
         .siblings = {&garbagecollelv4p1, &garbagecollelv4p3, &garbagecollelv4p4},
         .completionStores = {{completed(4), 1}, {unlock(5), 1}},
         .hooks = {.winsOnCompletion = true}},
        {.className = "colliderscriptllevel4p33", .level = 4, .point = 3, .tag = "Level4p3",
         .ownRootField = "point3", .nextField = "level4p4", .ownKey = &garbagecollelv4p3,
         .clipObject = "Animation-l4p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv4p3, 1}, {&level4point3, 0}, {&level4point4, 1}},
         .siblings = {&garbagecollelv4p2, &garbagecollelv4p1, &garbagecollelv4p4},
         .completionStores = {{completed(4), 1}, {unlock(5), 1}},
         .hooks = {.winsOnCompletion = true}},
        {.className = "colliderscriptllevel4p44", .level = 4, .point = 4, .tag = "Level4p4",
         .ownRootField = "point4", .nextField = "trash", .ownKey = &garbagecollelv4p4,
         .clipObject = "Animation-l4p4", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv4p4, 1}},
         .siblings = {&garbagecollelv4p2, &garbagecollelv4p3, &garbagecollelv4p1},
         .completionStores = {{completed(4), 1}, {unlock(5), 1}, {&level4point4, 0},
                              {&lastpoint, 1}}},

        // --- level 5: points 3 and 4 never complete the level ---
        {.className = "colliderscriptllevel5p1", .level = 5, .point = 1, .tag = "Level5p1",
         .ownRootField = "level4", .nextField = "level5p2", .ownKey = &garbagecollelv5p1,
         .clipObject = "Animation-l5p1", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p1, 1}, {active(5), 0}, {&level5point2, 1}},
         .siblings = {&garbagecollelv5p2, &garbagecollelv5p3, &garbagecollelv5p4,
                      &garbagecollelv5p5},
         .completionStores = {{completed(5), 1}, {unlock(6), 1}}},
        {.className = "colliderscriptllevel5p2", .level = 5, .point = 2, .tag = "Level5p2",
         .ownRootField = "point2", .nextField = "level5p3", .ownKey = &garbagecollelv5p2,
         .clipObject = "Animation-l5p2", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p2, 1}, {&level5point2, 0}, {&level5point3, 1}},
         .siblings = {&garbagecollelv5p1, &garbagecollelv5p3, &garbagecollelv5p4,
                      &garbagecollelv5p5},
         .completionStores = {{completed(5), 1}, {unlock(6), 1}}},
        {.className = "colliderscriptllevel5p3", .level = 5, .point = 3, .tag = "Level5p3",
         .ownRootField = "point3", .nextField = "level5p4", .ownKey = &garbagecollelv5p3,
         .clipObject = "Animation-l5p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p3, 1}, {&level5point3, 0}, {&level5point4, 1}},
         .checksCompletion = false},
        {.className = "colliderscriptlevel5p3", .level = 5, .point = 3, .tag = "Level5p3",
         .ownRootField = "point3", .nextField = "level5p4", .ownKey = &garbagecollelv5p3,
         .clipObject = "Animation-l5p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p3, 1}, {&level5point3, 0}, {&level5point4, 1}},
         .checksCompletion = false,
         .hooks = {.keepsSteeringAtPickup = true, .hidesLevelComplete = true}},
        {.className = "colliderscriptllevel5p4", .level = 5, .point = 4, .tag = "Level5p4",
         .ownRootField = "point4", .nextField = "level5p5", .ownKey = &garbagecollelv5p4,
         .clipObject = "Animation-l5p4", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p4, 1}, {&level5point4, 0}, {&level5point5, 1}},
         .checksCompletion = false},
        {.className = "colliderscriptllevel5p5", .level = 5, .point = 5, .tag = "Level5p5",
         .ownRootField = "point5", .nextField = "trash", .ownKey = &garbagecollelv5p5,
         .clipObject = "Animation1-l5p5", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv5p5, 1}},
         .siblings = {&garbagecollelv5p2, &garbagecollelv5p3, &garbagecollelv5p4,
                      &garbagecollelv5p1},
         .completionStores = {{completed(5), 1}, {unlock(6), 1}, {&level5point5, 0},
                              {&lastpoint, 1}}},

        // --- level 6: point 2 never completes the level ---
        {.className = "colliderscriptl6p1", .level = 6, .point = 1, .tag = "Level6p1",
         .ownRootField = "level6", .nextField = "level6p1", .ownKey = &garbagecollelv6p1,
         .clipObject = "Animation-l6p1", .clip = "Take 0010",
         .pickupStores = {{&garbagecollelv6p1, 1}, {active(6), 0}, {&level6point2, 1}},
         .siblings = {&garbagecollelv6p2, &garbagecollelv6p3},
         .completionStores = {{completed(6), 1}, {unlock(7), 1}}},
        {.className = "colliderscriptl6p2", .level = 6, .point = 2, .tag = "Level6p2",
         .ownRootField = "point1", .nextField = "level6p3", .ownKey = &garbagecollelv6p2,
         .clipObject = "Animation-l6p2", .clip = "Take 0010",
         .pickupStores = {{&garbagecollelv6p2, 1}, {active(6), 0}, {&level6point2, 0},
                          {&level6point3, 1}},
         .checksCompletion = false},
        {.className = "colliderscriptl6p3", .level = 6, .point = 3, .tag = "Level6p3",
         .ownRootField = "point3", .nextField = "trash", .ownKey = &garbagecollelv6p3,
         .clipObject = "Animation-l6p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv6p3, 1}, {&level6point2, 0}, {&level6point3, 0}},
         .siblings = {&garbagecollelv6p2, &garbagecollelv6p1},
         .completionStores = {{completed(6), 1}, {unlock(7), 1}, {&lastpoint, 1},
                              {&level6point3, 0}}},

        // --- level 7 ---
        {.className = "colliderscriptl7p1", .level = 7, .point = 1, .tag = "Level7p1",
         .ownRootField = "level6", .nextField = "level7p2", .ownKey = &garbagecollelv7p1,
         .clipObject = "Animation-l7p1", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv7p1, 1}, {active(7), 0}, {&level7point2, 1}},
         .siblings = {&garbagecollelv7p2, &garbagecollelv7p3},
         .completionStores = {{completed(7), 1}, {unlock(8), 1}}},
        {.className = "colliderscriptl7p2", .level = 7, .point = 2, .tag = "Level7p2",
         .ownRootField = "point2", .nextField = "level7p3", .ownKey = &garbagecollelv7p2,
         .clipObject = "Animation-l7p2", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv7p2, 1}, {active(7), 0}, {&level7point2, 0},
                          {&level7point3, 1}},
         .siblings = {&garbagecollelv7p3, &garbagecollelv7p1},
         .completionStores = {{completed(7), 1}, {unlock(8), 1}}},
        {.className = "colliderscriptl7p3", .level = 7, .point = 3, .tag = "Level7p3",
         .ownRootField = "point3", .nextField = "trash", .ownKey = &garbagecollelv7p3,
         .clipObject = "Animation-l7p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv7p3, 1}, {&level7point2, 0}, {&level7point3, 0}},
         .siblings = {&garbagecollelv7p2, &garbagecollelv7p1},
         .completionStores = {{completed(7), 1}, {unlock(8), 1}, {&lastpoint, 1},
                              {&level7point3, 0}}},

        // --- level 8: the last level unlocks nothing ---
        {.className = "colliderscriptl8p1", .level = 8, .point = 1, .tag = "Level8p1",
         .ownRootField = "level6", .nextField = "level8p2", .ownKey = &garbagecollelv8p1,
         .clipObject = "Animation-l8p1", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv8p1, 1}, {active(8), 0}, {&level8point2, 1}},
         .siblings = {&garbagecollelv8p2, &garbagecollelv8p3},
         .completionStores = {{completed(8), 1}}},
        {.className = "colliderscriptl8p2", .level = 8, .point = 2, .tag = "Level8p2",
         .ownRootField = "point2", .nextField = "level8p3", .ownKey = &garbagecollelv8p2,
         .clipObject = "Animation-l8p2", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv8p2, 1}, {active(8), 0}, {&level8point2, 0},
                          {&level8point3, 1}},
         .siblings = {&garbagecollelv8p3, &garbagecollelv8p1},
         .completionStores = {{completed(8), 1}}},
        {.className = "colliderscriptl8p3", .level = 8, .point = 3, .tag = "Level8p3",
         .ownRootField = "point3", .nextField = "trash", .ownKey = &garbagecollelv8p3,
         .clipObject = "Animation-l8p3", .clip = "Take 001",
         .pickupStores = {{&garbagecollelv8p3, 1}, {&level8point2, 0}, {&level8point3, 0}},
         .siblings = {&garbagecollelv8p2, &garbagecollelv8p1},
         .completionStores = {{completed(8), 1}, {&lastpoint, 1}, {&level8point3, 0}},
         .hooks = {.showsBinOnReturn = true}},
    };
}

}  // namespace

// Gives a view of the table without copying it. The span does not own the rows, but they last
// until the program ends, so a caller may keep it. The order is that of makeRows(), with level 1
// first.
std::span<const PointRow> pointRows() {
    // Built once, at the first call, and constant from then on. Every CollectionPoint keeps a
    // pointer to its row from construction, so the vector must not grow, be sorted or be rebuilt
    // while the program runs; that would leave those pointers dangling or on another class's row.
    static const std::vector<PointRow> rows = makeRows();
    return rows;
}

// Finds a row by the exact, case-sensitive class name. The CollectionPoint constructor keeps the
// address of the result, and bindPoint() looks up T::kClassName again for the field names, so the
// name given to the constructor, kClassName and the row's className must all agree for one class.
const PointRow& pointRow(std::string_view className) {
    // A plain walk over the 25 rows in which the first match wins, so a second row with the same
    // className would never be reached. Whole names are compared: "collidescriptlevel2" passes
    // over the first row, "collidescript", although it begins with the same letters, and stops at
    // the second.
    for (const PointRow& row : pointRows())
        if (row.className == className) return row;
    // Reached when no row matched, as when a new point class is added without its row. The string
    // literal does not alter the condition, which is false either way; it is there so that its
    // text appears in the assertion message.
    assert(false && "a collection point class without a row");
    // Runs only where assertions are compiled out. A reference has to refer to something, so an
    // unknown name gets the first row, that of "collidescript" in level 1. front() needs a
    // non-empty table, which the fixed list in makeRows() provides.
    return pointRows().front();
}

}  // namespace bv
