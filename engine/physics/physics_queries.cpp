// Queries on the world: rays, and the character controller's sweep-and-slide mover.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/terrain_shape.h"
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

// The proxies of the leaves a tree's walk meets, in its order.
struct Gather : btDbvt::ICollide {
    explicit Gather(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }
    std::vector<btBroadphaseProxy*>& out;
};

// Room round a gathering kept of the objects that do not move: a walker's moves or the truck's
// steps for a second or so.
constexpr float kRestingRoom = 2;

// Hands a contact test's points on as btCollisionWorld::contactTest does: the first object and
// its side of the point are those of the algorithm's own manifold.
struct ContactBridge : btManifoldResult {
    ContactBridge(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                  btCollisionWorld::ContactResultCallback& cb)
        : btManifoldResult(w0, w1), cb(cb) {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        const bool swapped = m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* first = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* second = swapped ? m_body0Wrap : m_body1Wrap;
        const btVector3 pointOnA = pointOnB + normalOnB * depth;
        btManifoldPoint p(first->getCollisionObject()->getWorldTransform().invXform(pointOnA),
                          second->getCollisionObject()->getWorldTransform().invXform(pointOnB), normalOnB, depth);
        p.m_positionWorldOnA = pointOnA;
        p.m_positionWorldOnB = pointOnB;
        p.m_partId0 = swapped ? m_partId1 : m_partId0;
        p.m_partId1 = swapped ? m_partId0 : m_partId1;
        p.m_index0 = swapped ? m_index1 : m_index0;
        p.m_index1 = swapped ? m_index0 : m_index1;
        cb.addSingleResult(p, first, p.m_partId0, p.m_index0, second, p.m_partId1, p.m_index1);
    }
    btCollisionWorld::ContactResultCallback& cb;
};

// The inverse direction and signs of a ray or sweep, as Bullet's broadphase callbacks make them.
struct RayDirection {
    explicit RayDirection(const btVector3& dir) {
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < 0;
        }
    }
    btVector3 inverse;
    unsigned signs[3];
};

// Whether Bullet's broadphase walk takes the leaf of `proxy` for a ray or sweep from `from`
// along `d` (up to `length`) of a shape whose bounds round its origin are castMin..castMax.
bool walkTakes(const btBroadphaseProxy* proxy, const btVector3& from, RayDirection& d, btScalar length,
               const btVector3& castMin, const btVector3& castMax) {
    const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    btVector3 bounds[2] = {volume.Mins() - castMax, volume.Maxs() - castMin};
    btScalar tmin = 1;
    return btRayAabb2(from, d.inverse, d.signs, bounds, tmin, 0, length);
}

// Bullet's broadphase walk over what was gathered: `test` meets each object of a leaf that the
// ray or sweep from `from` along `d` takes and that `cb` wants, in the walk's order, until a hit
// at the very start ends it.
template <class Callback, class Test>
void walkGathered(const PhysicsWorld::Nearby& nearby, const btVector3& from, RayDirection& d,
                  btScalar length, const btVector3& castMin, const btVector3& castMax, Callback& cb,
                  Test&& test) {
    for (btBroadphaseProxy* proxy : nearby.proxies) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        if (!walkTakes(proxy, from, d, length, castMin, castMax)) continue;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb.needsCollision(o->getBroadphaseHandle())) test(o);
    }
}

// A little room round a query's box, so that rounding at its edges never leaves out a leaf the
// broadphase's own walk would take.
constexpr float kNearbySlack = 0.01f;

bool holdsBox(const PhysicsWorld::Nearby& nearby, const btVector3& lo, const btVector3& hi) {
    const Vec3 slack{kNearbySlack, kNearbySlack, kNearbySlack};
    return nearby.holds(toVec3(lo) - slack, toVec3(hi) + slack);
}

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
    // btDbvtBroadphase::aabbTest: the moving objects' tree, then the resting objects' one.
    nearby.proxies.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(toBt(lo), toBt(hi));
    Gather gather(nearby.proxies);
    broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, box, gather);
    // From the resting tree, what a wider search kept while that tree has not changed: its
    // leaves that meet the box are the ones a walk for the box would meet (the tree's inner
    // boxes hold their leaves'), in the walk's order.
    const Vec3 a = glm::min(lo, hi), b = glm::max(lo, hi);
    const bool kept = nearby.restingOf == &broadphase && nearby.restingChanges == broadphase.fixedChanges() &&
                      glm::all(glm::lessThanEqual(nearby.restingLo, a)) && glm::all(glm::lessThanEqual(b, nearby.restingHi));
    if (!kept) {
        const Vec3 room{kRestingRoom, kRestingRoom, kRestingRoom};
        nearby.restingLo = a - room;
        nearby.restingHi = b + room;
        nearby.restingOf = &broadphase;
        nearby.restingChanges = broadphase.fixedChanges();
        nearby.resting.clear();
        Gather wide(nearby.resting);
        broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root,
                                       btDbvtVolume::FromMM(toBt(nearby.restingLo), toBt(nearby.restingHi)), wide);
    }
    for (btBroadphaseProxy* proxy : nearby.resting)
        if (Intersect(static_cast<btDbvtProxy*>(proxy)->leaf->volume, box)) nearby.proxies.push_back(proxy);
    assert(broadphase.aabbTestList(toBt(lo), toBt(hi)) == nearby.proxies);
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
    RayDirection d(dir);
    const btScalar length = dir.dot(b - a);
    const btVector3 none(0, 0, 0);
    walkGathered(nearby, a, d, length, none, none, cb, [&](btCollisionObject* o) {
        if (const TerrainShape* terrain = TerrainShape::of(*o->getCollisionShape()))
            terrain->rayTest(fromTrans, toTrans, *o, cb);
        else
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    });
    return hitOf(cb);
}

void WorldImpl::sweepNearby(PhysicsWorld::Nearby& nearby, float reach, const btConvexShape& shape,
                            const btTransform& from, const btTransform& to,
                            btCollisionWorld::ConvexResultCallback& cb) {
    // btCollisionWorld::convexSweepTest over what is gathered round the way: the shape's bounds
    // over its turn, the same walk test per leaf, the same narrow tests in the same order.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    // btCollisionShape::calculateTemporalAabb(turn, no travel, angular, 1), the shape's reach
    // as it turns kept in `nearby`: its box, the travel's zero added to the low side as Bullet
    // adds a motion that is not positive, and the turn's reach on both.
    btVector3 castMin, castMax;
    shape.getAabb(turn, castMin, castMax);
    castMin += btVector3(0, 0, 0);  // a -0 becomes +0 there, as Bullet's sum makes it
    if (nearby.discOf != &shape) {
        nearby.disc = shape.getAngularMotionDisc();
        nearby.discOf = &shape;
    }
    const btScalar spin = angular.length() * nearby.disc;
    castMin -= btVector3(spin, spin, spin);
    castMax += btVector3(spin, spin, spin);
    assert(([&] {
        btVector3 lo, hi;
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, lo, hi);
        return lo == castMin && hi == castMax;
    }()));
    const btVector3& a = from.getOrigin();
    const btVector3& b = to.getOrigin();
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    lo += castMin;
    hi += castMax;
    gatherRound(nearby, lo, hi, reach);
    const btVector3 way = b - a;
    const btVector3 dir = way.fuzzyZero() ? btVector3(0, 0, 0) : way.normalized();
    RayDirection d(dir);
    const btScalar length = dir.dot(way);
    walkGathered(nearby, a, d, length, castMin, castMax, cb, [&](btCollisionObject* o) {
        // A walker's way over the flat ground, no cell of the terrain in reach: no hit there.
        if (const TerrainShape* terrain = TerrainShape::of(*o->getCollisionShape());
            terrain && terrain->missesSweep(shape, from, to, o->getWorldTransform(), &shape))
            return;
        btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
    });
}

void WorldImpl::gatherRound(PhysicsWorld::Nearby& nearby, const btVector3& lo, const btVector3& hi,
                            float reach) {
    if (holdsBox(nearby, lo, hi)) return;
    const Vec3 r{reach, reach, reach};
    gatherNearby(toVec3(lo) - r, toVec3(hi) + r, nearby);
}

void WorldImpl::contactNearby(PhysicsWorld::Nearby& nearby, float reach, btCollisionObject& self,
                              btCollisionWorld::ContactResultCallback& cb) {
    // btCollisionWorld::contactTest over what is gathered round `self`.
    btVector3 lo, hi;
    self.getCollisionShape()->getAabb(self.getWorldTransform(), lo, hi);
    gatherRound(nearby, lo, hi, reach);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (btBroadphaseProxy* proxy : nearby.proxies) {
        if (!Intersect(static_cast<btDbvtProxy*>(proxy)->leaf->volume, box)) continue;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == &self || !cb.needsCollision(o->getBroadphaseHandle())) continue;
        // A walker on the flat ground over the terrain's cells: the pass would find nothing.
        if (terrainPassAddsNothing(self, *o)) continue;
        btCollisionObjectWrapper w0(nullptr, self.getCollisionShape(), &self, self.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o->getCollisionShape(), o, o->getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) continue;
        ContactBridge result(&w0, &w1, cb);
        algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }
}

namespace {

// The sweeps that slide a capsule from `pos` by `remaining`, stopping `skin` short of what they
// hit, then its push-outs of anything it ended inside; returns its Collision bits.
unsigned slide(WorldImpl& w, Entry& e, const btConvexShape& shape, const btQuaternion& upright, btVector3& pos,
               btVector3 remaining, float reach, float skin) {
    PhysicsWorld::Nearby& nearby = *e.nearby;
    unsigned flags = CharacterController::None;
    // Sweep, stop `skin` short of what is hit, and slide what is left along its surface.
    for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
        const btVector3 target = pos + remaining;
        SweepCallback cb(pos, target, e.bt.get());
        w.sweepNearby(nearby, reach, shape, btTransform(upright, pos), btTransform(upright, target), cb);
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
        e.bt->setWorldTransform(btTransform(upright, pos));
        OverlapCallback cb(e.bt.get());
        w.contactNearby(nearby, reach, *e.bt, cb);
        if (cb.normal.isZero()) break;
        pos += cb.normal * (skin - cb.depth);
        flags |= classify(cb.normal);
    }
    return flags;
}

// Room for rounding round a move's box: the sweeps' and push-outs' own boxes are sums of the
// same values in other orders.
constexpr btScalar kOpenRoom = 1e-3f;

// Whether the capsule's way from `from` to `to` crosses open ground: its box over the way (the
// sweeps' and push-outs' boxes lie inside it while the capsule stands unturned, so that a sweep
// adds no turn's reach) meets no solid but the capsule itself and the terrain, and no cell of
// the terrain. The sweeps then find no hit and the push-outs no overlap: the move ends at `to`.
bool crossesOpenGround(WorldImpl& w, Entry& e, const btConvexShape& shape, const btQuaternion& upright,
                       const btVector3& from, const btVector3& to, float reach) {
    if (!(upright == btQuaternion::getIdentity())) return false;
    PhysicsWorld::Nearby& nearby = *e.nearby;
    btVector3 castMin, castMax;
    shape.getAabb(btTransform(upright), castMin, castMax);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 room(kOpenRoom, kOpenRoom, kOpenRoom);
    lo += castMin - room;
    hi += castMax + room;
    w.gatherRound(nearby, lo, hi, reach);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (btBroadphaseProxy* proxy : nearby.proxies) {
        if (!Intersect(static_cast<btDbvtProxy*>(proxy)->leaf->volume, box)) continue;
        if (!solidFor(proxy, kSolidGroups | kCharacter, e.bt.get())) continue;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const TerrainShape* terrain = TerrainShape::of(*o->getCollisionShape());
        if (!terrain || !terrain->missesBox(lo, hi, o->getWorldTransform(), &shape)) return false;
    }
    return true;
}

}  // namespace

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
    const btVector3 remaining = toBt(delta);
    // The sweeps and push-outs of one move test what the broadphase holds round the capsule's
    // way, gathered at the first of them; nothing moves in the world meanwhile but the capsule,
    // which they skip.
    e->nearby->forget();
    const float reach = glm::length(delta) + 2 * skin + 0.05f;

    // A walker on open ground (or standing there, paused) goes its way without sweeps: there is
    // nothing for them to meet.
    const bool moves = remaining.length2() > 1e-12f;
    const btVector3 target = moves ? pos + remaining : pos;
    unsigned flags = CharacterController::None;
    if (crossesOpenGround(*this, *e, *shape, upright, pos, target, reach)) {
        assert(([&] {
            btVector3 slid = pos;
            return slide(*this, *e, *shape, upright, slid, remaining, reach, skin) == CharacterController::None &&
                   slid == target;
        }()));
        pos = target;
    } else {
        flags = slide(*this, *e, *shape, upright, pos, remaining, reach, skin);
    }

    e->bt->setWorldTransform(btTransform(upright, pos));
    updateBounds(world, *e->bt);
    object.setPosition(object.position() + (toVec3(pos) - start.position));
    const Pose placed = character.shapePose();
    e->seenPosition = placed.position;
    e->seenRotation = placed.rotation;
    return flags;
}

}  // namespace bv::physics
