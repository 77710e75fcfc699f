#pragma once
// WayPoint: a patrol walker. It walks its object from point to point through the character mover
// on the same object, so walls stop or deflect it, aiming at each point at its own height and
// sliding straight at it while its body turns to face it. At each point it waits
// `pauseDuration` s of game time; after the last it starts again at the first (with `loop`, after
// one still frame) or stays for good.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class CharacterController;

class WayPoint : public Component {
public:
    static constexpr const char* kClassName = "WayPoint";
    static void bind(Binding<WayPoint>& b);

    // Takes the character mover of its own object.
    void start() override;
    // patrol while the index is inside the list; past its end, with loop, back to point 0.
    void update() override;
    // One step towards the current point.
    void patrol();

    static constexpr float kArrived = 0.5f;

    std::vector<Ref<GameObject>> waypoint;
    float patrolSpeed = 3;
    bool loop = true;
    float dampingLook = 6;
    float pauseDuration = 0;

private:
    float curTime = 0;
    int currentWaypoint = 0;
    Ref<CharacterController> character;
};

}  // namespace bv
