#pragma once
// The progress reset: once, when it starts, stores 0 under every per-run key (the free-mode
// switch, the loading hand-over flag, every level and point activity key, the dump-point mark and
// the completed marks). Unlocks, colour, sound, steering mode and the points' own keys stay.
// It sits in the level selection scene, which every new run passes before anything is stored.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class resetmap : public Component {
public:
    static constexpr const char* kClassName = "resetmap";
    static void bind(Binding<resetmap>& b);

    // The whole reset: 36 stores of 35 keys.
    void start() override;
};

}  // namespace bv
