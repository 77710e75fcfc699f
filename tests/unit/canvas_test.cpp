// The canvas: widgets placed in any window by their anchors, scale and pivot; the topmost widget
// that takes pointers picked under a point; pointers that keep the widget they pressed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_pointers.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Placement {
    const char* name;
    Anchor anchor;
    Vec2 window;
    ScreenRect expected;
};

class CanvasPlacement : public ::testing::TestWithParam<Placement> {};

// A 100 x 50 widget whose centre is 60 px right of and 40 px below the reference's top-left.
TEST_P(CanvasPlacement, KeepsTheOffsetFromItsAnchorScaledToFit) {
    GameObject o("w");
    auto* rect = o.addComponent<RectTransform>();
    rect->center = {60, 40};
    rect->size = {100, 50};
    rect->anchor = GetParam().anchor;
    const ScreenRect r = CanvasLayout(GetParam().window).place(*rect);
    const ScreenRect& e = GetParam().expected;
    EXPECT_NEAR(r.x, e.x, 1e-3);
    EXPECT_NEAR(r.y, e.y, 1e-3);
    EXPECT_NEAR(r.w, e.w, 1e-3);
    EXPECT_NEAR(r.h, e.h, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    , CanvasPlacement,
    ::testing::Values(
        // At the reference size every anchor puts it where the scene says.
        Placement{"CenterAtReference", Anchor::Center, {1280, 720}, {10, 15, 100, 50}},
        Placement{"BottomRightAtReference", Anchor::BottomRight, {1280, 720}, {10, 15, 100, 50}},
        // 1920 x 1080: everything 1.5 times larger, wherever its anchor.
        Placement{"TopLeftFullHd", Anchor::TopLeft, {1920, 1080}, {15, 22.5f, 150, 75}},
        Placement{"CenterFullHd", Anchor::Center, {1920, 1080}, {15, 22.5f, 150, 75}},
        // 1024 x 768 scales by 0.8: the top-left one hugs the corner, the centred one keeps to
        // the 1024 x 576 band in the middle of the window.
        Placement{"TopLeft4by3", Anchor::TopLeft, {1024, 768}, {8, 12, 80, 40}},
        Placement{"Center4by3", Anchor::Center, {1024, 768}, {8, 108, 80, 40}},
        Placement{"Top4by3", Anchor::Top, {1024, 768}, {8, 12, 80, 40}},
        // 2560 x 720: a right-anchored widget keeps its distance from the right edge.
        Placement{"TopRightWide", Anchor::TopRight, {2560, 720}, {1290, 15, 100, 50}},
        Placement{"LeftWide", Anchor::Left, {2560, 720}, {10, 15, 100, 50}},
        // A stretched widget scales with each side on its own.
        Placement{"StretchWide", Anchor::Stretch, {2560, 720}, {20, 15, 200, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, ObjectScaleShrinksAWidgetAboutItsPivot) {
    GameObject o("bar");
    auto* rect = o.addComponent<RectTransform>();
    rect->center = {640, 480};
    rect->size = {800, 32};
    o.setLocalScale({0.25f, 1, 1});
    const CanvasLayout layout;
    // Round its centre, as the loading bar grew before.
    EXPECT_NEAR(layout.place(*rect).x, 540, 1e-3);
    // Pinned at its left edge: a bar that fills from the left.
    rect->pivot = {0, 0.5f};
    const ScreenRect r = layout.place(*rect);
    EXPECT_NEAR(r.x, 240, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);
}

// A widget with pointer handlers of its own, as a hold button has.
class CanvasPad : public Component {
public:
    static constexpr const char* kClassName = "CanvasPad";
    static void bind(Binding<CanvasPad>&) {}
    void onPointerDown() override { journal().push_back(gameObject()->name() + ".down"); }
    void onPointerUp() override { journal().push_back(gameObject()->name() + ".up"); }
};

class CanvasPick : public EngineTest {
protected:
    CanvasPick() {
        canvas = scene->addRoot("canvas");
        back = widget("back", {640, 360}, {1280, 720});
        back->addComponent<Image>();
        ok = widget("ok", {640, 360}, {200, 100});
        Probe* target = probe(canvas);
        target->logUpdates = false;
        ok->addComponent<Button>()->onClick = {BoundCall{target, ClassInfo::of<Probe>().op("ping"), 0}};
        label = widget("label", {640, 360}, {200, 100});
        label->addComponent<Text>();
        load();
        frame();
        journal().clear();
    }
    GameObject* widget(const char* name, Vec2 center, Vec2 size, int order = 0) {
        GameObject* o = canvas->addChild(name);
        auto* r = o->addComponent<RectTransform>();
        r->center = center;
        r->size = size;
        r->order = order;
        return o;
    }
    GameObject* pick(Vec2 p) { return pickAt(*engine.scene(), CanvasLayout(), p); }
    GameObject *canvas, *back, *ok, *label;
};

TEST_F(CanvasPick, FindsTheTopmostWidgetThatTakesPointers) {
    EXPECT_EQ(pick({640, 360}), ok);  // the label over it lets the press through
    EXPECT_EQ(pick({20, 20}), back);
    EXPECT_EQ(pick({-5, 20}), nullptr);
}

TEST_F(CanvasPick, DrawOrderAndActivityDecideWhatIsOnTop) {
    GameObject* badge = widget("badge", {640, 360}, {50, 50}, -1);
    badge->addComponent<Image>();
    EXPECT_EQ(pick({640, 360}), ok);  // a lower order draws below, whatever the scene order
    badge->getComponent<RectTransform>()->order = 1;
    EXPECT_EQ(pick({640, 360}), badge);
    badge->getComponent<Image>()->raycastTarget = false;  // a badge drawn over a button
    EXPECT_EQ(pick({640, 360}), ok);
    ok->setActive(false);
    EXPECT_EQ(pick({640, 360}), back);
    auto widgets = canvasWidgets(*engine.scene(), CanvasLayout());
    ASSERT_EQ(widgets.size(), 3u);  // back, label, badge: the inactive one is not on the canvas
    EXPECT_EQ(widgets.back().object, badge);
}

TEST_F(CanvasPick, PointerClicksOnlyWhenReleasedOverThePressedWidget) {
    UiPointers& pointers = engine.pointers();
    pointers.down(0, {640, 360});
    pointers.up(0, {650, 370});
    EXPECT_THAT(frame(), ElementsAre("canvas.ping"));
    // Slid off before release: the press is kept, there is no click.
    pointers.down(0, {640, 360});
    pointers.move(0, {20, 20});
    EXPECT_TRUE(pointers.pressed(*ok));
    EXPECT_FALSE(pointers.pressed(*back));
    EXPECT_EQ(pointers.pointerOn(*ok).value(), Vec2(20, 20));
    pointers.up(0, {20, 20});
    EXPECT_THAT(frame(), IsEmpty());
    EXPECT_FALSE(pointers.pressed(*ok));
}

TEST_F(CanvasPick, SeveralPointersHoldTheirOwnWidgetsAndFocusLossReleasesThem) {
    GameObject* pedal = widget("pedal", {1180, 620}, {120, 160});
    pedal->addComponent<CanvasPad>();
    GameObject* arrow = widget("arrow", {100, 620}, {120, 120});
    arrow->addComponent<CanvasPad>();
    UiPointers& pointers = engine.pointers();
    pointers.down(1, {1180, 620});
    pointers.down(2, {100, 620});
    pointers.move(1, {900, 300});  // the pedal finger wanders
    EXPECT_THAT(frame(), ElementsAre("pedal.down", "arrow.down"));
    pointers.up(2, {100, 620});
    EXPECT_THAT(frame(), ElementsAre("arrow.up"));
    EXPECT_TRUE(pointers.pressed(*pedal));
    pointers.releaseAll();
    EXPECT_THAT(frame(), ElementsAre("pedal.up"));
    EXPECT_FALSE(pointers.pressed(*pedal));
}

TEST_F(CanvasPick, TapFlipsAToggle) {
    GameObject* sound = widget("sound", {100, 100}, {100, 50});
    auto* toggle = sound->addComponent<Toggle>();
    engine.pointers().down(0, {100, 100});
    engine.pointers().up(0, {100, 100});
    frame();
    EXPECT_FALSE(toggle->isOn);
}

TEST_F(CanvasPick, APressOnAWidgetDestroyedMeanwhileIsDropped) {
    engine.pointers().down(0, {640, 360});
    ok->destroy();
    frame();
    engine.pointers().up(0, {640, 360});
    EXPECT_THAT(frame(), IsEmpty());
}

}  // namespace
}  // namespace bv::probe_test
