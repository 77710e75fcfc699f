// Finding the first active object of a name, as components do every frame: the first active one
// in depth-first order, whatever was switched, made or destroyed since the last lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Components ask for a few names every frame, in turn: each answer stays its own name's, for more
// names than are kept at hand, and a name that had none finds the object made with it.
TEST(SceneFindActiveByName, ManyNamesInTurnAndOneMadeLater) {
    Scene scene("s", 0);
    GameObject* root = scene.addRoot("root");
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    std::vector<GameObject*> objects;
    for (const char* n : names) objects.push_back(root->addChild(n));
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(findTwice(scene, names[i]), objects[i]) << names[i];
        EXPECT_EQ(findTwice(scene, "later"), nullptr);
        EXPECT_EQ(findTwice(scene, "a"), objects[0]);
    }
    GameObject* later = root->addChild("later");
    EXPECT_EQ(findTwice(scene, "later"), later);
    EXPECT_EQ(findTwice(scene, std::string("f")), objects[5]) << "a name in a buffer of its own";
}

}  // namespace
}  // namespace bv
