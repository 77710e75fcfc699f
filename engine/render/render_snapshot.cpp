/*
 * Flattens a scene into a RenderSnapshot of plain copies. buildRenderSnapshot empties the output,
 * then one Builder walks down from each root and appends what it meets to the snapshot's lists.
 * Items refer to meshes and materials by index, and the Builder's maps turn a pointer met again
 * into the index it got before. Those indices fit only the snapshot being filled, so a Builder
 * must start on a cleared one.
 */
#include "engine/render/render_snapshot.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/terrain.h"
#include "engine/render/light.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

// The camera object's pose without its scale.
glm::mat4 poseOf(const GameObject& o) {
    return glm::translate(glm::mat4(1), o.position()) * glm::mat4_cast(o.rotation());
}

// The world's +Z is forward and +X right; GL's eye space looks down -Z: mirror Z after the
// inverse of the camera's pose.
glm::mat4 viewOf(const glm::mat4& pose) {
    // The right-hand factor acts first: a point 5 units ahead of the camera has z = 5 after the
    // inverse and z = -5 after the mirror.
    return glm::scale(glm::mat4(1), Vec3{1, 1, -1}) * glm::inverse(pose);
}

class Builder {
  public:
    explicit Builder(RenderSnapshot& out) : out_(out) {}

    // The running components of `object` and its descendants; an inactive object hides its
    // whole subtree.
    void walk(const GameObject& object) {
        if (!object.activeSelf()) return;
        for (const auto& c : object.components()) {
            if (!c->enabled()) continue;
            if (auto* renderer = dynamic_cast<const MeshRenderer*>(c.get())) addRenderer(*renderer, object);
            else if (auto* camera = dynamic_cast<const Camera*>(c.get())) addCamera(*camera, object);
            else if (auto* light = dynamic_cast<const Light*>(c.get())) addLight(*light, object);
            else if (auto* terrain = dynamic_cast<const Terrain*>(c.get())) addTerrain(*terrain, object);
        }
        for (const auto& child : object.children()) walk(*child);
    }

  private:
    void addRenderer(const MeshRenderer& renderer, const GameObject& object) {
        if (!renderer.mesh) return;
        RenderItem item;
        item.mesh = meshIndex(*renderer.mesh);
        // With 3 slots already listed and 2 materials here, firstSlot is 3 and slotCount becomes
        // 2, so the item owns slots 3 and 4.
        item.firstSlot = static_cast<int>(out_.materialSlots.size());
        for (size_t i = 0; i < renderer.drawnMaterialCount(); ++i)
            out_.materialSlots.push_back(materialIndex(renderer.drawnMaterial(i)));
        item.slotCount = static_cast<int>(out_.materialSlots.size()) - item.firstSlot;
        item.world = object.worldMatrix();
        out_.items.push_back(item);
    }

    void addCamera(const Camera& camera, const GameObject& object) {
        // The first camera is taken whatever its depth, so a negative one works although
        // bestDepth_ starts at 0. After that only a greater depth wins: of 1, 1, 2 the first is
        // taken, then the third.
        if (out_.camera.present && camera.depth <= bestDepth_) return;
        bestDepth_ = camera.depth;
        RenderCamera& c = out_.camera;
        c.present = true;
        c.world = poseOf(object);
        c.view = viewOf(c.world);
        c.position = object.position();
        c.fieldOfView = camera.fieldOfView;
        c.nearClip = camera.nearClip;
        c.farClip = camera.farClip;
    }

    void addLight(const Light& light, const GameObject& object) {
        out_.lights.push_back({light.type == LightType::Directional,
                               glm::normalize(object.forward()), light.color,
                               light.intensity});
    }

    void addTerrain(const Terrain& terrain, const GameObject& object) {
        if (!terrain.valid()) return;
        out_.terrains.push_back(
            {object.position(), terrain.width, terrain.length, terrain.spacing, terrain.heights});
    }

    // Meshes are assets shared by many renderers: each is copied once.
    int meshIndex(const Mesh& mesh) {
        // The size before the push is the index the new copy will get; for a known mesh
        // try_emplace keeps the old index.
        auto [it, added] = meshes_.try_emplace(&mesh, static_cast<int>(out_.meshes.size()));
        if (added) out_.meshes.push_back(mesh);
        return it->second;
    }

    // Renderers share materials until they make their own instances: each is copied once.
    int materialIndex(const Material* material) {
        // Null is a key like any other, so all null entries share one default Material.
        auto [it, added] = materials_.try_emplace(material, static_cast<int>(out_.materials.size()));
        if (added) out_.materials.push_back(material ? *material : Material{});
        return it->second;
    }

    RenderSnapshot& out_;
    // Keyed by address, not content: two equal materials at different addresses are copied
    // separately.
    std::unordered_map<const Mesh*, int> meshes_;
    std::unordered_map<const Material*, int> materials_;
    float bestDepth_ = 0;
};

}  // namespace

glm::mat4 RenderCamera::projection(float aspect) const {
    // The projection divides by the aspect, so zero or less is replaced by 1.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip,
                            farClip);
}

void RenderSnapshot::clear() {
    // Clearing a vector keeps its capacity, so a reused snapshot seldom has to grow its lists
    // again.
    meshes.clear();
    materials.clear();
    materialSlots.clear();
    items.clear();
    camera = {};
    lights.clear();
    terrains.clear();
}

void buildRenderSnapshot(const Scene& scene, std::uint64_t frame, RenderSnapshot& out) {
    out.clear();
    out.frame = frame;
    Builder builder(out);
    for (const auto& root : scene.roots()) builder.walk(*root);
}

}  // namespace bv
