#pragma once
// Writes the TrafficPlan as the prefab scenes/prefabs/traffic.json (the gameplay scene's
// /gameplay/traffic): the loops' markers (trigger
// volumes), the cars (tagged "Traffic", each a body with a trigger round it and a waypoints
// component over its loop and the ten switchable cars), the pedestrians with their circuits and
// the patrol walkers with their points. The meshes, materials and the "Walk" and "Idle" clips it
// names are assets of the gameplay scene.
#include <string>

#include "tools/towngen/town_traffic.h"

namespace bv::town {

inline constexpr float kWalkerHeight = 1.17f;  // a patrol walker's centre over the ground

std::string trafficJson(const TrafficPlan& plan);

}  // namespace bv::town
