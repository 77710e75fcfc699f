// Timed routines: waits in scaled time, resumption never in the frame that began the wait, and
// the end of a routine when its object is deactivated or destroyed (also by the routine itself).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Its routines write a journal line at each stage, prefixed with the object's name, so the tests
// can read from the journal alone how far a routine got and in what order things ran.
class Walker : public Component {
public:
    static constexpr const char* kClassName = "Walker";
    static void bind(Binding<Walker>& b) { b.op("go", &Walker::go); }

    // The code up to the first co_await runs inside startRoutine, so "begin" is written before any
    // frame passes. No wait separates the last step from "end", so both come from the same
    // resumption: walk(2, 1) writes "begin", then "step 1" after one second, then "step 2" and
    // "end" together after another.
    Routine walk(int steps, float seconds) {
        note("begin");
        for (int i = 1; i <= steps; ++i) {
            co_await wait(seconds);
            note("step " + std::to_string(i));
        }
        note("end");
    }
    // Switches its own object off from inside, as a walker that hides itself does.
    Routine hideSelf() {
        co_await wait(0.5f);
        // Switching the object off ends the routine, but cannot interrupt code that is already
        // running. "went on" is therefore still written, and the routine is dropped at the next
        // co_await, before "never".
        gameObject()->setActive(false);
        note("went on");
        co_await wait(0.5f);
        note("never");
    }
    Routine stopSelf() {
        co_await wait(0.5f);
        // The same rule without touching the object: the routine stops itself while it is the one
        // running, and so gets as far as its next wait.
        stopRoutines();
        note("went on");
        co_await wait(0.5f);
        note("never");
    }
    // Bound by name in bind, so that a delayed call, invoke("go", 0), can start a routine in the
    // middle of a frame.
    void go() { startRoutine(walk(1, 0)); }

    void note(const std::string& what) { journal().push_back(gameObject()->name() + "." + what); }
};

class RoutineTest : public EngineTest {
protected:
    Walker* walker(GameObject* object) { return object->addComponent<Walker>(); }
    // Call it after adding the components and before starting a routine. The clear drops whatever
    // loading and the first frame wrote, so that exact comparisons see only what the test itself
    // causes.
    void begin() {
        load();
        frame(0.1f);
        journal().clear();
    }
};
using Routines = RoutineTest;

struct ScaleCase {
    const char* name;
    std::vector<std::pair<float, float>> segments;  // (unscaled seconds, time scale) in turn
    // A negative time stands for a step that must not happen at all within the segments.
    double firstStep, secondStep;                    // unscaled seconds after the start; -1 never
};

class RoutineTimeScale : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

// Plays the segments in turn at 0.1 s a frame, notes the unscaled time of each step and compares
// these with the expected times.
TEST_P(RoutineTimeScale, RunsAtOnceToItsFirstWaitThenWaitsInScaledTime) {
    Walker* w = walker(scene->addRoot("w"));
    begin();
    w->startRoutine(w->walk(2, 1));
    EXPECT_THAT(journal(), ElementsAre("w.begin"));

    // Both run on across the segments, so step times count from the start of the routine and not
    // from the last change of scale.
    std::vector<double> at;
    double elapsed = 0;
    for (auto [seconds, scale] : GetParam().segments) {
        engine.setTimeScale(scale);
        // Adding 0.1 repeatedly gathers rounding error. The small margin keeps a sum that falls
        // just short of the end from adding a frame: a 5 s segment is 50 frames.
        for (double end = elapsed + seconds; elapsed < end - 1e-6; elapsed += 0.1) {
            // elapsed grows only after the loop body, so a step seen in this frame is dated
            // elapsed + 0.1, the frame's end.
            for (const auto& line : frame(0.1f))
                if (line.starts_with("w.step")) at.push_back(elapsed + 0.1);
        }
    }
    std::vector<double> expected;
    // Leaving out the negative times gives an empty list for the paused case, and the size check
    // below then demands that no step was seen.
    for (double t : {GetParam().firstStep, GetParam().secondStep})
        if (t >= 0) expected.push_back(t);
    ASSERT_EQ(at.size(), expected.size());
    // A wait can only end on a frame, so a step may be one whole frame away from its ideal time.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], 0.1 + 1e-6) << i;
}

// In ThreeSecondPause the first one-second wait gets 0.5 s before the pause, nothing during its 3
// s, and the other 0.5 s after it, which makes 4.0. At half speed each scaled second takes two
// unscaled ones, hence 2.0 and 4.0.
INSTANTIATE_TEST_SUITE_P(
    , RoutineTimeScale,
    ::testing::Values(ScaleCase{"Running", {{5, 1}}, 1.0, 2.0},
                      ScaleCase{"HalfSpeed", {{5, 0.5f}}, 2.0, 4.0},
                      ScaleCase{"ThreeSecondPause", {{0.5f, 1}, {3, 0}, {5, 1}}, 4.0, 5.0},
                      ScaleCase{"PausedThroughout", {{5, 0}}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ZeroWaitResumesInTheNextFrameAlsoWhenStartedByADelayedCall) {
    Walker* between = walker(scene->addRoot("between"));
    Walker* called = walker(scene->addRoot("called"));
    begin();
    // This routine begins its zero wait before the frame and so resumes in it. The one started by
    // the delayed call begins its wait inside that frame and must hold until the following one,
    // although its wait is also zero.
    between->startRoutine(between->walk(1, 0));
    called->invoke("go", 0);
    EXPECT_THAT(frame(0.1f), ElementsAre("called.begin", "between.step 1", "between.end"));
    EXPECT_THAT(frame(0.1f), ElementsAre("called.step 1", "called.end"));
}

TEST_F(Routines, ResumesAfterTheDelayedCallsOfItsFrame) {
    Probe* p = probe(scene->addRoot("p"));
    p->logUpdates = false;
    Walker* w = walker(scene->addRoot("w"));
    begin();
    w->startRoutine(w->walk(1, 1));
    p->invoke("ping", 1);
    // Drops the "w.begin" that startRoutine has just written. The call and the wait both fall due
    // after one second, so the order of the remaining lines shows which of them the frame serves
    // first.
    journal().clear();
    EXPECT_GT(secondsUntil("p.ping"), 0);
    EXPECT_THAT(journal(), ElementsAre("p.ping", "w.step 1", "w.end"));
}

// hold is applied between the first and second step, and release, where there is one, takes it
// back 0.2 s later. With a release, the case also shows that switching the object on again does
// not revive the routine.
struct StopCase {
    const char* name;
    void (*hold)(GameObject& parent, GameObject& child, Component& c);
    void (*release)(GameObject& parent, GameObject& child, Component& c);
    bool stops;
};

class RoutineStop : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStop, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    GameObject* parent = scene->addRoot("parent");
    GameObject* child = parent->addChild("child");
    Walker* w = walker(child);
    begin();
    w->startRoutine(w->walk(3, 1));
    // Steps fall due at about 1, 2 and 3 s, so 1.5 s is well clear of both neighbours and the hold
    // always meets a routine that is waiting.
    run(1.5f);  // step 1 done
    GetParam().hold(*parent, *child, *w);
    run(0.2f);
    if (GetParam().release) GetParam().release(*parent, *child, *w);

    // Long enough for steps 2 and 3 had the routine survived, so an empty journal means that it
    // ended and is not merely late.
    auto after = run(4);
    if (GetParam().stops)
        EXPECT_THAT(after, IsEmpty());
    else
        EXPECT_THAT(after, ElementsAre("child.step 2", "child.step 3", "child.end"));
}

INSTANTIATE_TEST_SUITE_P(
    , RoutineStop,
    ::testing::Values(
        StopCase{"DisablingKeepsIt",
                 [](GameObject&, GameObject&, Component& c) { c.setEnabled(false); }, nullptr,
                 false},
        StopCase{"Deactivated", [](GameObject&, GameObject& o, Component&) { o.setActive(false); },
                 [](GameObject&, GameObject& o, Component&) { o.setActive(true); }, true},
        StopCase{"ParentDeactivated",
                 [](GameObject& p, GameObject&, Component&) { p.setActive(false); },
                 [](GameObject& p, GameObject&, Component&) { p.setActive(true); }, true},
        StopCase{"Destroyed", [](GameObject&, GameObject& o, Component&) { o.destroy(); }, nullptr,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SelfStopCase {
    const char* name;
    Routine (Walker::*routine)();
};

class RoutineStopsItself : public RoutineTest,
                           public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineStopsItself, GoesOnToItsNextWaitAndEndsThere) {
    GameObject* o = scene->addRoot("w");
    Walker* w = walker(o);
    begin();
    w->startRoutine((w->*GetParam().routine)());
    EXPECT_THAT(run(3), ElementsAre("w.went on"));
    // After hideSelf this switches the object back on; after stopSelf it was never off. In neither
    // case may the rest of the routine follow.
    o->setActive(true);
    EXPECT_THAT(run(2), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, RoutineStopsItself,
                         ::testing::Values(SelfStopCase{"ByDeactivatingItsObject", &Walker::hideSelf},
                                           SelfStopCase{"ByStoppingRoutines", &Walker::stopSelf}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, EndsWithItsScene) {
    Walker* w = walker(scene->addRoot("w"));
    begin();
    w->startRoutine(w->walk(3, 1));
    // All three steps are still to come when the scene is replaced, and the 4 s run below would
    // cover them all.
    engine.setScene(std::make_unique<Scene>("next", 1));
    EXPECT_THAT(run(4), IsEmpty());
}

}  // namespace
}  // namespace bv::probe_test
