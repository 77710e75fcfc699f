/*
 * Searches a scene's objects in order and reads component fields through their class's binding
 * table, so callers need only names. A failed search gives null or an empty optional, not an
 * error. The object buttonFor returns can go straight to clickable, which accepts null.
 */
#include "frontends/common/scene_lookup.h"

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace bv {

Component* findComponent(const Scene& scene, std::string_view className) {
    for (GameObject* o : scene.objects())
        if (Component* c = o->getComponent(className)) return c;
    return nullptr;
}

std::optional<double> numberField(const Component& c, std::string_view field) {
    const FieldInfo* f = c.classInfo().field(field);
    // A field that exists but has no number reader counts as missing too.
    if (!f || !f->number) return std::nullopt;
    return f->number(c);
}

GameObject* objectField(const Component& c, std::string_view field, int index) {
    const FieldInfo* f = c.classInfo().field(field);
    return f && f->object ? f->object(c, index) : nullptr;
}

GameObject* buttonFor(const Scene& scene, std::string_view className, std::string_view op,
                      std::optional<int> arg) {
    for (GameObject* o : scene.objects()) {
        const auto* button = o->getComponent<Button>();
        if (!button) continue;
        for (const BoundCall& call : button->onClick) {
            const Component* target = call.target.get();
            if (!target || !call.op || target->className() != className || call.op->name != op)
                continue;
            // With arg given, a call that takes no int never matches; without it, the first call
            // to that class and op wins, whatever its number.
            if (arg && (!call.op->takesInt || call.arg != *arg)) continue;
            return o;
        }
    }
    return nullptr;
}

bool clickable(const GameObject* object) {
    return object && clickable(object->getComponent<Button>());
}

bool clickable(const Button* button) {
    return button && button->running() && button->interactable;
}

bool shown(const GameObject* object) {
    return object && object->activeInHierarchy();
}

}  // namespace bv
