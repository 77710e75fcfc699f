#pragma once
// The seam between the frame and the physics world. The frame calls step() once per whole
// 0.02 s of scaled time, after the fixedUpdate of running components; step() advances the world
// and dispatches the trigger contacts that ended and then those that began.
namespace bv {

class Scene;

class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void step(float dt) = 0;
    // The loaded scene changed (null: none); drop everything of the old one.
    virtual void sceneChanged(Scene* scene) = 0;
    // End of frame: destroyed objects' colliders leave the world.
    virtual void endOfFrame() {}
};

}  // namespace bv
