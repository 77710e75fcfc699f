/*
 * Runs both the binding and the showing of the trash objects from one table of field names and
 * member pointers, so the two loops cannot drift apart.
 */
#include "game/collection/trashdetectorscript.h"

#include "engine/physics/collider.h"

namespace bv {

using T = trashdetectorscript;
// The size is fixed at 24: an extra entry does not compile, while a removed one leaves a null name
// and member pointer that both loops would still use. Change the size together with the list.
const std::array<T::TrashField, 24> T::kFields{{
    {"trash", &T::trash},
    {"trash1level2", &T::trash1level2}, {"trash2level2", &T::trash2level2},
    {"trash1level3", &T::trash1level3}, {"trash2level3", &T::trash2level3},
    {"trash3level3", &T::trash3level3},
    {"trash1level4", &T::trash1level4}, {"trash2level4", &T::trash2level4},
    {"trash3level4", &T::trash3level4}, {"trash4level4", &T::trash4level4},
    {"trash1level5", &T::trash1level5}, {"trash2level5", &T::trash2level5},
    {"trash3level5", &T::trash3level5}, {"trash4level5", &T::trash4level5},
    {"trash5level5", &T::trash5level5},
    {"trash1level6", &T::trash1level6}, {"trash2level6", &T::trash2level6},
    {"trash3level6", &T::trash3level6},
    {"trash1level7", &T::trash1level7}, {"trash2level7", &T::trash2level7},
    {"trash3level7", &T::trash3level7},
    {"trash1level8", &T::trash1level8}, {"trash2level8", &T::trash2level8},
    {"trash3level8", &T::trash3level8},
}};

void trashdetectorscript::bind(Binding<trashdetectorscript>& b) {
    for (const TrashField& f : kFields) b.field(f.name, f.member);
}

void trashdetectorscript::onTriggerEnter(const Collider& other) {
    const GameObject* entering = other.gameObject();
    if (!entering || entering->tag() != kTrashOutTag) return;
    // An empty reference is reported under its own field name and the loop goes on to the
    // remaining objects.
    for (const TrashField& f : kFields) switchObject(this->*f.member, true, f.name);
}

}  // namespace bv
