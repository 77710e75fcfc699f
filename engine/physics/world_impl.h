#pragma once
// The physics world's insides, shared by its .cpp files: the Bullet objects, one Entry per
// Bullet collision object, the joins waiting for the next step, and the trigger contacts.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/bounds_update.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_collider.h"
#include "engine/physics/stepped_solver.h"
#include "engine/physics/stepped_world.h"
#include "engine/physics/transform_watch.h"
#include "engine/physics/tracked_broadphase.h"
#include "engine/physics/trigger_contacts.h"

namespace bv {
class Rigidbody;
class Scene;
}

namespace bv::physics {

enum class Role : std::uint8_t { Static, StaticTrigger, Body, BodyTrigger, Character };

// One Bullet collision object and what placed it.
struct alignas(64) Entry {
    // First, in the entry's first two cache lines, what the step reads of every body twice a
    // step (its preparation and its write-back) and of every pair's two sides: a town's worth of
    // entries does not stay in the cache from one pass over them to the next.
    Role role = Role::Static;
    bool compound = false;
    // Body: the values last given to Bullet.
    bool massApplied = false;
    bool appliedGravity = true, appliedKinematic = false;
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1;  // the fields as read
    GameObject* object = nullptr;        // the object it follows (a body: the body's object)
    Rigidbody* rigidbody = nullptr;      // Body
    Entry* body = nullptr;               // BodyTrigger: the body it rides on
    std::unique_ptr<btCollisionObject> bt;
    ShapeCollider* collider = nullptr;   // every role but Body
    // Body and Character: the pose last placed or written back, to notice a component moving it.
    Vec3 seenPosition{0, 0, 0};
    Quat seenRotation{1, 0, 0, 0};
    Vec3 appliedVelocity{0, 0, 0};       // Body
    btTransform offset = btTransform::getIdentity();  // BodyTrigger: pose on the body
    std::unique_ptr<btCollisionShape> shape;
    // Body: one compound child per part, in order.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    // A part that left before the body was rebuilt reads null until then.
    std::vector<ShapeCollider*> parts;
    std::vector<btTransform> partOffsets;
    std::vector<Vec3> partScales;
    Vec3 scale{1, 1, 1};                 // the world scale the shape was made at
    // The shape, pose and bounds of its last bounds update through updateBounds; no shape when
    // unknown (bounds_update.h).
    const btCollisionShape* boundsShape = nullptr;
    btTransform boundsPose = btTransform::getIdentity();
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    // Character: what its moves gather round it, kept between moves.
    std::unique_ptr<PhysicsWorld::Nearby> nearby;
    // Static and StaticTrigger: the transform watch's bookkeeping.
    bool watched = false;
    Entry* nextInNode = nullptr;
    std::size_t slot = 0;                // index in WorldImpl::entries
};

// Equal, counting a NaN field as unchanged (its fault is reported once).
inline bool sameValue(float a, float b) { return a == b || (a != a && b != b); }
// The running Rigidbody on `o`, or null.
Rigidbody* runningRigidbody(const GameObject& o);
inline Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }
// Gives Bullet `o`'s bounds after the step, as its own step does before it: always while `o` is
// awake, and once it sleeps only when they changed. Handing a resting object its same bounds
// again is not free: the broadphase counts it as moved, so it never settles among the objects
// that do not move, but leaves and rejoins their tree each step.
void refreshBounds(btCollisionWorld& world, btCollisionObject& o);
// The collider of `e` that a manifold point touches (a body's part by compound child index).
ShapeCollider* colliderAt(const Entry& e, const btPersistentManifold& m, const btManifoldPoint& p);
// The same for a ray or sweep hit on child `childIndex` (-1 when not a compound).
ShapeCollider* colliderAt(const Entry& e, int childIndex);

// The origin first: a transform on the move differs there.
inline bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

// Colliders of one body (or one object) never touch each other.
inline const void* ownerOf(const Entry& e) {
    if (e.role == Role::BodyTrigger && e.body) return e.body;
    if (e.role == Role::Body) return &e;
    return e.object;
}

// Pairs as the collision groups allow them, less those of one owner (a car's body and the trigger
// riding on it always overlap): no contact of theirs is ever reported, and a town of cars would
// otherwise keep one such pair per car for every pass over the pairs to step over.
struct OwnPairsApart : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Entry* e0 = entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Entry* e1 = entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !e0 || !e1 || ownerOf(*e0) != ownerOf(*e1);
    }
};

// Bullet builds no manifold for a pair of sleeping objects; trigger pairs need one whatever
// sleeps (a static trigger and a parked car), since the detector runs them itself.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->hasContactResponse() || !b->hasContactResponse()) return a->checkCollideWith(b);
        return btCollisionDispatcher::needsCollision(a, b);
    }
    btManifoldArray scratch;  // the near callback's room for a pair's manifolds
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    // --- joining and leaving (world_membership.cpp) ---
    void join(ShapeCollider& c);
    void join(Rigidbody& rb);
    void leave(ShapeCollider& c);
    void leave(Rigidbody& rb);
    void markPending(GameObject& object, bool subtree);
    void flush();
    void removeAll();
    void joinRunning(Scene& scene);

    // --- the step (physics_world.cpp) ---
    void followStatics();
    void prepareBodies();
    void prepareCharacters();
    void writeBack();
    void settleStatics();
    // Widens the world's extent to take in a solid static collider.
    void widenExtent(const btCollisionObject& o);

    // --- queries (physics_queries.cpp) ---
    std::optional<PhysicsWorld::RayHit> raycast(Vec3 from, Vec3 to, const GameObject* ignore,
                                                int groups);
    void gatherNearby(Vec3 lo, Vec3 hi, PhysicsWorld::Nearby& nearby);
    std::optional<PhysicsWorld::RayHit> raycastNearby(const PhysicsWorld::Nearby& nearby, Vec3 from,
                                                      Vec3 to, const GameObject* ignore, int groups);
    // Moves a character's capsule with collision and sliding; returns its Collision bits.
    unsigned moveCharacter(ShapeCollider& character, Vec3 delta, float skin);
    // Bullet's convex sweep and contact test, answer for answer, over what `nearby` holds round
    // them; they gather it first (widened by `reach`) when it does not hold their bounds.
    void sweepNearby(PhysicsWorld::Nearby& nearby, float reach, const btConvexShape& shape,
                     const btTransform& from, const btTransform& to, btCollisionWorld::ConvexResultCallback& cb);
    void contactNearby(PhysicsWorld::Nearby& nearby, float reach, btCollisionObject& self,
                       btCollisionWorld::ContactResultCallback& cb);
    // Gathers round lo..hi, widened by `reach`, unless `nearby` holds that box already.
    void gatherRound(PhysicsWorld::Nearby& nearby, const btVector3& lo, const btVector3& hi, float reach);

    // --- building (world_entries.cpp) ---
    Entry& addEntry(Role role, GameObject& object);
    void removeEntry(Entry& e);
    void placeStatic(ShapeCollider& c, Role role);
    // Places a collider that belongs to no body, unless it is already placed so.
    void placeStandalone(ShapeCollider& c);
    void rebuildBody(Rigidbody& rb);
    void setBodyShape(Entry& body);
    void applyBodyType(Entry& body);
    void insert(Entry& e, int group);
    static btTransform poseOf(const ShapeCollider& c);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    OwnPairsApart ownPairsApart;  // the broadphase's pair filter
    TrackedBroadphase broadphase;
    SteppedSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Entry*> bodies, riders, characters;
    TransformWatch watch;
    TriggerContacts contacts;
    std::vector<std::pair<Ref<GameObject>, bool>> pending;  // object, whole subtree
    std::unordered_set<const GameObject*> pendingSet;
    std::uint64_t nextColliderId = 1;
    int staticCount = 0;    // objects in the broadphase alone (collision_groups.h)
    int joinedStatics = 0;  // of those, joined since the last step
    // The box round every solid static collider placed so far (the ground, the town). It only
    // grows: a static that moves or leaves never shrinks it.
    btVector3 extentMin{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    btVector3 extentMax{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};

    struct Action {
        Ref<Component> owner;
        std::unique_ptr<btActionInterface> action;
    };
    std::map<PhysicsWorld::ActionId, Action> actions;
    void pruneActions();
};

}  // namespace bv::physics
