// Finding the first active object of a name, as components do every frame: the first active one
// in depth-first order, whatever was switched, made or destroyed since the last lookup.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace bv {
namespace {

// Looks twice, so that the second answer comes from the index of names the first lets it build.
GameObject* findTwice(const Scene& scene, std::string_view name) {
    GameObject* first = scene.findActiveByName(name);
    GameObject* second = scene.findActiveByName(name);
    EXPECT_EQ(first, second) << name;
    return second;
}

TEST(SceneFindActiveByName, FollowsSwitchesNewObjectsAndDestroys) {
    Scene scene("s", 0);
    GameObject* a = scene.addRoot("a");
    GameObject* early = a->addChild("x");
    GameObject* b = scene.addRoot("b");
    GameObject* late = b->addChild("x");
    EXPECT_EQ(findTwice(scene, "x"), early);
    EXPECT_EQ(findTwice(scene, "none"), nullptr);

    a->setActive(false);  // its child goes with it
    EXPECT_EQ(findTwice(scene, "x"), late);
    late->setActive(false);
    EXPECT_EQ(findTwice(scene, "x"), nullptr);
    a->setActive(true);
    EXPECT_EQ(findTwice(scene, "x"), early);

    // Made later but earlier in depth-first order: under a, before b.
    early->setActive(false);
    late->setActive(true);
    GameObject* made = a->addChild("x");
    EXPECT_EQ(findTwice(scene, "x"), made);

    made->destroy();
    EXPECT_EQ(findTwice(scene, "x"), made) << "until the end of the frame";
    scene.applyDestroys();
    EXPECT_EQ(findTwice(scene, "x"), late);
}

}  // namespace
}  // namespace bv
