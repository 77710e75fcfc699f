// Pedestrians (waypointstraffic) and patrol walkers (WayPoint): arrival, the waits and their
// repeats, reach measured in three dimensions, the pause, and the patrol's points, waits, loop and
// walls.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/animation/animation.h"
#include "engine/scene/assets.h"
#include "game/traffic/way_point.h"
#include "game/traffic/waypointstraffic.h"
#include "tests/unit/scene_text_fixture.h"

namespace bv::test {
namespace {

// The scene text lists both clips by name and the tests compare `clip()` with the same words, so a
// rename has to be made in all of these places.
constexpr const char* kWalkerAssets =
    R"({"clips": [{"name": "Walk", "length": 1, "loop": true}, {"name": "Idle", "length": 1, "loop": true}]})";

// Where the goals stand, in the order the scene wires them: starttarget, target2, target3,
// target4. `start` is the first goal, not the place where the walker is put down.
struct Goals {
    Vec3 start, second, third, fourth;
};

// Writes a position as a JSON array, ready to drop into the scene text.
std::string vec(Vec3 v) {
    return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
}

// Flat terrain at height 0 round the origin, a walker at `at` and its four goals.
std::string pedestrianScene(Vec3 at, const Goals& g) {
    // Doubled braces come out as single JSON braces; the plain pairs take the arguments in order,
    // the four goals first and the walker's place last. The terrain's two points a side, 200 apart
    // from -100, cover -100 to 100 on both axes, so goals and walker have to lie inside that.
    return fmt::format(R"(
      {{"name": "ground", "position": [-100, 0, -100], "components": [{{"class": "Terrain", "width": 2, "length": 2, "spacing": 200, "heights": [0, 0, 0, 0]}}]}},
      {{"name": "goals", "children": [{{"name": "a", "position": {}}}, {{"name": "b", "position": {}}},
                                     {{"name": "c", "position": {}}}, {{"name": "d", "position": {}}}]}},
      {{"name": "walker", "position": {}, "components": [
        {{"class": "Animation", "clips": ["Walk", "Idle"]}},
        {{"class": "waypointstraffic", "starttarget": "/goals/a", "target2": "/goals/b", "target3": "/goals/c", "target4": "/goals/d"}}]}})",
                       vec(g.start), vec(g.second), vec(g.third), vec(g.fourth), vec(at));
}

class Pedestrian : public SceneTextTest {
protected:
    void start(Vec3 at, const Goals& g) {
        load(pedestrianScene(at, g), false, kWalkerAssets);
    }
    waypointstraffic& walker() { return component<waypointstraffic>("/walker"); }
    // The leg being walked: 0 on the way to starttarget, 1 to 3 towards target2 to target4, and 4
    // back to starttarget, after which it is 1 again.
    double number() { return field(walker(), "number"); }
    std::string clip() {
        const Animation& a = component<Animation>("/walker");
        return a.currentClip() ? a.currentClip()->name : "none";
    }
    // Frames until `number` reads `n`; the seconds that took, or -1 within `limit`.
    double secondsUntilNumber(double n, double limit = 30) {
        // The limit is in seconds at 60 frames each, so 30 allows 1,800 frames. The number is read
        // before a frame is run: if it is already `n`, the answer is 0 and no time passes.
        for (int i = 0; i < limit * 60; ++i) {
            if (number() == n) return i * double{kFrame};
            frames(1);
        }
        return -1;
    }
    // A square circuit of 20 m round the origin.
    static constexpr Goals kSquare{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
};

// (1, 0, 1) is about 1.41 from the goal at the origin, inside the reach of 3, so there is no walk
// before the first wait.
TEST_F(Pedestrian, StartingWithinReachOfItsStartItIdlesThenSetsOffASecondLater) {
    start({1, 0, 1}, kSquare);
    frames(1);
    EXPECT_EQ(clip(), "Idle");
    EXPECT_EQ(field(walker(), "starttar"), 0);
    EXPECT_NEAR(secondsUntilNumber(1), 1, 2 * kFrame);
    frames(2);
    EXPECT_EQ(clip(), "Walk");
}

TEST_F(Pedestrian, WalksTheCircuitOnTheGroundWithItsWaits) {
    start({-10, 5, 0}, kSquare);
    frames(1);
    EXPECT_NEAR(object("/walker").position().y, 0, 1e-4);  // snapped to the ground first
    EXPECT_EQ(clip(), "Walk");
    // Each search goes on from where the last one ended, so this checks the order of the legs too,
    // and the closing 1 shows the wrap after leg 4.
    for (double leg : {1.0, 2.0, 3.0, 4.0, 1.0}) EXPECT_GE(secondsUntilNumber(leg), 0) << leg;
    EXPECT_LT(glm::length(object("/walker").position() - kSquare.start), 3.5f);
}

// The walker is held to the ground, so even right below the goal it is still 4 away, more than the
// reach of 3.
TEST_F(Pedestrian, AGoalHighAboveTheGroundIsNeverReached) {
    Goals g = kSquare;
    g.start = {5, 4, 0};
    start({-5, 0, 0}, g);
    run(20);
    EXPECT_EQ(clip(), "Walk");
    EXPECT_EQ(field(walker(), "starttar"), 1);
    EXPECT_EQ(number(), 0);
}

// The places are whole numbers, so the distance is exactly 3 and the test sits on the boundary
// itself. The clip "none" shows that neither the walk nor the wait has begun.
TEST_F(Pedestrian, ExactlyThreeUnitsAwayItNeitherWalksNorWaits) {
    Goals g = kSquare;
    g.start = {3, 0, 0};
    start({0, 0, 0}, g);
    run(2);
    EXPECT_EQ(clip(), "none");
    EXPECT_EQ(object("/walker").position(), Vec3(0, 0, 0));
    EXPECT_EQ(field(walker(), "starttar"), 1);
}

TEST_F(Pedestrian, TwoCloseGoalsHoldItForUpToTheSumOfTheirWaits) {
    // target3 (1 s) and target4 (0.5 s) 2 m apart on its way: it is within reach of target4 as
    // soon as that leg begins. The later waits of target3 set its leg back after target4's own
    // waits moved it on, so it leaves target4 for good no earlier than target4's 0.5 s and no
    // later than 1 + 0.5 s after reaching it.
    start({0, 0, 0}, Goals{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {10, 0, 8}});
    ASSERT_GE(secondsUntilNumber(3), 0);
    const double reached = engine.time().time;
    double leftForGood = -1;
    for (int i = 0; i < 4 * 60; ++i) {
        const double before = number();
        frames(1);
        // Leg 4 may be entered more than once as the waits of target3 set the number back. Each
        // entry overwrites the time, so the last one stands; with no entry it stays -1 and the
        // lower bound below fails.
        if (number() == 4 && before != 4) leftForGood = engine.time().time;
    }
    const double stay = leftForGood - reached;
    EXPECT_GE(stay, 0.5 - kFrame);
    EXPECT_LE(stay, 1.5 + 2 * kFrame);
    EXPECT_EQ(number(), 4);
}

TEST_F(Pedestrian, APauseKeepsTheRestOfTheWait) {
    start({1, 0, 1}, kSquare);
    run(0.5);
    engine.setTimeScale(0);
    run(5);
    // Half of the one-second wait is used up before the pause. Were the five paused seconds
    // counted, the number would already be 1 here.
    EXPECT_EQ(number(), 0);
    const Vec3 paused = object("/walker").position();
    engine.setTimeScale(1);
    EXPECT_NEAR(secondsUntilNumber(1), 0.5, 2 * kFrame);
    EXPECT_EQ(object("/walker").position(), paused);
}

TEST_F(Pedestrian, PausedMidWayItNeitherTurnsNorSteps) {
    start({-10, 0, 0}, kSquare);
    run(0.5);
    engine.setTimeScale(0);
    const Vec3 at = object("/walker").position();
    const Quat facing = object("/walker").rotation();
    run(2);
    EXPECT_EQ(object("/walker").position(), at);
    // Compares the directions faced rather than the quaternions, since a quaternion and its
    // negative are the same rotation.
    EXPECT_LT(glm::length(object("/walker").forward() - facing * kForward), 1e-6f);
}

// A patrol walker with a character mover on flat ground.
std::string patrolScene(const std::string& points, const std::string& extra = "",
                        const std::string& walls = "") {
    // `walls` and `extra` are pasted in as they are, so when not empty they must begin with a
    // comma; `points` is a list of quoted paths and may be empty. The ground's top is at 0, and
    // half the walker's height of 2 plus a gap of 0.01 gives its 1.01.
    return fmt::format(R"(
      {{"name": "ground", "position": [0, -0.5, 0], "components": [{{"class": "BoxCollider", "size": [200, 1, 200]}}]}},
      {{"name": "p", "children": [{{"name": "a", "position": [10, 0, 0]}}, {{"name": "b", "position": [10, 30, 10]}},
                                 {{"name": "c", "position": [0, 0, 10]}}]}}{},
      {{"name": "walker", "position": [0, 1.01, 0], "components": [
        {{"class": "CharacterController", "radius": 0.4, "height": 2}},
        {{"class": "WayPoint", "waypoint": [{}]{}}}]}})",
                       walls, points, extra);
}

class Patrol : public SceneTextTest {
protected:
    WayPoint& patrol() { return component<WayPoint>("/walker"); }
    double index() { return field(patrol(), "currentWaypoint"); }
    Vec3 at() { return object("/walker").position(); }
    // Leaves height out, so a point straight overhead is at distance 0.
    float flatDistance(const char* point) {
        Vec3 d = object(point).position() - at();
        return glm::length(Vec3(d.x, 0, d.z));
    }
    // Frames until the index reads `n`; seconds, or -1 within `limit`.
    double secondsUntilIndex(double n, double limit = 20) {
        for (int i = 0; i < limit * 60; ++i) {
            if (index() == n) return i * double{kFrame};
            frames(1);
        }
        return -1;
    }
};

TEST_F(Patrol, WithoutAPauseItMovesOnInTheFrameItArrives) {
    load(patrolScene(R"("/p/a", "/p/c")", R"(, "patrolSpeed": 4)"), true);
    frames(1);
    for (int i = 0; i < 600 && index() == 0; ++i) frames(1);
    ASSERT_EQ(index(), 1);
    EXPECT_LT(flatDistance("/p/a"), 0.5f);  // arrived in this very frame
    const Vec3 arrived = at();
    frames(1);
    EXPECT_GT(glm::length(at() - arrived), 0.01f);  // and heads on in the next
    EXPECT_LT(flatDistance("/p/c"), glm::length(object("/p/c").position() - arrived));
    EXPECT_NEAR(at().y, 1.01, 0.05);  // at its own height all the way
}

TEST_F(Patrol, WithAPauseItStandsTwoSecondsAtEachPoint) {
    load(patrolScene(R"("/p/a", "/p/c")", R"(, "pauseDuration": 2)"), true);
    frames(1);
    double firstStill = -1;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        // Keeps the first frame within 0.5 of the point as the start of the pause; the loop ends
        // in the frame the index moves on, so the clock then reads the pause's end.
        if (firstStill < 0 && flatDistance("/p/a") < 0.5f) firstStill = engine.time().time;
        if (index() == 1) break;
    }
    ASSERT_GE(firstStill, 0);
    EXPECT_NEAR(engine.time().time - firstStill, 2, 2.5 * kFrame);
    EXPECT_LT(flatDistance("/p/a"), 0.5f);
}

// Point b is 30 up, out of the walker's reach, so only the distance across can count. Without the
// loop the index rests at 1 instead of going back to 0.
TEST_F(Patrol, APointHighAboveCountsWhenReachedAcross) {
    load(patrolScene(R"("/p/b")", R"(, "loop": false)"), true);
    EXPECT_GE(secondsUntilIndex(1), 0);
    EXPECT_LT(flatDistance("/p/b"), 0.5f);
    EXPECT_NEAR(at().y, 1.01, 0.05);
}

TEST_F(Patrol, AnEmptyListNeverMovesIt) {
    load(patrolScene(""), true);
    run(3);
    EXPECT_LT(glm::length(at() - Vec3(0, 1.01f, 0)), 0.02f);
    EXPECT_EQ(index(), 0);
}

TEST_F(Patrol, WithoutLoopItStaysAfterTheLastPoint) {
    load(patrolScene(R"("/p/a", "/p/c")", R"(, "loop": false, "patrolSpeed": 6)"), true);
    // Index 2 is one past the last of the two points, which marks the patrol as finished.
    EXPECT_GE(secondsUntilIndex(2), 0);
    const Vec3 end = at();
    run(3);
    EXPECT_EQ(index(), 2);
    EXPECT_LT(glm::length(at() - end), 0.01f);
}

TEST_F(Patrol, WithLoopItStandsOneFrameThenStartsAgain) {
    load(patrolScene(R"("/p/a", "/p/c")", R"(, "patrolSpeed": 6)"), true);
    // The index holds 2 for a single frame, which the search catches because it looks after every
    // frame. The next frame only resets it to 0, and the one after that takes the first step.
    ASSERT_GE(secondsUntilIndex(2), 0);
    const Vec3 end = at();
    frames(1);
    EXPECT_EQ(index(), 0);
    EXPECT_LT(glm::length(at() - end), 1e-4f);
    frames(1);
    EXPECT_GT(glm::length(at() - end), 0.01f);
}

TEST_F(Patrol, AWallStopsIt) {
    // Unlike the scene text, this is an argument and not a format string, so its braces are
    // single.
    const std::string wall =
        R"(, {"name": "wall", "position": [5, 1, 0], "components": [{"class": "BoxCollider", "size": [0.5, 4, 6]}]})";
    load(patrolScene(R"("/p/a")", "", wall), true);
    run(8);
    // The wall's near face is at 5 - 0.25 = 4.75. A mover of radius 0.4 touching it stands at
    // 4.35, and taking off 0.35 instead puts the bound at 4.4, leaving 0.05 of play.
    EXPECT_LT(at().x, 5 - 0.25f - 0.35f);
    EXPECT_EQ(index(), 0);
}

}  // namespace
}  // namespace bv::test
