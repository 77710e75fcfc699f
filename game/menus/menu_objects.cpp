/*
 * Looks up the Animation on a referenced object and switches it on or off, reporting what is
 * missing against the owner's field.
 */
#include "game/menus/menu_objects.h"

#include "engine/animation/animation.h"
#include "engine/core/component.h"

namespace bv {

Animation* clipPlayerOf(const Component& owner, const Ref<GameObject>& object,
                        std::string_view field) {
    // An empty reference ends here, so the second report below means that the object exists but
    // lacks the component.
    GameObject* o = owner.need(object, field);
    if (!o) return nullptr;
    auto* player = o->getComponent<Animation>();
    if (!player) owner.setupFault(field, "the object has no Animation");
    return player;
}

void enableClipPlayer(const Component& owner, const Ref<GameObject>& object,
                      std::string_view field, bool enabled) {
    if (Animation* player = clipPlayerOf(owner, object, field)) player->setEnabled(enabled);
}

}  // namespace bv
