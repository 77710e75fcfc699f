// Queries on the world: rays, and the character controller's sweep-and-slide mover.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

bool solidFor(const btBroadphaseProxy* proxy, int groups, const btCollisionObject* self) {
    if (!(proxy->m_collisionFilterGroup & groups)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const GameObject* ignore, int groups)
        : ClosestRayResultCallback(from, to), ignore(ignore), groups(groups) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = groups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!solidFor(proxy, groups, nullptr)) return false;
        const Entry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !ignore || !e || e->object != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A compound reports its child's index as the triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const GameObject* ignore;
    int groups;
    int child = -1;
};

// The first thing the capsule meets on its way, ignoring surfaces it is moving away from or
// along (it may start touching them).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups | kCharacter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solidFor(proxy, kSolidGroups | kCharacter, self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
    btVector3 direction;
};

// The deepest overlap of the capsule with a solid, to push it out of.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(const btCollisionObject* self) : self(self) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups | kCharacter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solidFor(proxy, kSolidGroups | kCharacter, self);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = p.getDistance();
        if (d >= depth) return 0;
        depth = d;
        // The normal points from the second object to the first; turn it to point at the capsule.
        normal = w0->getCollisionObject() == self ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        return 0;
    }
    const btCollisionObject* self;
    btScalar depth = -1e-4f;  // only real overlaps
    btVector3 normal{0, 0, 0};
};

unsigned classify(const btVector3& normal) {
    if (normal.y() > 0.5f) return CharacterController::Below;
    if (normal.y() < -0.5f) return CharacterController::Above;
    return CharacterController::Sides;
}

std::optional<PhysicsWorld::RayHit> hitOf(const RayCallback& cb) {
    if (!cb.hasHit()) return std::nullopt;
    PhysicsWorld::RayHit hit;
    hit.point = toVec3(cb.m_hitPointWorld);
    hit.normal = toVec3(cb.m_hitNormalWorld.normalized());
    hit.fraction = cb.m_closestHitFraction;
    if (const Entry* e = entryOf(cb.m_collisionObject)) hit.collider = colliderAt(*e, cb.child);
    return hit;
}

struct Gather : btBroadphaseAabbCallback {
    explicit Gather(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    std::vector<btBroadphaseProxy*>& out;
};

}  // namespace

std::optional<PhysicsWorld::RayHit> WorldImpl::raycast(Vec3 from, Vec3 to, const GameObject* ignore,
                                                       int groups) {
    flush();
    const btVector3 a = toBt(from), b = toBt(to);
    if (a == b) return std::nullopt;
    RayCallback cb(a, b, ignore, groups);
    world.rayTest(a, b, cb);
    return hitOf(cb);
}

void WorldImpl::gatherNearby(Vec3 lo, Vec3 hi, PhysicsWorld::Nearby& nearby) {
    flush();
    nearby.proxies.clear();
    Gather gather(nearby.proxies);
    broadphase.aabbTest(toBt(lo), toBt(hi), gather);
    nearby.lo = lo;
    nearby.hi = hi;
}

std::optional<PhysicsWorld::RayHit> WorldImpl::raycastNearby(const PhysicsWorld::Nearby& nearby, Vec3 from,
                                                             Vec3 to, const GameObject* ignore, int groups) {
    if (!pending.empty() || !nearby.holds(from, to)) return raycast(from, to, ignore, groups);
    const btVector3 a = toBt(from), b = toBt(to);
    if (a == b) return std::nullopt;
    RayCallback cb(a, b, ignore, groups);
    // Bullet's ray test over what was gathered. Its broadphase walks both trees depth first,
    // each node's second child first, as the gathering did, and takes a leaf whose volume the
    // ray meets by the test below: the same objects reach the same narrow tests in the same
    // order, so ties between equally near hits fall the same way. (The ray, its inverse
    // direction and its length as btCollisionWorld::rayTest makes them.)
    btTransform fromTrans = btTransform::getIdentity(), toTrans = btTransform::getIdentity();
    fromTrans.setOrigin(a);
    toTrans.setOrigin(b);
    const btVector3 dir = (b - a).normalized();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar length = dir.dot(b - a);
    for (btBroadphaseProxy* proxy : nearby.proxies) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        const btDbvtVolume& volume = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
        btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(a, inverse, signs, bounds, tmin, 0, length)) continue;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    return hitOf(cb);
}

unsigned WorldImpl::moveCharacter(ShapeCollider& character, Vec3 delta, float skin) {
    flush();
    Entry* e = character.entry_;
    GameObject& object = *character.gameObject();
    if (!e || e->role != Role::Character) {
        object.setPosition(object.position() + delta);
        return CharacterController::None;
    }
    auto* shape = static_cast<btConvexShape*>(e->shape.get());
    const Pose start = character.shapePose();
    const btQuaternion upright = toBt(start.rotation);
    btVector3 pos = toBt(start.position);
    btVector3 remaining = toBt(delta);
    unsigned flags = CharacterController::None;

    // Sweep, stop `skin` short of what is hit, and slide what is left along its surface.
    for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
        const btVector3 target = pos + remaining;
        SweepCallback cb(pos, target, e->bt.get());
        world.convexSweepTest(shape, btTransform(upright, pos), btTransform(upright, target), cb);
        if (!cb.hasHit()) {
            pos = target;
            remaining.setZero();
            break;
        }
        const btScalar length = remaining.length();
        const btVector3 dir = remaining / length;
        const btVector3 n = cb.m_hitNormalWorld.normalized();
        const btScalar approach = -dir.dot(n);  // > 0: the sweep only keeps opposing surfaces
        const btScalar travel = std::max<btScalar>(0, cb.m_closestHitFraction * length - skin / approach);
        pos += dir * travel;
        flags |= classify(n);
        const btVector3 rest = remaining - dir * travel;
        remaining = rest - n * rest.dot(n);
    }

    // Push out of anything the capsule ended inside (another mover, a corner), a few times.
    for (int i = 0; i < 4; ++i) {
        e->bt->setWorldTransform(btTransform(upright, pos));
        OverlapCallback cb(e->bt.get());
        world.contactTest(e->bt.get(), cb);
        if (cb.normal.isZero()) break;
        pos += cb.normal * (skin - cb.depth);
        flags |= classify(cb.normal);
    }

    e->bt->setWorldTransform(btTransform(upright, pos));
    world.updateSingleAabb(e->bt.get());
    object.setPosition(object.position() + (toVec3(pos) - start.position));
    const Pose placed = character.shapePose();
    e->seenPosition = placed.position;
    e->seenRotation = placed.rotation;
    return flags;
}

}  // namespace bv::physics
