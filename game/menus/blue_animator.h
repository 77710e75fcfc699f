#pragma once
// A store helper: stops the blue showcase truck's animation at start and, while "store" is the
// loaded scene, prints "native ad hide" every frame and returns to level selection on Back
// (without an ad).
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

class blueanimator : public Component {
public:
    static constexpr const char* kClassName = "blueanimator";
    static void bind(Binding<blueanimator>& b);

    // Disables Bluetruck's clip player.
    void start() override;
    // The debug line and the Back key, in the store only.
    void update() override;

    Ref<GameObject> Bluetruck;  // carries an Animation
};

}  // namespace bv
