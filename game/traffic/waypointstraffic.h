#pragma once
// waypointstraffic: a pedestrian walking an endless circuit of four points over the terrain,
// pausing at each: the start point (1 s), then target2 (0.5 s), target3 (1 s), target4 (0.5 s)
// and the start point again. It moves its own transform (no physics body), glued to the active
// terrain's height, and plays "Walk" or "Idle" on its clip player. Arrival is measured in three
// dimensions before the step, turning ignores height, and exactly 3 units does neither. The
// waits are timed routines in scaled time; a numbered leg starts another in every frame the
// walker is still within reach of its goal, and the first to run out moves it on.
#include <cstddef>
#include <string_view>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/terrain.h"

namespace bv {

class Animation;

class waypointstraffic : public Component {
public:
    static constexpr const char* kClassName = "waypointstraffic";
    static void bind(Binding<waypointstraffic>& b);

    ~waypointstraffic() override;
    void start() override;
    // The ground snap, then the legs in table order.
    void update() override;

    // The wait routines: wait `waitTime` s of game time, then set `number` to 1, 2, 3 or 4.
    Routine Waitone(float waitTime);
    Routine Waittwo(float waitTime);
    Routine Waitthree(float waitTime);
    Routine Waitfour(float waitTime);

    static constexpr float kReach = 3;
    // The waits one walker may have running at once (its longest, 1 s, at 60 frames a second).
    static constexpr std::size_t kWaitsAtOnce = 64;

    float moveSpeed = 3;
    Ref<GameObject> starttarget, target2, target3, target4;
    Ref<GameObject> myTransform;

private:
    using WaitRoutine = Routine (waypointstraffic::*)(float);
    // A leg of the circuit: its goal, the wait there and the routine that moves the walker on.
    struct Leg {
        Ref<GameObject> waypointstraffic::*goal;
        const char* field;
        float waitTime;
        WaitRoutine routine;
    };
    static const Leg kLegs[4];  // legs 1 to 4; leg 4 (back to the start) is also the first
    // The numbered leg `number` walks, or null while it is none of 1 to 4.
    static const Leg* legFor(float number);
    // One leg's approach to its goal from `at`, the walker's position this frame, which a step
    // of `dt` s moves on (and sets `moved`); true when it arrived this frame (and started its
    // wait).
    bool approach(const Leg& leg, GameObject& self, float dt, Vec3& at, bool& moved);
    // The clips the walker plays.
    static constexpr std::string_view kWalk = "Walk", kIdle = "Idle";
    static constexpr std::size_t kClipName = 4;
    void play(std::string_view clip);
    // The one wait the four routines share: `waitTime` s, then `number` = `leg`.
    Routine waitThenGo(float waitTime, float leg);

    float rotationSpeed = 3;
    float distance = 0;
    bool starttar = true;
    float number = 0;
    Animation* clips_ = nullptr;
    // The ground's cell the walker stood in last frame (a walker keeps to one for many frames).
    Terrain::Cell groundCell_;
    bool waitsExpected_ = false;
};

}  // namespace bv
