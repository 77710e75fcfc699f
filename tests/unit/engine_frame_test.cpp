// The frame: start steps, activation through parents, destroy at the end of the frame, and a
// scene request made by a handler that goes on to store a key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using EngineFrame = EngineTest;

// Start steps form a phase of their own: each due component starts before the first update, not
// interleaved per object. Scene order here is depth first, so b, the child of a, comes before the
// later root c.
TEST_F(EngineFrame, StartRunsOnceBeforeTheFirstUpdateInSceneOrder) {
    GameObject* a = scene->addRoot("a");
    probe(a);
    probe(a->addChild("b"));
    probe(scene->addRoot("c"));
    // load() moves the scene into the engine, which leaves the fixture's own pointer null. From
    // here on the test reaches objects through the raw pointers it kept or through engine.scene().
    load();

    EXPECT_THAT(frame(), ElementsAre("a.start", "b.start", "c.start", "a.update", "b.update",
                                     "c.update"));
    EXPECT_THAT(frame(), ElementsAre("a.update", "b.update", "c.update"));
}

// How a component is kept from running, and how it is let go again.
struct HeldBack {
    // Becomes the suffix of the test's name, so GoogleTest needs it to be unique in the table and
    // made of letters and digits.
    const char* name;
    void (*hold)(GameObject& parent, GameObject& child, Component& c);
    void (*release)(GameObject& parent, GameObject& child, Component& c);
};

class EngineFrameStart : public EngineTest, public ::testing::WithParamInterface<HeldBack> {};

// Holds the component back twice, before its first start and after it. Both holds silence the
// updates, but only the first delays a start, so the second release gives an update alone. Enable
// and disable entries written by hold and release don't show up, because frame() clears the
// journal before it steps the engine.
TEST_P(EngineFrameStart, WaitsForTheFirstFrameItRunsAndNeverRepeats) {
    GameObject* parent = scene->addRoot("parent");
    GameObject* child = parent->addChild("child");
    Probe* p = probe(child);
    GetParam().hold(*parent, *child, *p);
    load();

    EXPECT_THAT(frame(), IsEmpty());
    // A second idle frame shows that the wait lasts as long as the hold does, not just one frame.
    EXPECT_THAT(frame(), IsEmpty());
    EXPECT_FALSE(p->started());

    GetParam().release(*parent, *child, *p);
    EXPECT_THAT(frame(), ElementsAre("child.start", "child.update"));

    GetParam().hold(*parent, *child, *p);
    EXPECT_THAT(frame(), IsEmpty());
    GetParam().release(*parent, *child, *p);
    EXPECT_THAT(frame(), ElementsAre("child.update"));
}

// The cases switch off the object's own flag, its parent's flag and the component's flag, one at a
// time. The lambdas capture nothing, which is what lets them convert to the plain function
// pointers in HeldBack.
INSTANTIATE_TEST_SUITE_P(
    , EngineFrameStart,
    ::testing::Values(
        HeldBack{"OwnObjectInactive", [](GameObject&, GameObject& o, Component&) { o.setActive(false); },
                 [](GameObject&, GameObject& o, Component&) { o.setActive(true); }},
        HeldBack{"ParentInactive", [](GameObject& p, GameObject&, Component&) { p.setActive(false); },
                 [](GameObject& p, GameObject&, Component&) { p.setActive(true); }},
        HeldBack{"ComponentDisabled", [](GameObject&, GameObject&, Component& c) { c.setEnabled(false); },
                 [](GameObject&, GameObject&, Component& c) { c.setEnabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineFrame, ComponentsActivatedByAStartStartInTheSamePhase) {
    // "early" comes first in scene order, so it is due only after the pass has gone by it.
    GameObject* early = scene->addRoot("early");
    early->setActive(false);
    probe(early);
    Probe* opener = probe(scene->addRoot("opener"));
    // The handler runs inside a frame, when the engine already owns the scene, so it must go
    // through self.scene(); the fixture's pointer is null by then.
    opener->onStart = [early](Probe& self) {
        early->setActive(true);
        // An object made at run time joins too, after everything else.
        self.scene().addRoot("made")->addComponent<Probe>();
    };
    load();

    std::vector<std::string> first = frame();
    // Three starts and two enables, then three updates. This is an ASSERT because the ranges below
    // step five entries into the vector and would run past the end of a shorter one.
    ASSERT_EQ(first.size(), 8u);
    // Only the opener's place is fixed, as its start causes the rest; how the enables and starts
    // of the other two interleave is left open.
    EXPECT_THAT(std::vector(first.begin(), first.begin() + 5),
                UnorderedElementsAre("opener.start", "early.enable", "made.enable", "early.start",
                                     "made.start"));
    EXPECT_EQ(first[0], "opener.start");
    // Updates keep scene order even though early started after opener.
    EXPECT_THAT(std::vector(first.begin() + 5, first.end()),
                ElementsAre("early.update", "opener.update", "made.update"));
    EXPECT_THAT(frame(), ElementsAre("early.update", "opener.update", "made.update"));
}

// The start phase is already over when a's update activates b, so b gets its enable at once but no
// update, although its turn comes after a's. Its start and first update both fall in the next
// frame.
TEST_F(EngineFrame, ComponentActivatedDuringUpdateStartsInTheNextFrameBeforeItsUpdate) {
    Probe* a = probe(scene->addRoot("a"));
    GameObject* b = scene->addRoot("b");
    b->setActive(false);
    probe(b);
    load();
    // Uses up a's start, so the frames below show only what the activation causes.
    frame();

    a->onUpdate = [b](Probe&) { b->setActive(true); };
    EXPECT_THAT(frame(), ElementsAre("a.update", "b.enable"));
    a->onUpdate = nullptr;
    EXPECT_THAT(frame(), ElementsAre("b.start", "a.update", "b.update"));
}

// The update pass calls only the components that run, yet as a pass over all of them would: one
// switched back on before the component being updated waits for the next frame, one after it is
// updated in this frame, and one switched off and on again before its turn keeps it.
TEST_F(EngineFrame, ComponentsSwitchedDuringTheUpdatePassKeepTheirTurnInSceneOrder) {
    Probe* a = probe(scene->addRoot("a"));
    Probe* b = probe(scene->addRoot("b"));
    Probe* c = probe(scene->addRoot("c"));
    Probe* d = probe(scene->addRoot("d"));
    load();
    // Starts all four components now. A component that had not started could not be updated in the
    // frame that switches it on, which would hide the effect of scene order.
    frame();
    a->setEnabled(false);
    d->setEnabled(false);
    EXPECT_THAT(frame(), ElementsAre("b.update", "c.update"));
    EXPECT_THAT(frame(), ElementsAre("b.update", "c.update"));

    // c is off and on again before the pass reaches it, so it still gets its update in this frame.
    b->onUpdate = [c](Probe&) {
        c->setEnabled(false);
        c->setEnabled(true);
    };
    // Runs at the third of four turns: the turn of a has passed, so a gets only its enable, while
    // d is still to come and is updated in the same frame.
    c->onUpdate = [a, d](Probe&) {
        a->setEnabled(true);
        d->setEnabled(true);
    };
    EXPECT_THAT(frame(), ElementsAre("b.update", "c.disable", "c.enable", "c.update", "a.enable",
                                     "d.enable", "d.update"));
    b->onUpdate = c->onUpdate = nullptr;
    EXPECT_THAT(frame(), ElementsAre("a.update", "b.update", "c.update", "d.update"));
}

// Parent own flag, child own flag -> whether the child is active in the scene.
struct ActivationCase {
    bool parent, child, expected;
};

class EngineFrameActivation : public EngineTest,
                              public ::testing::WithParamInterface<ActivationCase> {};

// The root starts and ends active, so the result depends on the two flags below it. For {false,
// true, false}, root off writes child.disable, the flag changes under it write nothing, and root
// on leaves the child inactive because its parent is still off.
TEST_P(EngineFrameActivation, ChildRunsOnlyWhenItAndEveryAncestorAreActive) {
    GameObject* root = scene->addRoot("root");
    GameObject* parent = root->addChild("parent");
    GameObject* child = parent->addChild("child");
    Probe* p = probe(child);
    p->logUpdates = false;
    load();
    frame();
    // Drops the child.start of the first frame, so the final comparison sees only enables and
    // disables.
    journal().clear();

    // Go through the grandparent too: turning it off and on must restore the flags below it.
    root->setActive(false);
    parent->setActive(GetParam().parent);
    child->setActive(GetParam().child);
    EXPECT_FALSE(child->activeInHierarchy());
    root->setActive(true);

    EXPECT_EQ(child->activeInHierarchy(), GetParam().expected);
    // The object's own flag reads back as it was set, whatever its ancestors do.
    EXPECT_EQ(child->activeSelf(), GetParam().child);
    EXPECT_EQ(p->running(), GetParam().expected);
    // Exactly one disable when the root went off; one enable when the child came back.
    std::vector<std::string> expected{"child.disable"};
    if (GetParam().expected) expected.push_back("child.enable");
    EXPECT_EQ(journal(), expected);
}

// The expected value is the logical AND of the two flags. With no name generator, GoogleTest
// numbers the cases from 0.
INSTANTIATE_TEST_SUITE_P(, EngineFrameActivation,
                         ::testing::Values(ActivationCase{true, true, true},
                                           ActivationCase{true, false, false},
                                           ActivationCase{false, true, false},
                                           ActivationCase{false, false, false}));

TEST_F(EngineFrame, EnableHandlerMayAddObjectsAndComponentsWhereActivationIsGoing) {
    GameObject* root = scene->addRoot("root");
    GameObject* first = root->addChild("first");
    root->addChild("second");
    Probe* p = probe(first);
    p->logUpdates = false;
    load();
    frame();
    root->setActive(false);

    // Turning root on walks its children and first's components while this handler adds more.
    p->onEnabled = [root](Probe& self) {
        // The new probes have no onEnabled of their own, so the handler does not set itself off
        // again through them.
        for (int i = 0; i < 8; ++i) root->addChild("extra" + std::to_string(i));
        for (int i = 0; i < 8; ++i) self.gameObject()->addComponent<Probe>()->logUpdates = false;
    };
    root->setActive(true);
    p->onEnabled = nullptr;
    // Two children from the setup and eight from the handler; below, one probe and eight more. A
    // handler run twice would give larger counts.
    EXPECT_EQ(root->children().size(), 10u);
    EXPECT_TRUE(root->find("extra7")->activeInHierarchy());
    EXPECT_EQ(first->components().size(), 9u);
    frame();
    // The cast holds because each component on this object is a Probe. One frame must be enough to
    // start the late ones too.
    for (auto& c : first->components()) EXPECT_TRUE(static_cast<Probe*>(c.get())->started());
}

// The child's own flag is on from creation, but the inactive parent keeps it from running. Turning
// the parent on is then enough for it to start and update in the next frame.
TEST_F(EngineFrame, ChildAddedUnderAnInactiveParentIsInactive) {
    GameObject* parent = scene->addRoot("parent");
    parent->setActive(false);
    load();
    GameObject* child = parent->addChild("child");
    probe(child);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_THAT(frame(), IsEmpty());
    parent->setActive(true);
    EXPECT_THAT(frame(), ElementsAre("child.start", "child.update"));
}

TEST_F(EngineFrame, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe* killer = probe(scene->addRoot("killer"));
    GameObject* victim = scene->addRoot("victim");
    Probe* victimProbe = probe(victim);
    probe(victim->addChild("child"));
    load();
    frame();

    // Taken before the destroy, while the targets are alive, so that the checks below show the
    // references noticing that their targets are gone.
    Ref<GameObject> victimRef(victim);
    Ref<GameObject> childRef(victim->find("child"));
    Ref<Component> componentRef(victimProbe);
    killer->onUpdate = [victim](Probe&) { victim->destroy(); };

    // The victim, later in scene order, still runs in the frame of the destroy.
    EXPECT_THAT(frame(), ElementsAre("killer.update", "victim.update", "child.update",
                                     "victim.disable", "child.disable"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // A reference whose target was destroyed tests false, yet stays distinct from one that was
    // never assigned.
    EXPECT_FALSE(victimRef.unset());
    EXPECT_EQ(engine.scene()->find("/victim"), nullptr);

    // The handler holds a raw pointer to the victim, which is gone after the last frame, so it
    // must not run again.
    killer->onUpdate = nullptr;
    EXPECT_THAT(frame(), ElementsAre("killer.update"));
}

// The child is asked for directly and is also part of its parent's subtree, and the parent is
// asked for twice. The end of the frame must cope with the overlap and leave no roots.
TEST_F(EngineFrame, DestroyOfAnObjectAndItsAncestorInOneFrame) {
    GameObject* parent = scene->addRoot("parent");
    GameObject* child = parent->addChild("child");
    probe(child);
    load();
    frame();
    Ref<GameObject> childRef(child);
    child->destroy();
    parent->destroy();
    parent->destroy();
    frame();
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(engine.scene()->roots().empty());
}

// A scene request made from a click handler, which then stores a key, as the menus do.
class Menu : public Component {
public:
    static constexpr const char* kClassName = "Menu";
    // The names registered here are how the button's bound call and invoke() find the methods.
    static void bind(Binding<Menu>& b) { b.op("play", &Menu::play).op("never", &Menu::never); }
    void play() {
        for (const auto& r : requests) {
            if (r.index >= 0)
                engine().requestScene(r.index);
            else
                engine().requestScene(r.name);
        }
        // Comes after the requests, so a stored key proves that the handler ran on to its end in
        // spite of them.
        engine().prefs()->store("played", 1);
        // Leaves a call pending on the old scene's component, which must not run once that scene
        // has been replaced.
        invoke("never", 0.5f);
    }
    void never() { journal().push_back("old scene's call ran"); }
    struct Request {
        std::string name;
        // A negative index means the request goes by name.
        int index = -1;
    };
    std::vector<Request> requests;
};

struct RequestCase {
    const char* name;
    std::vector<Menu::Request> requests;
    // Also the prefix of the journal entries, since the scene reader names the root object after
    // the scene.
    std::string expectedScene;
};

class EngineFrameSceneRequest : public EngineTest,
                                public ::testing::WithParamInterface<RequestCase> {
protected:
    EngineFrameSceneRequest() {
        engine.setPrefs(&prefs);
        // Positions count from 0 in this list, so index 2 is "store" and index 0 is "menu".
        engine.setBuildList(BuildList{"", {"menu", "gameplay", "store"}});
        // Builds each scene in memory with a single probe, whose enable entry tells which scene
        // was loaded.
        engine.setSceneReader(
            [](const std::filesystem::path&, const std::string& name, int index, std::string&) {
                auto s = std::make_unique<Scene>(name, index);
                s->addRoot(name)->addComponent<Probe>()->logUpdates = false;
                return s;
            });
    }
    PrefsStore prefs;
};

// When several requests are made, the journal must hold the enable of the last one alone, which
// shows that the scenes asked for earlier were not loaded on the way.
TEST_P(EngineFrameSceneRequest, TakesEffectAtTheEndOfTheFrameAfterTheHandlerFinished) {
    GameObject* ui = scene->addRoot("ui");
    auto* menu = ui->addComponent<Menu>();
    menu->requests = GetParam().requests;
    auto* button = ui->addComponent<Button>();
    button->onClick.push_back(BoundCall{menu, ClassInfo::of<Menu>().op("play"), 0});
    probe(scene->addRoot("old"));
    load();
    frame();

    // Only queues the click; the handler runs inside the next frame.
    engine.queueUi(Engine::UiEventType::Click, ui);
    // The old scene finishes this frame; the new one is loaded at its end, without starting.
    EXPECT_THAT(frame(), ElementsAre("old.update", "old.disable",
                                     GetParam().expectedScene + ".enable"));
    EXPECT_EQ(prefs.read("played"), 1);
    EXPECT_EQ(engine.scene()->name(), GetParam().expectedScene);
    EXPECT_FALSE(engine.sceneRequested());

    EXPECT_THAT(frame(), ElementsAre(GetParam().expectedScene + ".start"));
    // Ten frames of 0.1 s go past the 0.5 given to invoke(), so a surviving call would have
    // written its line by now.
    EXPECT_THAT(run(1), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , EngineFrameSceneRequest,
    ::testing::Values(RequestCase{"ByName", {{"gameplay"}}, "gameplay"},
                      RequestCase{"ByPosition", {{"", 2}}, "store"},
                      RequestCase{"LastOfSeveralWins", {{"store"}, {"", 0}, {"gameplay"}}, "gameplay"}),
    [](const auto& info) { return std::string(info.param.name); });

// A request that can't be met is dropped at the end of the frame: the scene named "test" by the
// fixture stays, and no request is left to be tried again.
TEST_F(EngineFrame, UnknownSceneRequestIsReportedAndTheSceneStays) {
    engine.setBuildList(BuildList{"", {"menu"}});
    engine.setSceneReader([](const std::filesystem::path&, const std::string&, int, std::string&) {
        return std::unique_ptr<Scene>();
    });
    probe(scene->addRoot("a"))->logUpdates = false;
    load();
    frame();

    // Capture begins before the request and ends after the frame, so the message is caught
    // whichever of the two prints it.
    testing::internal::CaptureStderr();
    engine.requestScene("nowhere");
    frame();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, ::testing::HasSubstr("\"nowhere\""));
    EXPECT_EQ(engine.scene()->name(), "test");
    EXPECT_FALSE(engine.sceneRequested());
}

}  // namespace
}  // namespace bv::probe_test
