// The path follower against input no street gives: a truck whose physics blew up (NaN or
// infinite state) and road nodes absurdly far away. It must neither read out of its arrays, nor
// convert infinity to an integer, nor loop for as long as the distance is large.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frontends/common/path_follower.h"

namespace bv {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool finite(const DriveCommand& c) {
    return std::isfinite(c.throttle) && std::isfinite(c.brake) && std::isfinite(c.steer);
}

TEST(PathFollowerBadState, ATruckInANonFiniteStateStandsOnTheBrake) {
    PathFollower follower;
    follower.setPath({0, 0, 0}, {{0, 0, -5}, {0, 0, 50}, {40, 0, 50}}, {40, 0, 50}, 2);
    ASSERT_TRUE(follower.hasPath());
    const struct {
        Vec3 position, forward;
        float speed;
    } states[] = {
        {{kNaN, 0, 0}, {0, 0, 1}, 5},     {{0, 0, kInf}, {0, 0, 1}, 5},
        {{0, 0, 10}, {kNaN, 0, kNaN}, 5}, {{0, 0, 10}, {0, 0, 1}, kNaN},
        {{0, 0, 10}, {0, 0, 1}, -kInf},   {{0, 0, 10}, {0, 1, 0}, 5},  // facing straight up
    };
    for (const auto& s : states) {
        const DriveCommand cmd = follower.drive(s.position, s.forward, s.speed);
        EXPECT_TRUE(finite(cmd));
        EXPECT_EQ(cmd.brake, 1);
        EXPECT_EQ(cmd.throttle, 0);
        EXPECT_TRUE(std::isfinite(follower.progress()));
    }
    // Back to itself, it drives on.
    const DriveCommand cmd = follower.drive({0, 0, 1}, {0, 0, 1}, 0);
    EXPECT_GT(cmd.throttle, 0);
}

TEST(PathFollowerBadState, FarNodesGiveAShortFinitePathInABlink) {
    const float big = 2147483647.0f;
    const std::vector<std::vector<Vec3>> lines = {
        {{0, 0, 0}, {0, 0, 1e20f}},
        {{0, 0, 0}, {big, 0, 0}, {big, 0, big}},
        {{0, 0, 0}, {0, 0, 3e38f}, {-3e38f, 0, 3e38f}},
        {{0, 0, 0}, {kInf, 0, 0}, {0, 0, 40}, {kNaN, 0, 1}},
        {{0, 0, 0}, {0, 0, 90000}, {90000, 0, 90000}},  // far, but inside: sampled sparsely
    };
    for (const auto& line : lines) {
        PathFollower follower;
        follower.setPath({0, 0, 0}, line, line.back(), 2);
        EXPECT_LE(follower.points().size(), 10000u);
        for (Vec3 far : {Vec3{0, 0, 0}, Vec3{5, 0, 5}, Vec3{0, 0, 1e19f}}) {
            const DriveCommand cmd = follower.drive(far, {0, 0, 1}, 10);
            EXPECT_TRUE(finite(cmd));
        }
    }
    PathFollower none;
    none.setPath({kNaN, 0, 0}, {{0, 0, 0}, {0, 0, 10}}, {0, 0, 10}, 2);
    EXPECT_FALSE(none.hasPath());
    EXPECT_EQ(none.drive({0, 0, 0}, {0, 0, 1}, 0).brake, 1);
}

// The speed plan is made at setPath from the limits then: a later change of limits neither
// loses the straights' speed nor the braking for the end.
TEST(PathFollowerPlan, LimitsChangedAfterThePathStillPlanFromEveryPoint) {
    PathFollower follower;
    follower.setPath({0, 0, 0}, {{0, 0, -5}, {0, 0, 200}}, {0, 0, 200}, 0);
    DriveLimits faster;
    faster.cruise = 20;
    follower.setLimits(faster);
    follower.drive({0, 0, 1}, {0, 0, 1}, 10);
    EXPECT_FLOAT_EQ(follower.plannedSpeed(), DriveLimits{}.cruise);
    for (float z = 5; z <= 190; z += 5) follower.drive({0, 0, z}, {0, 0, 1}, 10);
    EXPECT_LT(follower.plannedSpeed(), 8);
}

}  // namespace
}  // namespace bv
