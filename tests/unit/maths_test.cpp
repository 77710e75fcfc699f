// The engine's maths conventions against known values: look rotation with world up, spherical and
// normalised interpolation, Euler angles about z then x then y, rotation about own axes, move
// towards, and world transforms through a rotated, scaled parent (cached, and refreshed by every
// setter).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

Quat about(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(Quat a, Quat b) {
    if (angleDegrees(a, b) < 0.1f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.w << ", "
           << b.x << ", " << b.y << ", " << b.z << "), " << angleDegrees(a, b) << " degrees apart";
}

::testing::AssertionResult near(Vec3 a, Vec3 b) {
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

struct LookCase {
    const char* name;
    Vec3 direction;
    Quat expected;
};

class MathsLookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(MathsLookRotation, PointsForwardWithUpAsCloseToWorldUpAsItCan) {
    Quat q = lookRotation(GetParam().direction);
    EXPECT_TRUE(sameRotation(q, GetParam().expected));
    if (glm::length(GetParam().direction) > 0) {
        EXPECT_TRUE(near(q * kForward, glm::normalize(GetParam().direction)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MathsLookRotation,
    ::testing::Values(LookCase{"Forward", kZ, kIdentity},
                      LookCase{"Right", kX, about(90, kY)},
                      LookCase{"Back", -kZ, about(180, kY)},
                      LookCase{"LeftAndLonger", {-5, 0, 0}, about(-90, kY)},
                      LookCase{"DiagonalOnTheGround", {1, 0, 1}, about(45, kY)},
                      // Pitching up is a negative turn about +X (+X stays the right axis).
                      LookCase{"ForwardAndUp", {0, 1, 1}, about(-45, kX)},
                      LookCase{"RightAndDown", {1, -1, 0}, about(90, kY) * about(45, kX)},
                      LookCase{"StraightUp", kY, about(-90, kX)},
                      LookCase{"StraightDown", -kY, about(90, kX)},
                      LookCase{"ZeroIsIdentity", {0, 0, 0}, kIdentity}),
    [](const auto& info) { return std::string(info.param.name); });

// Any heading, including those just behind and nearly straight up: forward lands on it, the right
// axis stays level (no roll), to the float's precision.
TEST(Maths, LookRotationHasNoRollForAnyHeading) {
    for (Vec3 d : {Vec3{3, -2, -7}, Vec3{-0.001f, 0, -1}, Vec3{0.001f, 0, -1}, Vec3{1e-5f, 5, 0},
                   Vec3{-40, 0.5f, 0.25f}, Vec3{0.2f, -9, -0.1f}}) {
        const Quat q = lookRotation(d);
        EXPECT_NEAR(glm::length(q), 1, 1e-6f);
        EXPECT_LT(glm::length(q * kForward - glm::normalize(d)), 1e-6f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR((q * kX).y, 0, 1e-6f) << d.x << " " << d.y << " " << d.z;
    }
}

// A car or walker turns a part of the way a frame: turns small and large, by short steps and
// long, take exactly their share of the angle.
TEST(Maths, SlerpTakesItsShareOfTheAngle) {
    for (float degrees : {0.05f, 0.5f, 3.0f, 11.0f, 11.5f, 12.0f, 30.0f, 90.0f, 150.0f, 179.0f})
        for (float t : {0.0333f, 0.05f, 0.5f, 0.51f, 0.9f}) {
            const Quat a = about(30, kY), b = about(30 + degrees, kY), got = slerp(a, b, t),
                       want = about(30 + degrees * t, kY);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], 3e-7f) << degrees << " degrees, t " << t;
        }
}

struct InterpolationCase {
    const char* name;
    Quat a, b;
    float t;
    Quat expected;
};

class MathsInterpolation : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(MathsInterpolation, SlerpAndNlerpFollowTheShorterArcWithTClamped) {
    const auto& c = GetParam();
    EXPECT_TRUE(sameRotation(slerp(c.a, c.b, c.t), c.expected));
    // nlerp matches slerp at the ends and the midpoint.
    if (c.t <= 0 || c.t >= 1 || c.t == 0.5f) {
        EXPECT_TRUE(sameRotation(nlerp(c.a, c.b, c.t), c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MathsInterpolation,
    ::testing::Values(
        InterpolationCase{"Half", kIdentity, about(90, kY), 0.5f, about(45, kY)},
        InterpolationCase{"Quarter", kIdentity, about(90, kY), 0.25f, about(22.5f, kY)},
        InterpolationCase{"QuarterOfALongTurn", about(10, kX), about(170, kX), 0.25f, about(50, kX)},
        InterpolationCase{"ShorterArcOfANegatedQuaternion", kIdentity, -about(90, kY), 0.5f,
                          about(45, kY)},
        InterpolationCase{"ShorterArcOf270Degrees", kIdentity, about(270, kY), 0.5f, about(-45, kY)},
        InterpolationCase{"BelowZeroClamps", about(20, kZ), about(80, kZ), -1, about(20, kZ)},
        InterpolationCase{"AboveOneClamps", about(20, kZ), about(80, kZ), 3, about(80, kZ)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Maths, LerpAndMoveTowardsNeverOvershoot) {
    EXPECT_TRUE(near(lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.3f), {3, 0, 0}));
    EXPECT_TRUE(near(lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_TRUE(near(moveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(near(moveTowards({0, 0, 0}, {3, 4, 0}, 7), {3, 4, 0}));
    EXPECT_TRUE(near(moveTowards({1, 1, 1}, {1, 1, 1}, 1), {1, 1, 1}));
}

// Euler angles turn about z first, then x, then y: each case tells the orders apart.
struct EulerCase {
    const char* name;
    Vec3 degrees, vector, expected;
};

class MathsEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(MathsEuler, TurnsAboutZThenXThenY) {
    const auto& c = GetParam();
    EXPECT_TRUE(near(eulerDegrees(c.degrees) * c.vector, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    , MathsEuler,
    ::testing::Values(EulerCase{"PitchDown", {90, 0, 0}, kZ, -kY},
                      EulerCase{"YawRight", {0, 90, 0}, kZ, kX},
                      EulerCase{"Roll", {0, 0, 90}, kX, kY},
                      EulerCase{"XBeforeY", {90, 90, 0}, kZ, -kY},
                      EulerCase{"ZBeforeY", {0, 90, 90}, kX, kY},
                      EulerCase{"ZBeforeX", {90, 0, 90}, kX, kZ}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Maths, EulerAnglesReadBackInZeroTo360) {
    struct {
        Vec3 in, out;
    } cases[] = {{{30, 45, 60}, {30, 45, 60}},
                 {{-30, 0, 0}, {330, 0, 0}},
                 {{0, -90, 0}, {0, 270, 0}},
                 {{10, 370, -10}, {10, 10, 350}},
                 {{0, 90, 0}, {0, 90, 0}},
                 {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        Vec3 e = toEulerDegrees(eulerDegrees(c.in));
        EXPECT_TRUE(near(e, c.out)) << c.in.x << " " << c.in.y << " " << c.in.z;
        // Never -0, which the console would show as "-0".
        EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z));
    }
    // Any rotation, also pitched straight up or down, reads back as angles that make it again.
    for (Vec3 e : {Vec3{-80, 200, 45}, Vec3{89, 10, 20}, Vec3{90, 30, 40}, Vec3{-90, 30, 40},
                   Vec3{135, 60, -45}}) {
        Quat q = eulerDegrees(e);
        EXPECT_TRUE(sameRotation(eulerDegrees(toEulerDegrees(q)), q)) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Maths, RotateAboutOwnAxesTurnsInTheObjectsFrame) {
    Scene scene("maths", 0);
    GameObject* o = scene.addRoot("o");
    o->setLocalRotation(about(90, kY));  // facing +X; its own right axis is world -Z
    o->rotateOwnAxes({90, 0, 0});        // pitch down about that right axis
    EXPECT_TRUE(near(o->forward(), -kY));
    EXPECT_TRUE(near(o->right(), -kZ));
}

TEST(MathsTransform, WorldValuesGoThroughARotatedScaledParentAndBack) {
    Scene scene("maths", 0);
    GameObject* parent = scene.addRoot("parent");
    parent->setLocalPosition({1, 0, 0});
    parent->setLocalRotation(about(90, kY));
    parent->setLocalScale({2, 2, 2});
    GameObject* child = parent->addChild("child");
    child->setLocalPosition({0, 0, 1});
    child->setLocalRotation(about(90, kY));

    EXPECT_TRUE(near(child->position(), {3, 0, 0}));
    EXPECT_TRUE(sameRotation(child->rotation(), about(180, kY)));
    EXPECT_TRUE(near(child->forward(), -kZ));

    child->setPosition({1, 5, -4});
    EXPECT_TRUE(near(child->position(), {1, 5, -4}));
    EXPECT_TRUE(near(child->localPosition(), {2, 2.5f, 0}));
    child->lookAt({1, 5, 0});
    EXPECT_TRUE(near(child->forward(), kZ));
    EXPECT_TRUE(sameRotation(child->localRotation(), about(-90, kY)));
}

// A root, its child and its grandchild.
struct Chain {
    Scene scene{"maths", 0};
    GameObject* root = scene.addRoot("root");
    GameObject* mid = root->addChild("mid");
    GameObject* leaf = mid->addChild("leaf");
};

// World values are cached: every setter, on the object or an ancestor at any depth, must make the
// next query see the new values, and the matrix must agree with them.
TEST(MathsTransform, CachedWorldValuesFollowEverySetterAboveAndOnTheObject) {
    Chain chain;
    GameObject *root = chain.root, *mid = chain.mid, *leaf = chain.leaf;
    leaf->setLocalPosition({0, 0, 1});
    EXPECT_TRUE(near(leaf->position(), {0, 0, 1}));  // cached from here on

    root->setLocalPosition({5, 0, 0});
    EXPECT_TRUE(near(leaf->position(), {5, 0, 1}));
    mid->setLocalRotation(about(90, kY));
    EXPECT_TRUE(near(leaf->position(), {6, 0, 0}));
    root->setLocalScale({2, 2, 2});
    EXPECT_TRUE(near(leaf->position(), {7, 0, 0}));
    EXPECT_TRUE(near(leaf->lossyScale(), {2, 2, 2}));
    root->rotateOwnAxes({0, 90, 0});
    EXPECT_TRUE(near(leaf->position(), {5, 0, -2}));
    root->setRotation(kIdentity);
    mid->setPosition({0, 3, 0});
    EXPECT_TRUE(near(leaf->position(), {2, 3, 0}));
    mid->lookAt({0, 3, 10});
    EXPECT_TRUE(near(leaf->position(), {0, 3, 2}));
    GameObject* late = leaf->addChild("late");
    late->setLocalPosition({1, 0, 0});
    EXPECT_TRUE(near(late->position(), {2, 3, 2}));

    const glm::mat4& m = late->worldMatrix();
    EXPECT_TRUE(near(Vec3(m * glm::vec4(0, 0, 0, 1)), late->position()));
    EXPECT_TRUE(near(Vec3(m * glm::vec4(0, 0, 1, 0)), late->forward() * 2.0f));
    root->setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(Vec3(late->worldMatrix()[3]), {-3, 3, 2}));

    // Back at the origin, unturned and unscaled: the children's world values are their own again.
    root->setLocalScale({1, 1, 1});
    mid->setPosition({4, 0, 0});
    EXPECT_TRUE(near(mid->localPosition(), {4, 0, 0}));
    EXPECT_TRUE(near(late->position(), {5, 0, 1}));
    mid->setRotation(about(90, kY));
    EXPECT_TRUE(sameRotation(mid->localRotation(), about(90, kY)));
    EXPECT_TRUE(near(late->position(), {5, 0, -1}));
}

// A setter on an object whose world values are clean and are its own (a root, or a child of a
// group that stands at the origin unturned) writes them through; moved, read and moved again in
// turn, as a walker is each frame, it and its children must still see every step, and the
// group's own move must still reach them.
TEST(MathsTransform, SettersReadBackAtOnceUnderAGroupThatAddsNothing) {
    Chain chain;
    GameObject *group = chain.root, *walker = chain.mid, *head = chain.leaf;
    head->setLocalPosition({0, 1, 1});
    for (float step = 1; step <= 3; ++step) {
        walker->setLocalPosition({step, 0, 0});
        EXPECT_TRUE(near(walker->position(), {step, 0, 0}));
        EXPECT_TRUE(near(head->position(), Vec3{step, 0, 0} + walker->rotation() * Vec3{0, 1, 1}));
        walker->setRotation(about(90 * step, kY));
        EXPECT_TRUE(sameRotation(walker->rotation(), about(90 * step, kY)));
        EXPECT_TRUE(near(Vec3(walker->worldMatrix()[3]), {step, 0, 0}));
        EXPECT_TRUE(near(walker->forward(), about(90 * step, kY) * kZ));
    }
    walker->setRotation(kIdentity);
    group->setLocalPosition({0, 0, 5});
    EXPECT_TRUE(near(head->position(), {3, 1, 6}));
    walker->setLocalPosition({1, 0, 0});
    EXPECT_TRUE(near(walker->position(), {1, 0, 5}));
    EXPECT_TRUE(near(head->position(), {1, 1, 6}));
    group->setLocalPosition({0, 0, 0});
    walker->setLocalScale({2, 2, 2});
    EXPECT_TRUE(near(walker->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(head->position(), {1, 2, 2}));
    walker->setLocalPosition({0, 0, 0});
    walker->setLocalScale({1, 1, 1});
    GameObject* late = walker->addChild("late");  // under a group and a walker that add nothing
    late->setLocalPosition({0, 0, 3});
    EXPECT_TRUE(near(late->position(), {0, 0, 3}));
    walker->setLocalPosition({4, 0, 0});
    EXPECT_TRUE(near(late->position(), {4, 0, 3}));
}

}  // namespace
}  // namespace bv
