// The render snapshot a front end draws from: running renderers only, with their own material
// instances and world matrices that agree with the objects' world transforms, the camera of
// highest depth, the lights, and copies that outlive the frame's destroys.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/render.h"
#include "engine/render/render_snapshot.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

class RenderSnapshotTest : public ::testing::Test {
protected:
    RenderSnapshotTest() {
        engine.setRenderSnapshotWanted(true);
        auto scene = std::make_unique<Scene>("render", 0);
        auto& assets = scene->assets();
        assets.meshes.push_back(std::make_unique<Mesh>(Mesh{"crate", "box", {1, 2, 3}}));
        assets.materials.push_back(std::make_unique<Material>(Material{"paint", {1, 0, 0, 1}, "", {}}));
        crate = assets.meshes.back().get();
        paint = assets.materials.back().get();

        truck = scene->addRoot("truck");
        truck->setLocalPosition({10, 0, 5});
        truck->setLocalRotation(eulerDegrees({0, 90, 0}));
        truck->setLocalScale({2, 2, 2});
        body = truck->addChild("body");
        body->setLocalPosition({0, 1, 1});
        bodyRenderer = addRenderer(*body);
        hidden = truck->addChild("hidden");
        addRenderer(*hidden);
        hidden->setActive(false);
        off = scene->addRoot("off");
        addRenderer(*off)->setEnabled(false);

        auto* cameras = scene->addRoot("cameras");
        GameObject* main = cameras->addChild("main");
        main->addComponent<Camera>()->depth = 0;
        animation = cameras->addChild("animation");
        animation->setLocalPosition({0, 5, 0});
        animation->addComponent<Camera>()->depth = 1;

        GameObject* sun = scene->addRoot("sun");
        sun->setLocalRotation(eulerDegrees({90, 0, 0}));  // straight down
        sun->addComponent<Light>();
        sun->addComponent<Light>()->type = LightType::Ambient;
        engine.setScene(std::move(scene));
    }

    MeshRenderer* addRenderer(GameObject& o) {
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = crate;
        r->sharedMaterials = {paint};
        return r;
    }

    Engine engine;
    Mesh* crate = nullptr;
    Material* paint = nullptr;
    GameObject *truck = nullptr, *body = nullptr, *hidden = nullptr, *off = nullptr,
               *animation = nullptr;
    MeshRenderer* bodyRenderer = nullptr;
};

TEST_F(RenderSnapshotTest, RunningRenderersWithWorldMatricesAndOwnMaterials) {
    engine.frame(1.0f / 60);
    const RenderSnapshot& s = engine.renderSnapshot();
    ASSERT_EQ(s.items.size(), 1u);  // the inactive and the disabled renderer are left out
    const RenderItem& item = s.items[0];
    EXPECT_EQ(s.meshes[static_cast<size_t>(item.mesh)].size, Vec3(1, 2, 3));
    const Vec3 origin = Vec3(item.world * glm::vec4(0, 0, 0, 1));
    EXPECT_LT(glm::length(origin - body->position()), 1e-4f);
    // The truck's scale and turn reach the mesh: its local +Z (3 m long) lies along world +X.
    const Vec3 front = Vec3(item.world * glm::vec4(0, 0, 1, 1)) - origin;
    EXPECT_LT(glm::length(front - Vec3(2, 0, 0)), 1e-4f);
    EXPECT_EQ(s.material(item, 0)->color, (Color{1, 0, 0, 1}));

    // The renderer's own instance, repainted, shows; the shared material is untouched.
    bodyRenderer->material(0)->color = {0, 0, 1, 1};
    engine.frame(1.0f / 60);
    EXPECT_EQ(s.material(s.items[0], 0)->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(paint->color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderSnapshotTest, CameraOfHighestDepthAndLights) {
    engine.frame(1.0f / 60);
    const RenderSnapshot& s = engine.renderSnapshot();
    ASSERT_TRUE(s.camera.present);
    EXPECT_EQ(s.camera.position, Vec3(0, 5, 0));
    // A point ahead of the camera (+Z) is in front of the GL eye (negative z).
    EXPECT_LT((s.camera.view * glm::vec4(0, 5, 10, 1)).z, 0);
    ASSERT_EQ(s.lights.size(), 2u);
    EXPECT_TRUE(s.lights[0].directional);
    EXPECT_LT(glm::length(s.lights[0].direction - Vec3(0, -1, 0)), 1e-4f);
    EXPECT_FALSE(s.lights[1].directional);

    animation->setActive(false);
    engine.frame(1.0f / 60);
    EXPECT_EQ(s.camera.position, Vec3(0, 0, 0));  // the main camera again
}

TEST_F(RenderSnapshotTest, OutlivesTheFramesDestroys) {
    truck->destroy();
    engine.frame(1.0f / 60);
    const RenderSnapshot& s = engine.renderSnapshot();
    ASSERT_EQ(s.items.size(), 1u);  // built before the destroy took effect
    EXPECT_EQ(s.meshes[0].name, "crate");
    EXPECT_EQ(s.material(s.items[0], 0)->name, "paint");
    engine.frame(1.0f / 60);
    EXPECT_TRUE(s.items.empty());
}

TEST_F(RenderSnapshotTest, NotBuiltWhileNoFrontEndDrawsIt) {
    engine.setRenderSnapshotWanted(false);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(engine.renderSnapshot().items.empty());
    EXPECT_EQ(engine.renderSnapshot().frame, 0u);
    engine.setRenderSnapshotWanted(true);
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.renderSnapshot().items.size(), 1u);
}

}  // namespace
}  // namespace bv
