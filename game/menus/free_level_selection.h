#pragma once
// The free-level entries: revealed at start when any of "freelevel1" ... "freelevel8" is 1.
// Nothing in the game stores those keys, so as shipped the entries stay as the scene set them.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

class freelevelselection : public Component {
public:
    static constexpr const char* kClassName = "freelevelselection";
    static void bind(Binding<freelevelselection>& b);

    // Reads the eight keys; every key at 1 activates all nine entries again.
    void start() override;

    std::vector<Ref<GameObject>> freelevel;  // the free-level entries, at least 9

    static constexpr int kEntries = 9;
};

}  // namespace bv
