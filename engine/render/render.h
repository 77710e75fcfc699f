#pragma once
// Render state: mesh renderers with their own material instances, and cameras as objects. The
// desktop front end draws from the running camera of highest depth.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/scene/assets.h"

namespace bv {

class MeshRenderer : public Component {
public:
    static constexpr const char* kClassName = "MeshRenderer";
    static void bind(Binding<MeshRenderer>& b);

    // The renderer's own material instances, copied from the shared ones on first use, so that
    // changing them changes this renderer only.
    std::vector<Material>& materials();
    Material* material(size_t index);
    // What it draws with, without making its own instances: those once made, else the shared
    // materials (an entry may be null).
    size_t drawnMaterialCount() const { return copied_ ? own_.size() : sharedMaterials.size(); }
    const Material* drawnMaterial(size_t index) const {
        if (copied_) return index < own_.size() ? &own_[index] : nullptr;
        return index < sharedMaterials.size() ? sharedMaterials[index] : nullptr;
    }

    Mesh* mesh = nullptr;
    std::vector<Material*> sharedMaterials;

private:
    std::vector<Material> own_;
    bool copied_ = false;
};

class Camera : public Component {
public:
    static constexpr const char* kClassName = "Camera";
    static void bind(Binding<Camera>& b);
    float fieldOfView = 60;
    float depth = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
};

}  // namespace bv
