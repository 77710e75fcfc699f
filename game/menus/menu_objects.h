#pragma once
// Checked access to the clip players the menu screens switch: an empty reference or a missing
// clip player is a set-up fault (reported once, naming the field) and nothing happens.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class Animation;
class Component;

// The clip player on `object`, or null after reporting a fault of `owner`.`field`.
Animation* clipPlayerOf(const Component& owner, const Ref<GameObject>& object,
                        std::string_view field);
// Switches the clip player on `object` on or off (the store's showcase, the menu's panels).
void enableClipPlayer(const Component& owner, const Ref<GameObject>& object,
                      std::string_view field, bool enabled);

}  // namespace bv
