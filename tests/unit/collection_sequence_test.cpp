// The pickup sequence of a collection point, on level 6's first point (the model) unless a case
// is about another class: its timeline, the request protocol with the pickup button, pauses,
// the own-tag entry, and set-up faults that must not stop the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/animation/animation.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "game/collection/animatiotrucktexture.h"
#include "game/collection/level3_points.h"
#include "game/collection/level6_points.h"
#include "game/progress/progress_keys.h"
#include "tests/unit/collection_fixture.h"

namespace bv::test {
namespace {

using CollectionSequence = CollectionTest;

// Drives whole engine frames through the shared fixture and checks the scene, the stored keys and
// the log after them. A timed step is usually checked twice, one frame before it is due and again
// on its frame, which pins it to 1/16 s. Delays count from the end of press(), because the point's
// poll takes the request within the frame that press() runs. Log lines are counted by exact text,
// and the fixture starts each test with an empty log. The request flag is static and outlives a
// scene; the pickup button's start step lowers it.
long count(std::string_view line) {
    return std::count(Log::lines().begin(), Log::lines().end(), std::string(line));
}

const std::string kP1 = "/gameplay/levels/level6/p1";
// Built from kP1, so it has to stay below it: constants in one file are initialised in the order
// they are written.
const std::string kClip = kP1 + "/Animation-l6p1";

TEST_F(CollectionSequence, OnePickupFollowsTheThreeElevenOneSecondTimeline) {
    // Stored as 1 beforehand so that the 0 read after the first frame can only come from the start
    // step. The steering key set to 1 selects the wheel, which is why the wheel must be back on at
    // 14 s.
    PreferencesStore::store(keys::garbagecollelv6p1, 1);  // from an earlier play
    PreferencesStore::store(keys::steeringoff, 1);
    open(6);
    run(kFrame);
    EXPECT_EQ(key(keys::garbagecollelv6p1), 0) << "the start step resets the own key";
    EXPECT_EQ(key(keys::fillimage), 1);

    enter(triggerPath(6, 1));
    EXPECT_TRUE(active(kButton));
    // Raised by hand so that the false after the press is the press's own doing.
    truck().steeringWheelControl = true;
    press();
    EXPECT_FALSE(active(kButton));
    EXPECT_FALSE(active(kControls));
    EXPECT_TRUE(active(kFill));
    EXPECT_FALSE(truck().steeringWheelControl);
    EXPECT_FALSE(pickupgarbage::checkanimation) << "the poll took the request in the same frame";
    EXPECT_FALSE(active(kP1 + "/marker"));

    // 3 s less one frame is 47 frames; the 48th, run next, is the one that must switch the
    // cameras.
    run(3 - kFrame);
    EXPECT_FALSE(active(kAnimationCamera));
    run(kFrame);  // 3 s
    EXPECT_TRUE(active(kAnimationCamera));
    EXPECT_FALSE(active(kMainCamera));
    EXPECT_FALSE(active(kFill));
    EXPECT_FALSE(active(kP1 + "/bin"));
    const Animation* clip = object(kClip).getComponent<Animation>();
    ASSERT_TRUE(clip->currentClip());
    EXPECT_EQ(clip->currentClip()->name, "Take 0010");
    EXPECT_EQ(point(6, 1).animationObj.get(), &object(kClip));
    EXPECT_EQ(key(keys::garbagecollelv6p1), 1);
    // The key arrays count levels from zero, so index 5 is level 6. The progress moves on to point
    // 2 here, when the clip starts, although point 2 itself opens only at 15 s.
    EXPECT_EQ(key(keys::isActive[5]), 0);
    EXPECT_EQ(key(keys::level6point2), 1);
    EXPECT_EQ(count("animation start"), 1);

    run(11 - kFrame);
    EXPECT_FALSE(active(kMainCamera));
    run(kFrame);  // 14 s
    EXPECT_TRUE(active(kMainCamera));
    EXPECT_FALSE(active(kAnimationCamera));
    EXPECT_TRUE(active(kControls));
    EXPECT_TRUE(active(kP1 + "/bin"));
    EXPECT_TRUE(truck().steeringWheelControl);
    EXPECT_EQ(key(keys::isCompleted[5]), 0) << "points 2 and 3 are not collected yet";

    run(1 - kFrame);
    EXPECT_TRUE(active(kP1));
    run(kFrame);  // 15 s
    EXPECT_FALSE(active(kP1));
    EXPECT_TRUE(active(pointPath(6, 2)));
}

// The steering-mode restore at the camera return, with the log lines each class prints.
struct SteeringCase {
    const char* name;
    int level, point;
    int steeringoff;
    bool wheel;
    const char* line;  // the one line printed, or null for none
};

class CollectionSteering : public CollectionTest,
                           public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(CollectionSteering, RestoresTheChosenModeWithItsLogLine) {
    const SteeringCase& c = GetParam();
    PreferencesStore::store(keys::steeringoff, c.steeringoff);
    // Opened by hand because open() would activate point 1 whatever point the case names.
    object(levelPath(c.level)).setActive(true);
    object(pointPath(c.level, c.point)).setActive(true);
    run(kFrame);
    // Set to the opposite of the expected mode, so a restore that did nothing would fail.
    truck().steeringWheelControl = !c.wheel;
    // Cleared after the start frame, leaving only the lines printed by the call below. The call is
    // made directly, so no waits are involved.
    Log::clear();
    point(c.level, c.point).maincamerainvoke();
    EXPECT_EQ(truck().steeringWheelControl, c.wheel);
    const long wheelLines = count("steeringcontrols offffff");
    const long arrowLines = count("steeringcontrols onnnnnnnn");
    if (!c.line) {
        EXPECT_EQ(wheelLines + arrowLines, 0);
    } else {
        // The sum rules out the other mode's line as well as a repeated one.
        EXPECT_EQ(wheelLines + arrowLines, 1);
        EXPECT_EQ(count(c.line), 1);
    }
}

// A stored 7 shows that any value but 0 selects the wheel. The level 3 point prints for the wheel
// but not for the arrows, and the level 1 and 2 cases print nothing though the mode is still
// restored. The names become part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    , CollectionSteering,
    ::testing::Values(SteeringCase{"ModelWheel", 6, 1, 1, true, "steeringcontrols offffff"},
                      SteeringCase{"ModelArrows", 6, 1, 0, false, "steeringcontrols onnnnnnnn"},
                      SteeringCase{"ModelAnyNonZero", 6, 1, 7, true, "steeringcontrols offffff"},
                      SteeringCase{"Level3FirstWheel", 3, 1, 1, true, "steeringcontrols offffff"},
                      SteeringCase{"Level3FirstArrowsSilent", 3, 1, 0, false, nullptr},
                      SteeringCase{"Level2FirstSilent", 2, 1, 1, true, nullptr},
                      SteeringCase{"Level1Silent", 1, 1, 0, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause (time scale 0) inside each of the three waits delays every later step by its length.
class CollectionPause : public CollectionTest, public ::testing::WithParamInterface<double> {};

TEST_P(CollectionPause, DelaysTheRestByThePauseLength) {
    const double pauseAt = GetParam();  // game seconds after the request
    constexpr double kPause = 2;
    open(6);
    run(kFrame);
    enter(triggerPath(6, 1));
    press();
    run(pauseAt);
    engine.setTimeScale(0);
    run(kPause);
    engine.setTimeScale(1);
    // The steps of the timeline by their game time after the request.
    struct Step {
        double at;
        std::function<bool()> done;
    };
    // Each check reads the scene when it is called, not when the table is built.
    const Step steps[] = {{3, [&] { return active(kAnimationCamera); }},
                          {14, [&] { return active(kMainCamera); }},
                          {15, [&] { return !active(kP1); }}};
    // Counts game time only and leaves the 2 s pause out. With a pause at 5, the next step is
    // reached by 143 frames plus one, which holds only if the waits stood still during the pause.
    double elapsed = pauseAt;
    for (const Step& step : steps) {
        // A step that came before the pause has already run and cannot be seen happening again.
        if (step.at <= pauseAt) continue;
        run(step.at - elapsed - kFrame);
        EXPECT_FALSE(step.done()) << "the step at " << step.at << " s ran early";
        run(kFrame);
        EXPECT_TRUE(step.done()) << "the step at " << step.at << " s did not run";
        elapsed = step.at;
    }
}

// One value falls in each wait: 1 before the clip at 3 s, 5 before the camera return at 14 s,
// 14.25 before the close at 15 s. Each is a whole number of frames; 14.25 s is 228.
INSTANTIATE_TEST_SUITE_P(InEachWait, CollectionPause, ::testing::Values(1.0, 5.0, 14.25));

TEST_F(CollectionSequence, AColliderWithThePointsTagRemovesItAndStopsTheChain) {
    open(6);
    run(kFrame);
    enter(triggerPath(6, 1), "Level6p1");
    EXPECT_TRUE(active(kButton));
    // The removal takes effect when the frame ends, so the trigger can be looked up as gone only
    // after this.
    run(kFrame);
    EXPECT_EQ(engine.scene()->find(triggerPath(6, 1)), nullptr) << "gone at the end of the frame";
    EXPECT_TRUE(active(kP1)) << "the root the counter watches stays";

    press();
    // Longer than the full 15 s sequence, so a request that had been taken would have opened point
    // 2 by now.
    run(20);
    EXPECT_TRUE(pickupgarbage::checkanimation) << "no point is left to take the request";
    EXPECT_EQ(key(keys::garbagecollelv6p1), 0);
    EXPECT_FALSE(active(pointPath(6, 2)));
}

TEST_F(CollectionSequence, TagComparisonIsExact) {
    open(6);
    run(kFrame);
    // Differs from the point's tag only in its first letter, and is handled as an ordinary entry:
    // the button shows and the trigger stays.
    enter(triggerPath(6, 1), "level6p1");  // another case
    run(kFrame);
    EXPECT_NE(engine.scene()->find(triggerPath(6, 1)), nullptr);
    EXPECT_TRUE(active(kButton));
}

TEST_F(CollectionSequence, TwoRequestsBeforeAPollAreOneAndTheNextPointToOpenTakesThemAtOnce) {
    // Pressed twice while no point is open: one flag, one request.
    object(levelPath(6)).setActive(true);
    run(kFrame);
    auto& button = *object("/gameplay/ui/driving").getComponent<pickupgarbage>();
    button.pickupanim();
    button.pickupanim();
    run(1);
    EXPECT_TRUE(pickupgarbage::checkanimation);

    object(kP1).setActive(true);  // the point opens, with no truck anywhere near it
    // In this one frame the point starts, polls and takes the waiting request. Its 3 s therefore
    // run from here, not from the earlier presses.
    run(kFrame);
    EXPECT_FALSE(pickupgarbage::checkanimation);
    EXPECT_FALSE(active(kP1 + "/marker"));
    run(3 - kFrame);
    EXPECT_FALSE(active(kAnimationCamera));
    run(kFrame);
    EXPECT_TRUE(active(kAnimationCamera));
    // Leaves time for a second sequence, which would print a second start line.
    run(20);
    EXPECT_EQ(count("animation start"), 1);
}

TEST_F(CollectionSequence, ASecondRequestDuringTheSequenceRunsItAgain) {
    open(6);
    run(kFrame);
    enter(triggerPath(6, 1));
    press();
    run(5);  // the clip plays
    enter(triggerPath(6, 1));
    EXPECT_TRUE(active(kButton)) << "every entry shows the button";
    press();  // taken at 5 s: a second clip at 8 s
    run(3);
    EXPECT_EQ(count("animation start"), 2);
    // Lowered by hand after the second clip has stored it, so any later write would show up as a
    // 1.
    PreferencesStore::store(keys::garbagecollelv6p1, 0);
    run(11);  // 19 s: the second camera return
    EXPECT_EQ(key(keys::garbagecollelv6p1), 0) << "stored by the second clip at 8 s, not later";
    // The first sequence closes the point at 15 s, yet the second camera return at 19 s still
    // happens: waits already begun outlast the closing of their root. No steering mode was stored,
    // so both returns choose the arrows.
    EXPECT_EQ(count("steeringcontrols onnnnnnnn"), 2);
    EXPECT_TRUE(active(pointPath(6, 2)));
}

TEST_F(CollectionSequence, AMissingClipObjectIsReportedOnceAndTheChainGoesOn) {
    open(6);
    run(kFrame);
    // An inactive object counts as missing, because the lookup at the clip step does not find it.
    object(kClip).setActive(false);
    // Kept as a starting value, so faults counted before this point do not matter.
    const int faults = Log::setupFaultCount();
    collect(6, 1);
    EXPECT_EQ(Log::setupFaultCount(), faults + 1);
    EXPECT_FALSE(point(6, 1).animationObj);
    EXPECT_EQ(key(keys::garbagecollelv6p1), 1);
    EXPECT_TRUE(active(kMainCamera));
    EXPECT_TRUE(active(pointPath(6, 2)));
}

TEST_F(CollectionSequence, EmptyReferencesAreReportedOnceEachAndNothingElseChanges) {
    open(6);
    run(kFrame);
    CollectionPoint& p = point(6, 1);
    p.fillimg = nullptr;
    p.steeringwheel = nullptr;
    p.missionComplete = nullptr;  // read by no step of this class
    const int faults = Log::setupFaultCount();
    collect(6, 1);
    // Three references were emptied but only two are reported, since a field is reported when a
    // step needs it, not when the point starts.
    EXPECT_EQ(Log::setupFaultCount(), faults + 2) << "fillimg and steeringwheel, once each";
    EXPECT_TRUE(active(pointPath(6, 2)));

    // An empty next-point field: the point closes and opens nothing.
    CollectionPoint& next = point(6, 2);
    // The next-point field belongs to the concrete class, while point() returns the base. The cast
    // is unchecked and relies on level 6 point 2 being of this class.
    static_cast<colliderscriptl6p2&>(next).level6p3 = nullptr;
    collect(6, 2);
    EXPECT_FALSE(active(pointPath(6, 2)));
    EXPECT_FALSE(active(pointPath(6, 3)));
    EXPECT_EQ(Log::setupFaultCount(), faults + 3);
}

TEST_F(CollectionSequence, TheLevel3FirstPointsCheckKeepsTheFillImageHidden) {
    open(3);
    run(kFrame);
    auto& first = static_cast<colliderscriptllevel3p222&>(point(3, 1));
    // The pickup button reads this very point in the fixture, so the flag set here affects the
    // press itself.
    first.check = true;
    enter(triggerPath(3, 1));
    press();
    EXPECT_FALSE(active(kFill));
    EXPECT_EQ(key(keys::fillimage), 0);
    EXPECT_FALSE(active(kControls)) << "the rest of the press is unchanged";
    EXPECT_FALSE(truck().steeringWheelControl);
    run(15);
    EXPECT_TRUE(active(pointPath(3, 2)));
}

TEST_F(CollectionSequence, ThePickupButtonStartsWithTheSceneBeforeAnyPoll) {
    // Left raised by an earlier scene: the new scene's first point must not take it.
    pickupgarbage::checkanimation = true;
    PreferencesStore::store(keys::pickuptrash, 1);
    open(6);
    run(1);
    EXPECT_FALSE(pickupgarbage::checkanimation);
    EXPECT_EQ(key(keys::pickuptrash), 0);
    EXPECT_TRUE(active(kP1 + "/marker"));
    // Together with the second above this makes 4 s, past the 3 s at which a request taken on the
    // first frame would have switched the cameras.
    run(3);
    EXPECT_FALSE(active(kAnimationCamera));
}

TEST_F(CollectionSequence, LevelOnePaintsTheTruckAndTheClipTruckInTheStoredColour) {
    open(1);
    run(kFrame);
    // "truckcolor" never stored: colour 0, red, for the point, the clip truck and its start.
    EXPECT_EQ(count("abc value is = 0"), 3);
    auto* body = object("/gameplay/truck/body").getComponent<MeshRenderer>();
    EXPECT_EQ(body->materials()[0].color.r, 1);
    EXPECT_EQ(body->materials()[1].color.g, 0);
    auto* clipTruck = object("/gameplay/levels/level1/cliptruck/body").getComponent<MeshRenderer>();
    EXPECT_EQ(clipTruck->materials()[0].color.r, 1);

    PreferencesStore::store(keys::truckcolor, 3);  // blue
    Log::clear();
    point(1, 1).maincamerainvoke();  // the camera return paints again
    EXPECT_EQ(count("abc value is = 3"), 1);
    // The second material is checked here and the first one above, as the point paints both of the
    // truck's.
    EXPECT_EQ(body->materials()[1].color.b, 1);
    EXPECT_EQ(clipTruck->materials()[0].color.b, 0) << "the clip truck is painted at start only";
}

TEST_F(CollectionSequence, TheClipTruckPaintsOneMaterialAndPlaysTheWasteSound) {
    PreferencesStore::store(keys::truckcolor, 1);
    open(7);
    run(kFrame);
    // Starting level 7 makes its clip truck the current instance, so the calls below act on that
    // one.
    animatiotrucktexture* current = animatiotrucktexture::Instance();
    EXPECT_EQ(current->gameObject(), &object("/gameplay/levels/level7/cliptruck"));
    auto* model = object("/gameplay/levels/level7/cliptruck/body").getComponent<MeshRenderer>();
    ASSERT_EQ(model->materials().size(), 1u);
    EXPECT_EQ(model->materials()[0].color.g, 1);

    current->wastage();
    auto* au = object("/gameplay/levels/level7/cliptruck").getComponent<AudioSource>();
    // The sound waits 1.5 s, or 24 frames: nothing may play after 23, and exactly one play must
    // follow on the next.
    run(1.5 - kFrame);
    EXPECT_EQ(au->playCount(), 0);
    run(kFrame);
    ASSERT_EQ(au->playCount(), 1);
    EXPECT_EQ(au->lastPlay().clip->name, "waste");
    EXPECT_EQ(au->lastPlay().volume, 1);
}

TEST(CollectionClipTruck, WithoutAStartedOneInstanceIsABareOneThatReportsAndGoesOn) {
    Engine engine;  // no scene: the instance of an earlier test's scene has gone with it
    animatiotrucktexture* bare = animatiotrucktexture::Instance();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->attached());
    // A second call returns the same bare instance instead of making another.
    EXPECT_EQ(animatiotrucktexture::Instance(), bare);
    Log::clear();
    bare->Animationtruck();  // nothing to paint: a set-up fault on stderr, no crash
    EXPECT_TRUE(Log::printed("abc value is = 0"));
}

}  // namespace
}  // namespace bv::test
