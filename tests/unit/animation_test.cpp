// Clip players: tracks interpolated between keys ("active" steps), a non-looping clip that stops
// at its end, a looping one that wraps, scaled time (0 holds it) and players that do not run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

::testing::AssertionResult near(Vec3 a, Vec3 b) {
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// A truck with an arm and a light; its clip swings the arm out then up over 2 s, turns the truck
// a quarter turn, and switches the light off after 1 s.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        auto scene = std::make_unique<Scene>("animation", 0);
        truck = scene->addRoot("truck");
        arm = truck->addChild("arm");
        light = truck->addChild("light");
        auto clip = std::make_unique<AnimationClip>();
        clip->name = "Swing";
        clip->length = 2;
        clip->tracks = {
            {"arm", "position", {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {2, 4, 0}}}},
            {"", "rotation", {{0, {0, 0, 0}}, {2, {0, 90, 0}}}},
            {"light", "active", {{0, {1, 0, 0}}, {1, {0, 0, 0}}}},
        };
        swing = clip.get();
        scene->assets().clips.push_back(std::move(clip));
        auto idle = std::make_unique<AnimationClip>();
        idle->name = "Idle";
        idle->length = 1;
        idle->loop = true;
        idle->tracks = {{"arm", "scale", {{0, {1, 1, 1}}, {1, {3, 3, 3}}}}};
        scene->assets().clips.push_back(std::move(idle));

        player = truck->addComponent<Animation>();
        player->clip = swing;
        player->clips = {swing, scene->assets().clips.back().get()};
        player->playAutomatically = true;
        engine.setScene(std::move(scene));
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += 0.25f) engine.frame(0.25f);
    }
    float yaw() const { return toEulerDegrees(truck->localRotation()).y; }

    Engine engine;
    GameObject *truck, *arm, *light;
    AnimationClip* swing;
    Animation* player;
};

TEST_F(AnimationTest, TracksAreInterpolatedBetweenKeysAndActiveSteps) {
    struct {
        float time;
        Vec3 arm;
        float yaw;
        bool lightOn;
    } cases[] = {{0.25f, {0.5f, 0, 0}, 11.25f, true}, {0.5f, {1, 0, 0}, 22.5f, true},
                 {0.75f, {1.5f, 0, 0}, 33.75f, true}, {1.0f, {2, 0, 0}, 45, false},
                 {1.5f, {2, 2, 0}, 67.5f, false},     {1.75f, {2, 3, 0}, 78.75f, false}};
    float at = 0;
    for (const auto& c : cases) {
        run(c.time - at);
        at = c.time;
        EXPECT_FLOAT_EQ(player->clipTime(), c.time);
        EXPECT_TRUE(near(arm->localPosition(), c.arm)) << "at " << c.time;
        EXPECT_NEAR(yaw(), c.yaw, 0.01f) << "at " << c.time;
        EXPECT_EQ(light->activeSelf(), c.lightOn) << "at " << c.time;
    }
}

TEST_F(AnimationTest, NonLoopingClipStopsAtItsEndWithItsLastValues) {
    run(2.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(near(arm->localPosition(), {2, 4, 0}));
    EXPECT_NEAR(yaw(), 90, 0.01f);
    // Stopped: it writes nothing more.
    arm->setLocalPosition({9, 9, 9});
    run(1);
    EXPECT_TRUE(near(arm->localPosition(), {9, 9, 9}));
}

TEST_F(AnimationTest, LoopingClipWraps) {
    run(0.25f);
    ASSERT_TRUE(player->play("Idle"));
    run(1.5f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->clipTime(), 0.5f);
    EXPECT_TRUE(near(arm->localScale(), {2, 2, 2}));
}

TEST_F(AnimationTest, TimeScaleZeroHoldsTheClip) {
    run(0.5f);
    engine.setTimeScale(0);
    run(3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->clipTime(), 0.5f);
    EXPECT_TRUE(near(arm->localPosition(), {1, 0, 0}));
    engine.setTimeScale(0.5f);
    run(1);
    EXPECT_FLOAT_EQ(player->clipTime(), 1.0f);
    EXPECT_TRUE(near(arm->localPosition(), {2, 0, 0}));
}

TEST_F(AnimationTest, PlayerThatDoesNotRunHoldsItsClip) {
    run(0.5f);
    player->setEnabled(false);
    run(1);
    EXPECT_FLOAT_EQ(player->clipTime(), 0.5f);
    player->setEnabled(true);
    truck->setActive(false);
    run(1);
    EXPECT_FLOAT_EQ(player->clipTime(), 0.5f);
    truck->setActive(true);
    run(0.5f);
    EXPECT_FLOAT_EQ(player->clipTime(), 1.0f);
}

// A player whose object an earlier player's track switches off in the animation phase does not
// play in that frame.
TEST_F(AnimationTest, PlayerSwitchedOffByAnEarlierTrackStopsInThatFrame) {
    auto* lightPlayer = light->addComponent<Animation>();
    lightPlayer->clip = player->clips.back();  // the looping Idle, 1 s
    lightPlayer->playAutomatically = true;
    run(0.75f);
    EXPECT_FLOAT_EQ(lightPlayer->clipTime(), 0.75f);
    run(0.25f);  // the swing switches the light off at 1 s, before the light's player plays
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FLOAT_EQ(lightPlayer->clipTime(), 0.75f);
}

// A track writes the object at its path now: one missing at first is written once it is made,
// and one destroyed and made again is the new one.
TEST_F(AnimationTest, TracksFollowObjectsMadeAndDestroyedAtTheirPaths) {
    swing->tracks.push_back({"lamp", "active", {{0, {1, 0, 0}}, {1, {0, 0, 0}}}});
    run(0.25f);
    GameObject* lamp = truck->addChild("lamp");
    run(0.75f);
    EXPECT_FALSE(lamp->activeSelf()) << "switched off at 1 s";
    arm->destroy();
    run(0.25f);  // destroyed at the end of the frame
    GameObject* newArm = truck->addChild("arm");
    run(0.25f);
    EXPECT_TRUE(near(newArm->localPosition(), {2, 2, 0}));
}

TEST_F(AnimationTest, TracksChangedWhilePlayingAreFollowed) {
    GameObject* lamp = truck->addChild("lamp");
    run(0.5f);
    swing->tracks.push_back({"lamp", "active", {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}});
    run(0.25f);
    EXPECT_FALSE(lamp->activeSelf()) << "a track added while the clip plays";
    // Fewer tracks, other objects: the arm stays where it was left.
    const Vec3 armAt = arm->localPosition();
    swing->tracks = {{"lamp", "position", {{0, {0, 0, 0}}, {2, {0, 8, 0}}}},
                     {"light", "scale", {{0, {5, 5, 5}}}}};
    run(0.25f);
    EXPECT_TRUE(near(lamp->localPosition(), {0, 4, 0}));
    EXPECT_TRUE(near(light->localScale(), {5, 5, 5}));
    EXPECT_TRUE(near(arm->localPosition(), armAt));
}

TEST_F(AnimationTest, PlaysClipsByNameFromTheStart) {
    run(0.5f);
    EXPECT_FALSE(player->play("Nosuch"));
    EXPECT_EQ(player->currentClip(), swing);  // an unknown name changes nothing
    EXPECT_TRUE(player->play("Swing"));
    EXPECT_FLOAT_EQ(player->clipTime(), 0);
    run(0.25f);
    EXPECT_TRUE(near(arm->localPosition(), {0.5f, 0, 0}));
    player->stop();
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace bv
