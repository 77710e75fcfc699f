// Delayed calls: due order with ties in scheduling order, scaled time, the fate of a call whose
// component is destroyed, deactivated or disabled, calls made while the timers phase runs, and
// operation names the binding table lacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Scheduler : public EngineTest {
protected:
    Probe* quietProbe(GameObject* object) {
        Probe* p = probe(object);
        p->logUpdates = false;
        return p;
    }
    // Loads the scene and runs its first frame, so the clock stands at one frame.
    void begin() {
        load();
        frame(0.1f);
        journal().clear();
    }
};

TEST_F(Scheduler, RunsInDueOrderWithTiesInSchedulingOrder) {
    Probe* a = quietProbe(scene->addRoot("a"));
    Probe* b = quietProbe(scene->addRoot("b"));
    // Scheduled by a's start, partly on b: scheduling order, not scene order, breaks ties.
    a->onStart = [a, b](Probe&) {
        b->invoke("ping", 1);
        a->invoke("pong", 1);
        a->invoke("ping", 0.5f);
        b->invoke("count", 1);
        a->invoke("count", 1);
    };
    load();
    EXPECT_THAT(run(2), ElementsAre("a.start", "b.start", "a.ping", "b.ping", "a.pong",
                                    "b.count 0", "a.count 0"));
}

// Time-scale changes over unscaled time: (seconds to run, time scale) in turn.
struct ScaleCase {
    const char* name;
    std::vector<std::pair<float, float>> segments;
    double expectedAt;  // unscaled seconds after scheduling at which a 2 s call runs
};

class SchedulerTimeScale : public Scheduler, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SchedulerTimeScale, CountsScaledGameTime) {
    Probe* p = quietProbe(scene->addRoot("a"));
    begin();
    p->invoke("ping", 2);
    double elapsed = 0, ranAt = -1;
    for (auto [seconds, scale] : GetParam().segments) {
        engine.setTimeScale(scale);
        double t = secondsUntil("a.ping", seconds);
        if (t >= 0) {
            ranAt = elapsed + t;
            break;
        }
        elapsed += seconds;
    }
    EXPECT_NEAR(ranAt, GetParam().expectedAt, 0.1 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    , SchedulerTimeScale,
    ::testing::Values(ScaleCase{"Running", {{10, 1}}, 2.0},
                      ScaleCase{"FivePauseSecondsDelayByFive", {{0.5f, 1}, {5, 0}, {10, 1}}, 7.0},
                      ScaleCase{"PausedThroughout", {{10, 0}}, -1},
                      ScaleCase{"HalfSpeed", {{10, 0.5f}}, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, CallDiesWithItsDestroyedComponent) {
    GameObject* stays = scene->addRoot("stays");
    GameObject* early = scene->addRoot("early");
    GameObject* late = scene->addRoot("late");
    for (GameObject* o : {stays, early, late}) quietProbe(o);
    stays->getComponent<Probe>()->onPing = [late](Probe&) { late->destroy(); };
    begin();
    for (GameObject* o : {stays, early, late}) o->getComponent<Probe>()->invoke("ping", 1);
    // Destroyed half a second before its call: the call never runs.
    run(0.5f);
    early->destroy();
    // Destroyed by a call that runs first in the call's own frame: the object lives to the end
    // of that frame, so its call runs too.
    EXPECT_THAT(run(2), ElementsAre("early.disable", "stays.ping", "late.ping", "late.disable"));
}

struct HeldCase {
    const char* name;
    void (*hold)(GameObject& parent, GameObject& child, Component& c);
};

class SchedulerKeeps : public Scheduler, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(SchedulerKeeps, CallsOfAComponentThatStopsRunning) {
    GameObject* parent = scene->addRoot("parent");
    GameObject* child = parent->addChild("child");
    Probe* p = quietProbe(child);
    begin();
    p->invoke("ping", 1);
    run(0.5f);
    GetParam().hold(*parent, *child, *p);
    EXPECT_FALSE(p->running());
    EXPECT_NEAR(secondsUntil("child.ping", 2), 0.5, 0.1 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    , SchedulerKeeps,
    ::testing::Values(
        HeldCase{"Disabled", [](GameObject&, GameObject&, Component& c) { c.setEnabled(false); }},
        HeldCase{"Deactivated", [](GameObject&, GameObject& o, Component&) { o.setActive(false); }},
        HeldCase{"ParentDeactivated",
                 [](GameObject& p, GameObject&, Component&) { p.setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A call made by a call waits for a later frame however early it is due, and does not hold back
// the calls already due in this frame.
struct ChainCase {
    const char* name;
    float delay;
};

class SchedulerChain : public Scheduler, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SchedulerChain, CallMadeDuringTheTimersPhaseWaitsForALaterFrame) {
    Probe* p = quietProbe(scene->addRoot("a"));
    const float delay = GetParam().delay;
    p->onPing = [delay](Probe& self) { self.invoke("pong", delay); };
    begin();
    p->invoke("ping", 0.5f);
    p->invoke("count", 0.5f);
    EXPECT_NEAR(secondsUntil("a.ping"), 0.5, 0.1 + 1e-6);
    EXPECT_THAT(journal(), ElementsAre("a.ping", "a.count 0"));
    EXPECT_THAT(frame(0.1f), ElementsAre("a.pong"));
}

INSTANTIATE_TEST_SUITE_P(, SchedulerChain,
                         ::testing::Values(ChainCase{"DueAtOnce", 0},
                                           ChainCase{"DueInThePast", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, UnknownOperationIsReportedWithClassAndNameAndNotScheduled) {
    Probe* p = quietProbe(scene->addRoot("a")->addChild("b"));
    begin();
    testing::internal::CaptureStderr();
    p->invoke("nosuchop", 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("/a/b:Probe"));
    EXPECT_THAT(err, HasSubstr("\"nosuchop\""));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

}  // namespace
}  // namespace bv::probe_test
