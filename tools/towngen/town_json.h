#pragma once
// Writes a TownPlan as the prefab scenes/prefabs/town.json: one object "town" with the road graph,
// the terrain, the street surfaces, pavements, kerbs and buildings (static box colliders with a
// unit box mesh scaled to size) and the slot markers. The meshes and materials it names
// ("town_box", "town_plane", "town_asphalt", ...) are assets of the gameplay scene.
#include <string>

#include "tools/towngen/town_plan.h"

namespace bv::town {

std::string townJson(const TownPlan& plan);

// The town's meshes and materials as the entries of a scene's "assets" object:
//   "meshes": [...], "materials": [...]
// (the gameplay scene carries them; tests that load the town on its own add them too).
std::string townAssetsJson();

// A number as the file writes it: at most two decimals, no trailing zeros, never "-0".
std::string number(float v);

}  // namespace bv::town
