#pragma once
// The render snapshot: what a front end draws, built once per frame after animation and before
// destroys. It holds copies, not pointers into the scene, so it stays whole after the frame's
// destroys and scene change, until the next frame builds it again.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/maths.h"
#include "engine/scene/assets.h"

namespace bv {

class Scene;

// One running mesh renderer: its mesh (an index into the snapshot's meshes), its material
// instances (materialSlots[firstSlot .. firstSlot + slotCount) index the snapshot's materials),
// and its object's world matrix.
struct RenderItem {
    int mesh = 0;
    int firstSlot = 0;
    int slotCount = 0;
    glm::mat4 world{1};
};

// A viewport in fractions of the window, from the bottom left.
struct RenderViewport {
    float x = 0, y = 0, w = 1, h = 1;
};

// The running camera of highest depth (the first in scene order among equals).
struct RenderCamera {
    bool present = false;
    glm::mat4 world{1};  // the camera object's position and rotation
    glm::mat4 view{1};   // world to GL eye space (looking down -Z; the world's +Z is forward)
    Vec3 position{0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    RenderViewport viewport;
    // The GL projection for a viewport of this width / height.
    glm::mat4 projection(float aspect) const;
};

struct RenderLight {
    bool directional = true;  // else ambient
    Vec3 direction{0, -1, 0};  // where a directional light shines to
    Color color{1, 1, 1, 1};
    float intensity = 1;
};

// A running terrain's height field, placed at `origin` (see engine/physics/terrain.h).
struct RenderTerrain {
    Vec3 origin{0, 0, 0};
    int width = 0;
    int length = 0;
    float spacing = 1;
    std::vector<float> heights;
};

struct RenderSnapshot {
    std::uint64_t frame = 0;  // the frame that built it
    std::vector<Mesh> meshes;          // each mesh asset once
    std::vector<Material> materials;   // each material instance once
    std::vector<int> materialSlots;    // the items' materials, in item order
    std::vector<RenderItem> items;     // in scene order
    RenderCamera camera;
    std::vector<RenderLight> lights;
    std::vector<RenderTerrain> terrains;
    void clear();
    // The item's material `slot`, or null when it has none there.
    const Material* material(const RenderItem& item, int slot) const {
        if (slot < 0 || slot >= item.slotCount) return nullptr;
        return &materials[static_cast<size_t>(materialSlots[static_cast<size_t>(item.firstSlot + slot)])];
    }
};

// Fills `out` from the running components of `scene`.
void buildRenderSnapshot(const Scene& scene, std::uint64_t frame, RenderSnapshot& out);

}  // namespace bv
