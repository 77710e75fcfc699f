#pragma once
// The truck paint routine that the level manager, the dump point, every collection point, the
// pickup-clip truck and the store's showcase share: copy material number k of a four-entry
// colour list (0 red, 1 green, 2 yellow, 3 blue) onto the first materials of a truck body's
// renderer. The renderer's materials are its own instances, so only that body changes.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class Component;
struct Material;

// Copies materials[colour] onto the first `count` materials of `truckBody`'s renderer. A colour
// outside the list paints colour 0 and reports the set-up fault once for `reporter`; an empty
// body, a body without a renderer or an empty list are set-up faults too, and nothing is painted.
void paintTruck(const Component& reporter, const std::vector<Material*>& materials,
                const Ref<GameObject>& truckBody, int colour, int count = 2);

// The routine as the game runs it: reads "truckcolor" (default 0) and paints the first two
// materials of `truckBody`.
void truckslection(const Component& reporter, const std::vector<Material*>& materials,
                   const Ref<GameObject>& truckBody);

}  // namespace bv
