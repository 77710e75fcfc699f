#pragma once
// Every progress key of the game, named once. Components of different scenes talk only through
// these keys; values are int32, a key never stored reads 0, and flags are 1 for yes.
#include <array>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace bv::keys {

// --- flow and settings ---
inline const PrefKey levels{"levels"};  // the level to set up, 1 to 8
inline const PrefKey load{"load"};      // 1: the loading screen goes on to gameplay
inline const PrefKey truckcolor{"truckcolor"};  // 0 red, 1 green, 2 yellow, 3 blue
inline const PrefKey redtruck{"redtruck"};
inline const PrefKey greentruck{"greentruck"};
inline const PrefKey yellowtruck{"yellowtruck"};
inline const PrefKey bluetruck{"bluetruck"};
inline const PrefKey soundOnOff{"soundOnOff"};
inline const PrefKey steeringoff{"steeringoff"};  // 1 on-screen wheel, 0 arrow buttons
inline const PrefKey timestoped{"timestoped"};
inline const PrefKey freemodescriptoff{"freemodescriptoff"};
inline const PrefKey freemodeslect{"freemodeslect"};
inline const PrefKey freemodepoints{"freemodepoints"};
inline const std::array<PrefKey, 8> freelevel{
    PrefKey{"freelevel1"}, PrefKey{"freelevel2"}, PrefKey{"freelevel3"}, PrefKey{"freelevel4"},
    PrefKey{"freelevel5"}, PrefKey{"freelevel6"}, PrefKey{"freelevel7"}, PrefKey{"freelevel8"}};
// The colour flags by colour number.
inline const std::array<const PrefKey*, 4> colourFlag{&redtruck, &greentruck, &yellowtruck,
                                                       &bluetruck};

// The two families built at run time: "level" + N + " unlock" and "level" + N + " cars".
std::string levelUnlock(int level);
std::string levelCars(int level);
// levelCarsKey[N - 1] is "levelN cars", for readers that look it up often (the traffic cars).
inline const std::array<PrefKey, 8> levelCarsKey{
    PrefKey{"level1 cars"}, PrefKey{"level2 cars"}, PrefKey{"level3 cars"}, PrefKey{"level4 cars"},
    PrefKey{"level5 cars"}, PrefKey{"level6 cars"}, PrefKey{"level7 cars"}, PrefKey{"level8 cars"}};

// --- level progress ---
// isActive[N - 1] is "levelN is active"; isCompleted[N - 1] is "levelN is completed".
inline const std::array<PrefKey, 8> isActive{
    PrefKey{"level1 is active"}, PrefKey{"level2 is active"}, PrefKey{"level3 is active"},
    PrefKey{"level4 is active"}, PrefKey{"level5 is active"}, PrefKey{"level6 is active"},
    PrefKey{"level7 is active"}, PrefKey{"level8 is active"}};
inline const std::array<PrefKey, 8> isCompleted{
    PrefKey{"level1 is completed"}, PrefKey{"level2 is completed"},
    PrefKey{"level3 is completed"}, PrefKey{"level4 is completed"},
    PrefKey{"level5 is completed"}, PrefKey{"level6 is completed"},
    PrefKey{"level7 is completed"}, PrefKey{"level8 is completed"}};
inline const PrefKey level3point2{"level3 point2 is active"};
inline const PrefKey level3point3{"level3 point3 is active"};
inline const PrefKey level4point2{"level4 point2 is active"};
inline const PrefKey level4point3{"level4 point3 is active"};
inline const PrefKey level4point4{"level4 point4 is active"};
inline const PrefKey level5point2{"level5 point2 is active"};
inline const PrefKey level5point3{"level5 point3 is active"};
inline const PrefKey level5point4{"level5 point4 is active"};
inline const PrefKey level5point5{"level5 point5 is active"};
inline const PrefKey level6point2{"level6 point2 is active"};
inline const PrefKey level6point3{"level6 point3 is active"};
inline const PrefKey level7point2{"level7 point2 is active"};
inline const PrefKey level7point3{"level7 point3 is active"};
inline const PrefKey level8point2{"level8 point2 is active"};
inline const PrefKey level8point3{"level8 point3 is active"};
inline const PrefKey point2IsDisable{"point2 is disable"};
inline const PrefKey lastpoint{"lastpoint"};

// --- collection points ---
inline const PrefKey garbagecollectpoint1{"garbagecollectpoint1"};
inline const PrefKey garbagecollectpoint2{"garbagecollectpoint2"};
inline const PrefKey garbagecollelv3p1{"garbagecollelv3p1"};
inline const PrefKey garbagecollelv3p2{"garbagecollelv3p2"};
inline const PrefKey garbagecollelv3p3{"garbagecollelv3p3"};
inline const PrefKey garbagecollelv4p1{"garbagecollelv4p1"};
inline const PrefKey garbagecollelv4p2{"garbagecollelv4p2"};
inline const PrefKey garbagecollelv4p3{"garbagecollelv4p3"};
inline const PrefKey garbagecollelv4p4{"garbagecollelv4p4"};
inline const PrefKey garbagecollelv5p1{"garbagecollelv5p1"};
inline const PrefKey garbagecollelv5p2{"garbagecollelv5p2"};
inline const PrefKey garbagecollelv5p3{"garbagecollelv5p3"};
inline const PrefKey garbagecollelv5p4{"garbagecollelv5p4"};
inline const PrefKey garbagecollelv5p5{"garbagecollelv5p5"};
inline const PrefKey garbagecollelv6p1{"garbagecollelv6p1"};
inline const PrefKey garbagecollelv6p2{"garbagecollelv6p2"};
inline const PrefKey garbagecollelv6p3{"garbagecollelv6p3"};
inline const PrefKey garbagecollelv7p1{"garbagecollelv7p1"};
inline const PrefKey garbagecollelv7p2{"garbagecollelv7p2"};
inline const PrefKey garbagecollelv7p3{"garbagecollelv7p3"};
inline const PrefKey garbagecollelv8p1{"garbagecollelv8p1"};
inline const PrefKey garbagecollelv8p2{"garbagecollelv8p2"};
inline const PrefKey garbagecollelv8p3{"garbagecollelv8p3"};
inline const PrefKey pickuptrash{"pickuptrash"};
inline const PrefKey fillimage{"fillimage"};

// Every fixed key above plus the two families, in registry order: 94 names.
std::array<std::string, 94> all();

}  // namespace bv::keys
