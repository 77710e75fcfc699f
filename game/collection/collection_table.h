#pragma once
// The collection point table: one row per point class, with everything in which the 25 classes
// differ — the tag, the names of the chain fields, the own key, the clip, the keys each step
// stores, the completion check, the log lines and the few departures from the shared sequence
// (collection_sequence.cpp), each a named hook. The rows themselves are in collection_table.cpp.
#include <span>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace bv {

// One store of a step: key = value.
struct KeyStore {
    const PrefKey* key;
    int value;
};

// The departures from the shared sequence. Every flag is false for a point that has none.
struct PointHooks {
    // Start step.
    bool paintsBeforeOwnKey = false;        // paints the truck first, then resets the own key
    bool skipsFillImage = false;            // stores no "fillimage" = 1
    bool repaintsClipTruckAtStart = false;  // also paints the pickup-clip truck (animatiotrucktexture)
    bool clearsCheckAtStart = false;        // sets `check` = false
    bool logsPaintColour = false;           // "abc value is = N" before every paint of the truck
    // Pickup step.
    bool keepsSteeringAtPickup = false;     // leaves steeringWheelControl as the button set it
    bool hidesLevelComplete = false;        // also hides `levelcomplete`, before the controls
    bool skipsAnimationStartLog = false;    // prints no "animation start"
    // Camera return.
    bool repaintsOnReturn = false;          // paints again, views back before the steering mode
    bool restoresSteeringQuietly = false;   // restores the steering mode without log lines
    bool logsOnlyWheelSteering = false;     // prints only the wheel line of the steering restore
    bool showsBinOnReturn = false;          // shows the bin with the driving view
    bool storesPoint2Disable = false;       // "point2 is disable" = 1, before the completion check
    bool winsOnCompletion = false;          // a successful check hides the controls and wins
};

struct PointRow {
    std::string_view className;
    int level = 0;  // 1 to 8
    int point = 0;  // place in the level's chain, from 1
    std::string_view tag;           // an entering collider with this tag removes the point
    std::string_view ownRootField;  // the field holding the point's own root object
    std::string_view nextField;     // the next point's component, or "trash" (the dump point)
    const PrefKey* ownKey = nullptr;  // reset at start, 1 when the clip starts; none for level 1
    std::string_view clipObject;      // looked up by name among the active objects
    std::string_view clip;            // played on its Animation
    std::vector<KeyStore> pickupStores = {};  // stored as the clip starts, in order
    bool checksCompletion = true;        // false: the camera return checks nothing
    std::vector<const PrefKey*> siblings = {};     // each must read 1, tested in order
    std::vector<KeyStore> completionStores = {};   // stored in order when every sibling reads 1
    PointHooks hooks = {};
};

// The row of a point class; every class of the family has one (a missing one is a programming
// error and asserts).
const PointRow& pointRow(std::string_view className);
// All 25 rows, level by level in chain order (level 5's second point-3 class after the first).
std::span<const PointRow> pointRows();

}  // namespace bv
