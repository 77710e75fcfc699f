#pragma once
// PhysicsWorld: the engine's physics on Bullet. The app creates it and hands it to the engine:
//
//     engine.setPhysics(std::make_unique<PhysicsWorld>());
//
// Components reach it through PhysicsWorld::of(component). The frame calls step(0.02) once per
// whole 0.02 s of scaled time, right after fixedUpdate. A step:
//   1. builds the colliders and bodies that became active since the last step;
//   2. moves static colliders whose object a component moved, kinematic bodies to their objects,
//      bodies a component teleported, and applies velocities that components set;
//   3. advances Bullet by one step;
//   4. writes each dynamic body's pose and velocity back to its object; one whose state turned
//      non-finite is first put back at rest where it was last written, and said so;
//   5. finds the trigger contacts touching now (contact distance ≤ 0) and reports those that
//      ended, then those that began, each pair once, in join order, to the components on both
//      colliders' objects (and on a body's object when the collider sits below it).
// A contact is reported when at least one side is a trigger and at least one side is a body or a
// character controller; two static colliders never are. Everything is deterministic: the same
// scene and inputs give the same results, bit for bit.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/maths.h"
#include "engine/physics/physics_system.h"

#include <vector>

class btActionInterface;
class btDiscreteDynamicsWorld;
struct btBroadphaseProxy;

namespace bv {

class Collider;
class Component;
class GameObject;
namespace physics {
struct WorldImpl;
}

class PhysicsWorld final : public PhysicsSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the engine that runs `c`'s scene; null when that engine has no PhysicsWorld.
    static PhysicsWorld* of(const Component& c);

    // --- called by the frame ---
    void step(float dt) override;
    void sceneChanged(Scene* scene) override;
    void endOfFrame() override;

    // --- queries ---
    struct RayHit {
        Vec3 point;
        Vec3 normal;
        float fraction = 1;             // along the segment, 0..1
        Collider* collider = nullptr;
    };
    // The nearest solid collider (body, static, terrain; never a trigger) on the segment from
    // `from` to `to`, skipping the colliders placed by `ignore`; character capsules count only
    // when `hitCharacters`.
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, const GameObject* ignore = nullptr,
                                  bool hitCharacters = false);
    // For many short rays in one small place within a step (a vehicle's wheels): the broadphase
    // entries whose bounds meet a box, gathered once, in the broadphase's own order.
    struct Nearby {
        // Room for a dense block's worth from the start, so a gathering in play never grows it.
        Nearby() {
            proxies.reserve(256);
            resting.reserve(256);
        }
        std::vector<btBroadphaseProxy*> proxies;
        Vec3 lo{1, 1, 1}, hi{0, 0, 0};  // the box gathered for; none at first
        bool holds(Vec3 from, Vec3 to) const;
        // Forgets the box; what was kept of the resting objects stays while it is still right.
        void forget() { lo = Vec3{1, 1, 1}, hi = Vec3{0, 0, 0}; }
        // The objects that do not move (the town's statics, bodies asleep) round a wider box,
        // as the broadphase held them at its count of their changes, so that gatherings near
        // the last search only the moving objects again.
        std::vector<btBroadphaseProxy*> resting;
        Vec3 restingLo{1, 1, 1}, restingHi{0, 0, 0};
        const void* restingOf = nullptr;  // the broadphase searched
        std::uint64_t restingChanges = 0;
        // A sweep's shape (the mover's capsule) and how far it reaches from its centre as it
        // turns, which Bullet works out from its box for every sweep.
        const void* discOf = nullptr;
        float disc = 0;
    };
    // Gathers into `nearby` what the broadphase holds in the box lo..hi.
    void gatherNearby(Vec3 lo, Vec3 hi, Nearby& nearby);
    // raycast(), answer for answer, for a segment inside the box `nearby` holds, testing only
    // what was gathered there. Nothing may have joined, left or moved since the gathering; a
    // segment outside the box is cast as raycast() casts it.
    std::optional<RayHit> raycastNearby(const Nearby& nearby, Vec3 from, Vec3 to,
                                        const GameObject* ignore = nullptr, bool hitCharacters = false);
    // Builds colliders and bodies that became active since the last step. Steps and queries do
    // it themselves; call it before reading Bullet objects directly.
    void sync();

    // Whether `p` has left the world: it is not finite, or lies more than 100 m below the
    // lowest solid static collider, more than 100 m beyond their extent sideways or 1 km above
    // it. A world without solid statics has no extent: there only a non-finite point is out.
    bool outsideWorld(Vec3 p) const;

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    // Bullet objects in the world, and trigger contacts touching now (tests, benchmarks).
    int objectCount() const;
    int contactCount() const;

    // --- for platform code that builds on Bullet (the truck) ---
    btDiscreteDynamicsWorld& bullet();
    using ActionId = std::uint64_t;
    // Adds an action that Bullet runs inside every step, after integration. The world owns it
    // and drops it when `owner` stops running, on removeAction, or when the scene ends.
    ActionId addAction(const Component& owner, std::unique_ptr<btActionInterface> action);
    bool hasAction(ActionId id) const;
    void removeAction(ActionId id);

    physics::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace bv
