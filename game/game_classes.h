#pragma once
namespace bv {
// Registers every game component class with the class registry, so scene files can name them.
void registerGameClasses();

// One registration function per subsystem, each in its own folder.
void registerLevelClasses();       // game/level
void registerCollectionClasses();  // game/collection
void registerMenuClasses();        // game/menus
void registerAdsClasses();         // game/ads
void registerControlClasses();     // game/controls
void registerTrafficClasses();     // game/traffic
}  // namespace bv
