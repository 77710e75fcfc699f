#pragma once
// Time as the game sees it. Scaled = unscaled x time scale; the game clock is the sum of scaled
// frame times. The time scale is the game's pause switch: at 0 everything on scaled time stands
// still while input and the front end go on.
namespace bv {

struct Time {
    static constexpr double kFixedDelta = 0.02;

    float deltaTime = 0;          // this frame's scaled delta
    float unscaledDeltaTime = 0;  // this frame's real delta
    float timeScale = 1;
    double time = 0;              // game clock, scaled seconds
    double unscaledTime = 0;
    double physicsAccumulator = 0;
    float fixedDeltaTime = static_cast<float>(kFixedDelta);
    long long frameCount = 0;
};

}  // namespace bv
