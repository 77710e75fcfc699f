#pragma once
// The free-mode objects of the gameplay scene: freemoed switches on the first 1 to 7 of them,
// when "freemodepoints" is 1. The level manager enables this component in free-mode runs
// ("freemodescriptoff" not 1) and disables it otherwise.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

class freemodepoints : public Component {
public:
    static constexpr const char* kClassName = "freemodepoints";
    static void bind(Binding<freemodepoints>& b);

    // Bound in the gameplay scene: draws how many objects to show and shows the first ones.
    void freemoed();

    std::vector<Ref<GameObject>> lockimges;  // the free-mode objects, at least 7

    static constexpr int kMinObjects = 1;
    static constexpr int kPastMaxObjects = 8;

private:
    int flag = 0;  // how many objects the last call switched on
};

}  // namespace bv
