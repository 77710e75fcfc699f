#pragma once
// LookAtBehaviour: the direction pointer over the truck. Every frame it turns its object toward the
// current target of the level, which it learns only from the level and point activity keys: each
// key maps to one of 25 target objects placed at the collection points and the dump point.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class LookAtBehaviour : public Component {
public:
    static constexpr const char* kClassName = "LookAtBehaviour";
    static void bind(Binding<LookAtBehaviour>& b);

    // Clears "point2 is disable" and reports empty targets once.
    void start() override;
    // Faces level 2's first point while "level2 is active", then the first key of the chain at 1
    // overrides it; with no chain key at 1 the direction stays.
    void update() override;

    // The target places, one per key (level 1's point is Target15, level 2's first Target1).
    Ref<GameObject> Target1, Target2, Target3, Target4, Target5, Target6, Target7, Target8,
        Target9, Target10, Target11, Target12, Target13, Target14, Target15, Target16, Target17,
        Target18, Target19, Target20, Target21, Target22, Target23, Target24, Target25;
    Ref<GameObject> cube;  // kept for the scene; used by no operation

private:
    void face(const Ref<GameObject>& target);
};

}  // namespace bv
