/*
 * Resolves each reference before acting on it, so a missing scene object ends as a reported fault
 * naming the owner's field, not as a null dereference.
 */
#include "game/collection/scene_switches.h"

#include "engine/core/component.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void switchObject(const Component& owner, const Ref<GameObject>& object, bool active,
                  std::string_view field) {
    if (GameObject* o = object.get())
        o->setActive(active);
    else
        owner.setupFault(field, "empty reference");
}

void setWheelSteering(const Component& owner, const Ref<VehicleController>& controller, bool on,
                      std::string_view field) {
    if (VehicleController* c = controller.get())
        c->steeringWheelControl = on;
    else
        owner.setupFault(field, "empty reference");
}

bool restoreSteeringMode(const Component& owner, const Ref<VehicleController>& controller) {
    const bool wheel = PreferencesStore::read(keys::steeringoff) != 0;
    // The default field name applies, so an empty controller is reported as "steeringwheel"; the
    // stored mode is still returned although nothing was set.
    setWheelSteering(owner, controller, wheel);
    return wheel;
}

}  // namespace bv
