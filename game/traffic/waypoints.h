#pragma once
// waypoints: a traffic car. It steers towards the current marker of its looping route and drives
// its physics body at `speed` along its own forward direction, spinning its wheels. Reaching the
// current marker in a level whose cars flag is set switches that level's row of the car table and
// moves on to the next marker. The truck ("Player") or another car ("Traffic") touching it stops
// it for 6 s; the truck leaving stops it for 4 s. Every stop schedules its own resume, none is
// cancelled, so the first resume due ends the stop.
#include <array>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class Rigidbody;

class waypoints : public Component {
public:
    static constexpr const char* kClassName = "waypoints";
    static void bind(Binding<waypoints>& b);

    void start() override;
    void update() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerExit(const Collider& other) override;

    // Delayed call: drive again.
    void movecars();
    // The drive step; does nothing when `go` is false (the frame always passes true).
    void move(bool go);
    void moveOp(int go) { move(go != 0); }
    // Turns one wheel by −10 degrees about its own x axis: per frame, not scaled by time.
    void wheelRotate(GameObject& wheel);

    // The switchable objects in the car table's column order (there is no sixth car).
    static constexpr int kSwitched = 10;
    // The car table: row N - 1 gives each switchable object its state in level N.
    static const std::array<std::array<bool, kSwitched>, 8> kCarTable;
    static constexpr float kTouchPause = 6, kLeavePause = 4;
    static constexpr float kWheelStep = -10;

    float speed = 2;
    int waypoint = 5;
    std::vector<Ref<GameObject>> target;
    std::vector<Ref<GameObject>> Wheelmesh;
    Quat rotation{1, 0, 0, 0};
    Ref<GameObject> temp;

private:
    // Read every frame: kept beside the fields above, ahead of the car table's objects.
    bool isMov = false;
    Rigidbody* body_ = nullptr;

public:
    Ref<GameObject> car1, car2, car3, car4, car5, car7, car8, car9, car10, car11;

    bool moving() const { return isMov; }

private:
    // The marker at index `waypoint`, or null (reported once) when the index is off the route.
    GameObject* currentMarker() const;
    // The level whose cars flag is set and is the one being played, or 0.
    static int carsLevel();
    void applyRow(int level);
};

}  // namespace bv
