#pragma once
// Small helpers of the driving scene: the smooth follower `slider`, the position aligner
// `Main_Object` and the spinner `RotateWheels`.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

// Follows `target` at the offset it had at the start, closing `smoothing` × step of the gap in
// every physics step, so it never overshoots and stands still while the game is paused.
class slider : public Component {
public:
    static constexpr const char* kClassName = "slider";
    static void bind(Binding<slider>& b);
    void start() override;
    void fixedUpdate() override;

    Ref<GameObject> target;
    float smoothing = 5;

private:
    Vec3 offset{0, 0, 0};
};

// Keeps the object named "break" level with the one named "Race" along x, at z = 0; both are
// looked up by name in every frame, and without a "break" it does nothing.
class Main_Object : public Component {
public:
    static constexpr const char* kClassName = "Main_Object";
    static void bind(Binding<Main_Object>&) {}
    void update() override;
};

// Spins its object about its own axes by Rotation × scaled delta × Speed. Speed follows how fast
// the object travels along its parent's forward axis (m/s, negative in reverse), so a wheel on
// the truck turns with the truck: a Rotation of (360 / (2π r), 0, 0) rolls a wheel of radius r.
class RotateWheels : public Component {
public:
    static constexpr const char* kClassName = "RotateWheels";
    static void bind(Binding<RotateWheels>& b);
    void start() override;
    void update() override;

    Vec3 Rotation{0, 0, 0};  // degrees per second per unit of Speed

private:
    float Speed = 0;
    Vec3 lastPosition_{0, 0, 0};
};

}  // namespace bv
