/*
 * Binds the scene fields of mesh renderers, cameras and lights, and makes a renderer's private
 * material copies the first time they are asked for.
 */
#include "engine/render/render.h"

#include "engine/render/light.h"

namespace bv {

void MeshRenderer::bind(Binding<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh).field("materials", &MeshRenderer::sharedMaterials);
}

std::vector<Material>& MeshRenderer::materials() {
    if (!copied_) {
        own_.clear();
        // A null entry becomes a default Material, so indices keep matching sharedMaterials. Once
        // copied_ is set, later changes to that list no longer show up here.
        for (Material* m : sharedMaterials) own_.push_back(m ? *m : Material{});
        copied_ = true;
    }
    return own_;
}

Material* MeshRenderer::material(size_t index) {
    auto& m = materials();
    return index < m.size() ? &m[index] : nullptr;
}

void Camera::bind(Binding<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip);
}

void Light::bind(Binding<Light>& b) {
    b.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace bv
