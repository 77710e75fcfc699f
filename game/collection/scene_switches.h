#pragma once
// The small scene steps every collection class takes on its references: switch an object on or
// off, set the truck's wheel steering. An empty reference is a scene set-up fault, reported once
// for the component and field; the step is then skipped and the sequence goes on.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/vehicle_controller.h"

namespace bv {

class Component;

// Activates or deactivates `object`; an empty reference is a set-up fault of `field`.
void switchObject(const Component& owner, const Ref<GameObject>& object, bool active,
                  std::string_view field);

// Sets `controller`.steeringWheelControl; an empty reference is a set-up fault of `field`.
void setWheelSteering(const Component& owner, const Ref<VehicleController>& controller, bool on,
                      std::string_view field = "steeringwheel");

// The steering mode after a clip, as every restore does it: the wheel steers unless
// "steeringoff" is 0. Returns whether the wheel steers now.
bool restoreSteeringMode(const Component& owner, const Ref<VehicleController>& controller);

}  // namespace bv
