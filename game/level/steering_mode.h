#pragma once
// The truck's steering mode as the level's classes set it: wheel steering on or off, and the
// restore after a clip. An empty controller reference is a scene set-up fault, reported once for
// the component and field; the step is then skipped and the game goes on.
#include <string_view>

#include "engine/core/ref.h"
#include "platform/vehicle_controller.h"

namespace bv {

class Component;

// Sets `controller`.steeringWheelControl; an empty reference is a set-up fault of `field`.
void setWheelSteering(const Component& owner, const Ref<VehicleController>& controller, bool on,
                      std::string_view field = "steeringwheel");

// The steering mode after a clip, as every restore does it: the wheel steers unless
// "steeringoff" is 0. Returns whether the wheel steers now.
bool restoreSteeringMode(const Component& owner, const Ref<VehicleController>& controller,
                         std::string_view field = "steeringwheel");

}  // namespace bv
