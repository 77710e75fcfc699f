/*
 * Switches a list of scene objects on or off together, with both button handlers passing through
 * setAll.
 */
#include "game/menus/object_switch.h"

#include <fmt/format.h>

namespace bv {

void ObjectSwitch::bind(Binding<ObjectSwitch>& b) {
    b.field("targets", &ObjectSwitch::targets)
        .op("deactivate", &ObjectSwitch::deactivate)
        .op("activate", &ObjectSwitch::activate);
}

void ObjectSwitch::deactivate() { setAll(false); }
void ObjectSwitch::activate() { setAll(true); }

void ObjectSwitch::setAll(bool active) {
    for (size_t i = 0; i < targets.size(); ++i) {
        // An empty entry is reported by its zero-based index, and the loop goes on to switch the
        // rest.
        if (GameObject* o = targets[i].get())
            o->setActive(active);
        else
            setupFault("targets", fmt::format("entry {} is empty", i));
    }
}

}  // namespace bv
