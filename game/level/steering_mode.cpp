/*
 * Writes the steering mode straight onto the truck's controller, either as the caller asks or as
 * the saved preference says.
 */
#include "game/level/steering_mode.h"

#include "engine/core/component.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void setWheelSteering(const Component& owner, const Ref<VehicleController>& controller, bool on,
                      std::string_view field) {
    if (VehicleController* c = owner.need(controller, field)) c->steeringWheelControl = on;
}

bool restoreSteeringMode(const Component& owner, const Ref<VehicleController>& controller,
                         std::string_view field) {
    const bool wheel = PreferencesStore::read(keys::steeringoff) != 0;
    setWheelSteering(owner, controller, wheel, field);
    // This is the saved choice, returned even when the controller was empty and nothing was set.
    return wheel;
}

}  // namespace bv
