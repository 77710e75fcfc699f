#pragma once
// pickupgarbage: the pickup button's component. A press hides the button and the driving
// controls, stops wheel steering, shows the fill image and raises the pickup request flag
// `checkanimation`; the active collection point or dump point takes the request in its next poll
// (takeRequest). The four shared objects the press acts on are read from level 3's first point.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class colliderscriptllevel3p222;

class pickupgarbage : public Component {
public:
    static constexpr const char* kClassName = "pickupgarbage";
    static void bind(Binding<pickupgarbage>& b);

    // Gameplay scene start: the flag goes down and "pickuptrash" = 0.
    void start() override;
    // The pickup button was clicked (bound by name in the scene).
    void pickupanim();

    // The poll of every collection point and the dump point, once it has seen the flag up: with
    // "pickuptrash" = 1 hides `collidercube` and schedules the taker's `pickupanimation` in 3 s;
    // lowers the flag in any case, so one press starts at most one sequence.
    static void takeRequest(Component& taker, const Ref<GameObject>& collidercube);

    Ref<GameObject> pickupbtn;                        // the button itself
    Ref<colliderscriptllevel3p222> pickupanimation;  // reached for steeringwheel,
                                                      // missioncontrolls, fillimg and check

    // The pickup request flag, one for the whole game: raised by a press, lowered by a poll.
    static bool checkanimation;

    static constexpr float kPickupDelay = 3.0f;  // from the request to the clip
};

}  // namespace bv
