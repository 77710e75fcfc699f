// The dump point and the trash detector: the first-entry latch, "levelend" entries, the 3/9/1 s
// dump timeline with the win dialog, and a fail dialog that got there first.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "game/collection/trashdetectorscript.h"
#include "game/collection/trashthrow.h"
#include "tests/unit/collection_fixture.h"

namespace bv::test {
namespace {

using CollectionDump = CollectionTest;

class OpenDump : public CollectionTest {
protected:
    OpenDump() {
        object(kDump).setActive(true);  // as a level's last point opens it
        run(kFrame);
    }
    Animation& dumpAnimation() { return *object(kDump).getComponent<Animation>(); }
};

TEST_F(OpenDump, TheDumpTimelineEndsInTheWinDialog) {
    EXPECT_FALSE(dumpAnimation().enabled()) << "off from the start step on";
    enter(kDump);
    EXPECT_TRUE(active(kButton));
    press();
    EXPECT_FALSE(active("/gameplay/dump/marker"));
    EXPECT_FALSE(active(kControls));

    run(3 - kFrame);
    EXPECT_FALSE(active(kAnimationCamera));
    run(kFrame);  // 3 s: the dump
    EXPECT_TRUE(active(kAnimationCamera));
    EXPECT_FALSE(active(kMainCamera));
    EXPECT_FALSE(active(kFill));
    EXPECT_TRUE(dumpAnimation().enabled());
    EXPECT_FALSE(truck().steeringWheelControl);
    EXPECT_TRUE(Log::printed("animation start"));

    run(3 - kFrame);
    EXPECT_FALSE(active("/gameplay/dump/trashanimation"));
    run(kFrame);  // 6 s
    EXPECT_TRUE(active("/gameplay/dump/trashanimation"));

    run(6 - kFrame);
    EXPECT_FALSE(active(kWinDialog));
    run(kFrame);  // 12 s: the driving view and the win dialog; the controls stay off
    EXPECT_TRUE(active(kMainCamera));
    EXPECT_FALSE(active(kAnimationCamera));
    EXPECT_FALSE(active(kControls));
    EXPECT_TRUE(active(kWinDialog));

    run(1);  // 13 s: closed, and frozen by the win dialog in the same frame
    EXPECT_FALSE(active(kDump));
    EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(OpenDump, OnlyTheFirstEntryShowsTheButtonAndLevelEndEntriesHideTheControls) {
    enter(kDump);
    EXPECT_TRUE(active(kButton));
    object(kButton).setActive(false);  // say it was hidden meanwhile
    enter(kDump);
    EXPECT_FALSE(active(kButton)) << "the second entry does not show it again";
    EXPECT_TRUE(active(kControls));

    enter(kDump, trashthrow::kLevelEndTag);
    EXPECT_FALSE(active(kControls));
    EXPECT_FALSE(active(kButton));

    // After the request too, a "levelend" entry hides the controls and the dump goes on.
    object(kControls).setActive(true);
    object("/gameplay/ui/driving").getComponent<pickupgarbage>()->pickupanim();
    run(kFrame);
    object(kControls).setActive(true);
    enter(kDump, trashthrow::kLevelEndTag);
    EXPECT_FALSE(active(kControls));
    run(12);
    EXPECT_TRUE(active(kWinDialog));
}

TEST_F(OpenDump, AFailDialogAlreadyShowingKeepsTheWinDialogShut) {
    enter(kDump);
    press();
    run(10);
    object("/gameplay/ui/faileddialogs").setActive(true);  // the time ran out meanwhile
    run(2);
    EXPECT_TRUE(active(kMainCamera));
    EXPECT_FALSE(active(kWinDialog));
}

TEST_F(CollectionDump, TrashOutShowsAllTwentyFourTrashObjectsEachTimeOtherTagsNothing) {
    object(kDump).setActive(true);
    run(kFrame);
    const char* detector = "/gameplay/dump/trashdetector";
    auto* script = object(detector).getComponent<trashdetectorscript>();
    const ClassInfo& info = script->classInfo();
    ASSERT_EQ(info.fields().size(), 24u);

    enter(detector, "Player");
    for (const FieldInfo& f : info.fields()) EXPECT_FALSE(f.object(*script, -1)->activeSelf());

    enter(detector, trashdetectorscript::kTrashOutTag);
    for (const FieldInfo& f : info.fields()) {
        GameObject* trash = f.object(*script, -1);
        ASSERT_TRUE(trash) << f.name;
        EXPECT_TRUE(trash->activeSelf()) << f.name;
    }
    info.fields().front().object(*script, -1)->setActive(false);
    enter(detector, trashdetectorscript::kTrashOutTag);
    EXPECT_TRUE(info.fields().front().object(*script, -1)->activeSelf());
}

}  // namespace
}  // namespace bv::test
