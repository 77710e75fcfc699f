// The collection set-up of the game's own "gameplay" scene: every point of the eight chains on
// its trigger, with its clip object under its exact name and its clip, the chain wired point to
// point and on to the dump, and every point acting on the same steering, controls and fill image
// as the level-3 point that the pickup button reads.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation.h"
#include "engine/core/builtin_classes.h"
#include "engine/physics/collider.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/ui.h"
#include "game/collection/collection_point.h"
#include "game/collection/level3_points.h"
#include "game/collection/pickupgarbage.h"
#include "game/collection/trashthrow.h"
#include "game/game_classes.h"

namespace bv {
namespace {

// Reads the gameplay scene once for the whole suite and checks how its objects refer to each
// other. No engine is created and no frame runs, so the tests see the scene as loaded. They share
// the static scene_ and only read it, which keeps them independent of their order. Most of them
// walk pointRows(), build a path from the level and point numbers, and fetch the component there
// by the row's class name. When the load fails, the error is recorded once and SetUp skips each
// test before it can use the null scene.
class CollectionScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The classes are registered before the read because the scene names its components by
        // class.
        registerEngineClasses();
        registerGameClasses();
        std::string error;
        // release() hands the scene to the raw static pointer, which TearDownTestSuite deletes. A
        // failed read gives an empty pointer, so scene_ is then null.
        scene_ = readSceneFile(std::string(BINROVIA_SOURCE_DIR) + "/scenes/gameplay.json",
                               "gameplay", 5, error)
                     .release();
        if (!scene_) ADD_FAILURE() << error;
    }
    static void TearDownTestSuite() {
        delete scene_;
        // Cleared so that a repeated run of the suite in one process does not start with a
        // dangling pointer.
        scene_ = nullptr;
    }
    void SetUp() override {
        if (!scene_) GTEST_SKIP() << "the gameplay scene did not load";
    }
    static GameObject* find(const std::string& path) { return scene_->find(path); }

    static Scene* scene_;
};
Scene* CollectionScene::scene_ = nullptr;

TEST_F(CollectionScene, EveryPointSitsOnItsTriggerWithItsClipObjectAndClip) {
    int points = 0;
    for (const PointRow& row : pointRows()) {
        const std::string root = "/gameplay/levels/level" + std::to_string(row.level) + "/p" +
                                 std::to_string(row.point);
        GameObject* trigger = find(root + "/trigger");
        ASSERT_TRUE(trigger) << root;
        // The cast yields null both for an absent component and for one of another kind, so the
        // assert below covers the two cases.
        auto* point = dynamic_cast<CollectionPoint*>(trigger->getComponent(row.className));
        ASSERT_TRUE(point) << row.className << " on " << trigger->path();
        ++points;
        EXPECT_EQ(point->ownRoot().get(), find(root)) << row.className;
        const Collider* volume = trigger->getComponent<Collider>();
        ASSERT_TRUE(volume) << trigger->path();
        EXPECT_TRUE(volume->isTrigger);

        GameObject* clipObject = find(root + "/" + std::string(row.clipObject));
        ASSERT_TRUE(clipObject) << row.className << ": " << row.clipObject;
        const Animation* player = clipObject->getComponent<Animation>();
        ASSERT_TRUE(player) << clipObject->path();
        bool hasClip = false;
        for (const AnimationClip* c : player->clips) hasClip = hasClip || (c && c->name == row.clip);
        EXPECT_TRUE(hasClip) << clipObject->path() << " lacks " << row.clip;
        // The camera returns 11 s after the clip starts, so a shorter clip would end while the
        // animation camera still shows it.
        for (const AnimationClip* c : player->clips) EXPECT_GE(c->length, 11.0f);

        EXPECT_EQ(point->collidercube.get(), find(root + "/marker"));
        EXPECT_EQ(point->trashcan.get(), find(root + "/bin"));
        EXPECT_TRUE(point->truck) << row.className;
        EXPECT_TRUE(point->animationcamera && point->maincamera && point->pickupbtn &&
                    point->truckBody && point->missionComplete)
            << row.className;
        EXPECT_EQ(point->materials.size(), 4u) << row.className;
    }
    // Guards against a short or empty table, with which the loop would pass without checking much.
    EXPECT_EQ(points, 25);
}

TEST_F(CollectionScene, EachChainLeadsPointToPointAndOnToTheDump) {
    for (const PointRow& row : pointRows()) {
        const std::string base = "/gameplay/levels/level" + std::to_string(row.level);
        auto* point = dynamic_cast<CollectionPoint*>(
            find(base + "/p" + std::to_string(row.point) + "/trigger")->getComponent(row.className));
        ASSERT_TRUE(point);
        Component* next = point->nextPoint();
        ASSERT_TRUE(next) << row.className;
        // The type of the next component picks the check: a trashthrow must be the dump, while a
        // collection point must belong to the following root. Level 6 point 1, for instance, must
        // lead to /gameplay/levels/level6/p2.
        if (auto* dump = dynamic_cast<trashthrow*>(next)) {
            EXPECT_EQ(dump->lastpoint.get(), find("/gameplay/dump")) << row.className;
            EXPECT_EQ(dump->gameObject(), find("/gameplay/dump"));
        } else {
            auto* following = dynamic_cast<CollectionPoint*>(next);
            ASSERT_TRUE(following);
            EXPECT_EQ(following->ownRoot().get(),
                      find(base + "/p" + std::to_string(row.point + 1)))
                << row.className;
        }
    }
}

TEST_F(CollectionScene, ThePressActsOnTheObjectsEveryPointAndTheDumpRestore) {
    GameObject* button = find("/gameplay/ui/driving/pickup");
    ASSERT_TRUE(button);
    const Button* control = button->getComponent<Button>();
    ASSERT_TRUE(control);
    ASSERT_EQ(control->onClick.size(), 1u);
    EXPECT_EQ(control->onClick[0].op->name, "pickupanim");
    auto* press = dynamic_cast<pickupgarbage*>(control->onClick[0].target.get());
    ASSERT_TRUE(press);
    EXPECT_EQ(press->pickupbtn.get(), button);
    // An inactive object would not start with the scene, and a request flag left raised by an
    // earlier scene would then still be up when the first point polls.
    EXPECT_TRUE(press->gameObject()->activeSelf()) << "it must start with the scene";
    const colliderscriptllevel3p222* shared = press->pickupanimation.get();
    ASSERT_TRUE(shared);
    // With check set, a press leaves the fill image hidden, so the scene has to begin with it off.
    EXPECT_FALSE(shared->check);
    // Asserted first because the comparisons below would also hold between two null references.
    ASSERT_TRUE(shared->steeringwheel && shared->missioncontrolls && shared->fillimg);

    for (const PointRow& row : pointRows()) {
        auto* point = dynamic_cast<CollectionPoint*>(
            find("/gameplay/levels/level" + std::to_string(row.level) + "/p" +
                 std::to_string(row.point) + "/trigger")
                ->getComponent(row.className));
        ASSERT_TRUE(point);
        // The press switches things off through the shared level-3 point, and each point switches
        // them back through its own references. With a different truck or controls object here,
        // the player would stay without steering or controls after the pickup.
        EXPECT_EQ(point->steeringwheel, shared->steeringwheel) << row.className;
        EXPECT_EQ(point->missioncontrolls, shared->missioncontrolls) << row.className;
        EXPECT_EQ(point->fillimg, shared->fillimg) << row.className;
        EXPECT_EQ(point->pickupbtn.get(), button) << row.className;
    }
    auto* dump = find("/gameplay/dump")->getComponent<trashthrow>();
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->steeringwheel, shared->steeringwheel);
    EXPECT_EQ(dump->missioncontrolls, shared->missioncontrolls);
    EXPECT_EQ(dump->fillimg, shared->fillimg);
    EXPECT_EQ(dump->pickupbtn.get(), button);
    EXPECT_TRUE(dump->trashanimation && dump->collidercube && dump->missionComplete);
    EXPECT_TRUE(find("/gameplay/dump")->getComponent<Animation>()) << "the dump animation";
}

TEST_F(CollectionScene, OnlyOneLevel5Point3ClassRunsAndNoSceneObjectCarriesAPointTag) {
    GameObject* trigger = find("/gameplay/levels/level5/p3/trigger");
    ASSERT_TRUE(trigger);
    // The two class names differ by a single letter. The twin may be absent or present but
    // disabled; either way just one of them acts on this trigger.
    EXPECT_TRUE(trigger->getComponent("colliderscriptllevel5p3")->enabled());
    Component* twin = trigger->getComponent("colliderscriptlevel5p3");
    EXPECT_TRUE(!twin || !twin->enabled());

    // A collider carrying a point's own tag removes that point's trigger on entry and so stops the
    // chain. Every object is therefore compared with every row.
    for (GameObject* o : scene_->objects())
        for (const PointRow& row : pointRows())
            EXPECT_NE(o->tag(), row.tag) << o->path() << " would remove " << row.className;
}

TEST_F(CollectionScene, EachLevelsClipTruckStartsBeforeItsPoints) {
    for (int level = 1; level <= 8; ++level) {
        const std::string base = "/gameplay/levels/level" + std::to_string(level);
        GameObject* clipTruck = find(base + "/cliptruck");
        ASSERT_TRUE(clipTruck) << base;
        EXPECT_TRUE(clipTruck->getComponent("animatiotrucktexture"));
        // The lower serial stands for the earlier start. Instance() hands out a bare, unattached
        // component while no clip truck has started, so a point starting first could get that one
        // instead of the level's own.
        EXPECT_LT(clipTruck->serial(), find(base + "/p1")->serial()) << base;
    }
}

}  // namespace
}  // namespace bv
