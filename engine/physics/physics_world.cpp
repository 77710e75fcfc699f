#include "engine/physics/physics_world.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/balanced_tree.h"
#include "engine/physics/body_reset.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/pair_pass.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_shape.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene.h"

namespace bv {
namespace physics {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.w) && finite(Vec3{q.x, q.y, q.z}); }

// Trigger pairs are left to the detector that runs after the step; the solver has nothing to do
// with them.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return;
    // A body over the flat ground with no triangle in reach, touching none before: nothing to do.
    btManifoldArray& scratch = static_cast<Dispatcher&>(dispatcher).scratch;
    if (pairPassChangesNothing(pair, scratch)) return;
    // Two boxes apart, touching none before (cars passing each other): nothing to do either.
    if (boxPairPassChangesNothing(pair, scratch)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

void refreshBounds(btCollisionWorld& world, btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    if (o.isActive()) {
        updateBounds(world, o);
        return;
    }
    // The bounds as btCollisionWorld::updateSingleAabb makes them: the shape's, widened by the
    // contact threshold, and for a moving body over its interpolated pose too. Were they ever
    // made differently, the two would just never match and every call would update.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    lo -= margin;
    hi += margin;
    if (world.getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject()) {
        btVector3 lo2, hi2;
        o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2 - margin);
        hi.setMax(hi2 + margin);
    }
    if (lo == proxy->m_aabbMin && hi == proxy->m_aabbMax) return;
    updateBounds(world, o);
}

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects' bounds are refreshed each step; statics are placed by hand.
    world.setForceUpdateAllAabbs(false);
    // A moving object's broadphase bounds reach a quarter of its size ahead, so that a car or
    // the truck at town speeds re-enters the broadphase's tree every few dozen steps rather than
    // in nearly every one (its pairs are searched anew each time).
    broadphase.setVelocityPrediction(0.5f);
    dispatcher.setNearCallback(&nearCallback);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&ownPairsApart);
}

WorldImpl::~WorldImpl() { removeAll(); }

void WorldImpl::followStatics() {
    static thread_local std::vector<Entry*> moved;
    moved.clear();
    watch.refresh(moved);
    for (Entry* e : moved) {
        ShapeCollider& c = *e->collider;
        if (e->object->lossyScale() != e->scale) {
            const Role role = e->role;
            removeEntry(*e);
            placeStatic(c, role);
            continue;
        }
        const btTransform t = poseOf(c);
        // Set to where it was: Bullet's trees stay as they are.
        if (t == e->bt->getWorldTransform()) continue;
        e->bt->setWorldTransform(t);
        e->bt->setInterpolationWorldTransform(t);
        world.updateSingleAabb(e->bt.get());
        if (e->role == Role::Static) widenExtent(*e->bt);
    }
}

void WorldImpl::widenExtent(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    extentMin.setMin(lo);
    extentMax.setMax(hi);
}

void WorldImpl::settleStatics() {
    // Statics joined in one go (a scene's) went into the broadphase's tree one at a time, which
    // leaves it deep; by now (two pair searches after the join) they sit in its tree of objects
    // that do not move, so both trees are rebuilt whole, balanced, once. Bullet's own tidying of
    // that tree after each join (reinserting a share of its leaves from the root, one by one) is
    // left out: it undoes the rebuild a little every step, and rays and sweeps slow down as the
    // town grows.
    broadphase.m_fixedleft = 0;
    if (joinedStatics >= 64 && joinedStatics * 8 >= staticCount) {
        rebuildBalanced(broadphase.m_sets[0]);
        rebuildBalanced(broadphase.m_sets[1]);
        broadphase.fixedReshaped();
    }
    joinedStatics = 0;
}

void WorldImpl::prepareBodies() {
    for (Entry* e : bodies) {
        Rigidbody& rb = *e->rigidbody;
        auto* b = static_cast<btRigidBody*>(e->bt.get());
        if (rb.isKinematic != e->appliedKinematic ||
            (!rb.isKinematic && !sameValue(rb.mass, e->appliedMass)) || !sameValue(rb.drag, e->appliedDrag) ||
            !sameValue(rb.angularDrag, e->appliedAngularDrag) || rb.useGravity != e->appliedGravity)
            applyBodyType(*e);
        const Vec3 p = e->object->position();
        const Quat q = e->object->rotation();
        if ((p != e->seenPosition || q != e->seenRotation) && finite(p) && finite(q)) {
            // Moved by a component: a kinematic body's velocity comes from the move.
            const btTransform t = toBt(p, q);
            b->setWorldTransform(t);
            if (!rb.isKinematic) {
                b->setInterpolationWorldTransform(t);
                b->activate(true);
            }
            e->seenPosition = p;
            e->seenRotation = q;
        }
        if (!rb.isKinematic && rb.velocity != e->appliedVelocity) {
            if (!finite(rb.velocity)) {
                rb.setupFault("velocity", "must be finite; the body keeps its speed");
                rb.velocity = e->appliedVelocity;
                continue;
            }
            b->setLinearVelocity(toBt(rb.velocity));
            b->activate(true);
            e->appliedVelocity = rb.velocity;
        }
    }
}

void WorldImpl::prepareCharacters() {
    for (Entry* e : characters) {
        const Pose pose = e->collider->shapePose();
        if (pose.position == e->seenPosition && pose.rotation == e->seenRotation) continue;
        e->bt->setWorldTransform(toBt(pose.position, pose.rotation));
        updateBounds(world, *e->bt);
        e->seenPosition = pose.position;
        e->seenRotation = pose.rotation;
    }
}

void WorldImpl::writeBack() {
    for (Entry* e : bodies) {
        Rigidbody& rb = *e->rigidbody;
        auto* b = static_cast<btRigidBody*>(e->bt.get());
        if (rb.isKinematic) continue;
        // Caught before the next step's bounds and contacts take the NaN in.
        if (const char* part = nonFinitePart(*b)) {
            putAtRest(world, *b, toBt(e->seenPosition, e->seenRotation));
            const Vec3 p = e->seenPosition;
            Log::debug(fmt::format("Physics: the {} of {} turned non-finite; put back at ({:.1f}, {:.1f}, {:.1f}) at rest",
                                   part, e->object->path(), p.x, p.y, p.z));
        }
        if (!b->isActive()) continue;
        const btTransform& t = b->getWorldTransform();
        e->object->setPosition(toVec3(t.getOrigin()));
        e->object->setRotation(toQuat(t.getRotation()));
        // What the object reads back, so the next step sees no move of its own.
        e->seenPosition = e->object->position();
        e->seenRotation = e->object->rotation();
        rb.velocity = e->appliedVelocity = toVec3(b->getLinearVelocity());
    }
    for (Entry* r : riders) {
        const btCollisionObject& body = *r->body->bt;
        r->bt->setWorldTransform(body.getWorldTransform() * r->offset);
        // Awake and asleep with its body, so Bullet's step refreshes its bounds while the body
        // moves and leaves it among the things that do not move while the body rests.
        r->bt->forceActivationState(body.isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
}

}  // namespace physics

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics::WorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Component& c) {
    GameObject* o = c.gameObject();
    Scene* s = o ? o->scene() : nullptr;
    Engine* e = s ? s->engine() : nullptr;
    return e ? dynamic_cast<PhysicsWorld*>(e->physics()) : nullptr;
}

void PhysicsWorld::sync() { impl_->flush(); }

std::optional<PhysicsWorld::RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, const GameObject* ignore,
                                                          bool hitCharacters) {
    return impl_->raycast(from, to, ignore,
                          physics::kSolidGroups | (hitCharacters ? physics::kCharacter : 0));
}

bool PhysicsWorld::Nearby::holds(Vec3 from, Vec3 to) const {
    const Vec3 a = glm::min(from, to), b = glm::max(from, to);
    return lo.x <= a.x && lo.y <= a.y && lo.z <= a.z && b.x <= hi.x && b.y <= hi.y && b.z <= hi.z;
}

void PhysicsWorld::gatherNearby(Vec3 lo, Vec3 hi, Nearby& nearby) { impl_->gatherNearby(lo, hi, nearby); }

std::optional<PhysicsWorld::RayHit> PhysicsWorld::raycastNearby(const Nearby& nearby, Vec3 from, Vec3 to,
                                                                const GameObject* ignore, bool hitCharacters) {
    return impl_->raycastNearby(nearby, from, to, ignore,
                                physics::kSolidGroups | (hitCharacters ? physics::kCharacter : 0));
}

void PhysicsWorld::step(float dt) {
    physics::WorldImpl& w = *impl_;
    w.pruneActions();
    w.flush();
    w.followStatics();
    w.prepareBodies();
    w.prepareCharacters();
    w.world.stepSimulation(dt, 0);
    // A body that fell asleep joined the tree of things that do not move during the step's pair
    // search; Bullet's re-tidying of that whole tree that this starts is left out (see
    // settleStatics).
    w.broadphase.m_fixedleft = 0;
    w.writeBack();
    const std::vector<physics::Entry*>* moving[] = {&w.bodies, &w.riders, &w.characters};
    w.contacts.detect(w.world, w.dispatcher, moving, 3);
    w.settleStatics();
    w.contacts.dispatch();
}

void PhysicsWorld::sceneChanged(Scene* scene) {
    impl_->removeAll();
    if (scene) impl_->joinRunning(*scene);
}

void PhysicsWorld::endOfFrame() {
    // Destroyed objects' colliders left as they stopped running; drop joins of objects now gone.
    std::erase_if(impl_->pending, [](const auto& p) { return !p.first.get(); });
    impl_->pendingSet.clear();
    for (auto& [ref, whole] : impl_->pending) impl_->pendingSet.insert(ref.get());
}

bool PhysicsWorld::outsideWorld(Vec3 p) const {
    if (!physics::finite(p)) return true;
    const btVector3& lo = impl_->extentMin;
    const btVector3& hi = impl_->extentMax;
    if (lo.x() > hi.x()) return false;  // no solid statics yet
    constexpr float kBelow = 100, kSideways = 100, kAbove = 1000;  // metres
    return p.y < lo.y() - kBelow || p.y > hi.y() + kAbove || p.x < lo.x() - kSideways ||
           p.x > hi.x() + kSideways || p.z < lo.z() - kSideways || p.z > hi.z() + kSideways;
}

Vec3 PhysicsWorld::gravity() const { return physics::toVec3(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(physics::toBt(g));
    // Bodies take the new gravity in the next step's preparation.
    for (physics::Entry* e : impl_->bodies) e->appliedGravity = !e->rigidbody->useGravity;
}

int PhysicsWorld::objectCount() const { return impl_->world.getNumCollisionObjects() + impl_->staticCount; }

int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->contacts.size()); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

namespace {
PhysicsWorld::ActionId gNextAction = 1;
}

PhysicsWorld::ActionId PhysicsWorld::addAction(const Component& owner,
                                               std::unique_ptr<btActionInterface> action) {
    const ActionId id = gNextAction++;
    impl_->world.addAction(action.get());
    impl_->actions.emplace(id, physics::WorldImpl::Action{Ref<Component>(const_cast<Component*>(&owner)),
                                                         std::move(action)});
    return id;
}

bool PhysicsWorld::hasAction(ActionId id) const { return impl_->actions.count(id) != 0; }

void PhysicsWorld::removeAction(ActionId id) {
    auto it = impl_->actions.find(id);
    if (it == impl_->actions.end()) return;
    impl_->world.removeAction(it->second.action.get());
    impl_->actions.erase(it);
}

}  // namespace bv
