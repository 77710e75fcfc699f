/*
 * Builds the key names that depend on a level number and lists every progress key name in a fixed
 * order.
 */
#include "game/progress/progress_keys.h"

#include <fmt/format.h>

namespace bv::keys {

// The number goes in without padding or a range check: level 3 gives "level3 unlock".
std::string levelUnlock(int level) { return fmt::format("level{} unlock", level); }
std::string levelCars(int level) { return fmt::format("level{} cars", level); }

std::array<std::string, 94> all() {
    // The size is fixed by hand: 1 + 8 + 12 + 8 + 7 + 8 + 8 + 42 = 94 for the groups in the order
    // they are added. A new key must raise it here and in the header.
    std::array<std::string, 94> out;
    size_t n = 0;
    // Writes at n without a bounds check, so one name too many would run past the array, and one
    // too few would leave an empty string at the end.
    auto add = [&](std::string_view k) { out[n++] = std::string(k); };
    for (const PrefKey* k : {&levels}) add(k->name);
    for (int i = 1; i <= 8; ++i) add(levelCars(i));
    for (const PrefKey* k : {&load, &truckcolor, &redtruck, &greentruck, &yellowtruck, &bluetruck,
                             &soundOnOff, &steeringoff, &timestoped, &freemodescriptoff,
                             &freemodeslect, &freemodepoints})
        add(k->name);
    for (auto& k : freelevel) add(k.name);
    // Starts at 2, so the list has no "level1 unlock", whereas the cars family above covers levels
    // 1 to 8.
    for (int i = 2; i <= 8; ++i) add(levelUnlock(i));
    for (auto& k : isCompleted) add(k.name);
    for (auto& k : isActive) add(k.name);
    for (const PrefKey* k :
         {&level3point2, &level3point3, &level4point2, &level4point3, &level4point4, &level5point2,
          &level5point3, &level5point4, &level5point5, &level6point2, &level6point3, &level7point2,
          &level7point3, &level8point2, &level8point3, &point2IsDisable, &lastpoint,
          &garbagecollectpoint1, &garbagecollectpoint2, &garbagecollelv3p1, &garbagecollelv3p2,
          &garbagecollelv3p3, &garbagecollelv4p1, &garbagecollelv4p2, &garbagecollelv4p3,
          &garbagecollelv4p4, &garbagecollelv5p1, &garbagecollelv5p2, &garbagecollelv5p3,
          &garbagecollelv5p4, &garbagecollelv5p5, &garbagecollelv6p1, &garbagecollelv6p2,
          &garbagecollelv6p3, &garbagecollelv7p1, &garbagecollelv7p2, &garbagecollelv7p3,
          &garbagecollelv8p1, &garbagecollelv8p2, &garbagecollelv8p3, &pickuptrash, &fillimage})
        add(k->name);
    return out;
}

}  // namespace bv::keys
