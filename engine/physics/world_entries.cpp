// Building the Bullet objects: static colliders, triggers, characters, and bodies made of the
// colliders on and below a Rigidbody's object.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

int groupOf(Role role) {
    switch (role) {
        case Role::Static: return kStatic;
        case Role::StaticTrigger: return kStaticTrigger;
        case Role::Body: return kBody;
        case Role::BodyTrigger: return kBodyTrigger;
        case Role::Character: return kCharacter;
    }
    return 0;
}

// Bullet's damping factor d, applied as (1 − d)^dt, that slows a body by 1 / (1 + drag × dt)
// per fixed step.
btScalar dampingFor(float drag) {
    // The negated test also sends a NaN drag to 0, where `drag <= 0` would let it through to pow.
    if (!(drag > 0)) return 0;
    const double dt = Time::kFixedDelta;
    // With a step of 0.02 s and a drag of 1, d = 1 − 1.02^−50 ≈ 0.63. Bullet then multiplies the
    // speed by (1 − d)^0.02 = 1 / 1.02 each step.
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

void eraseFrom(std::vector<Entry*>& list, const Entry* e) {
    auto it = std::find(list.begin(), list.end(), e);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Only a Body has several colliders, so the child index counts for nothing in other roles, nor for
// a body whose single part is used without a compound. A body with no parts gives null, and so
// does a slot whose part left before the rebuild.
ShapeCollider* colliderAt(const Entry& e, int childIndex) {
    if (e.role != Role::Body) return e.collider;
    if (e.parts.empty()) return nullptr;
    if (!e.compound) return e.parts.front();
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= e.parts.size()) return nullptr;
    return e.parts[static_cast<size_t>(childIndex)];
}

ShapeCollider* colliderAt(const Entry& e, const btPersistentManifold& m, const btManifoldPoint& p) {
    if (e.role != Role::Body || !e.compound) return colliderAt(e, -1);
    // m_index0 belongs to the manifold's body 0 and m_index1 to body 1, and `e` may be on either
    // side, so its own side is looked up first.
    return colliderAt(e, m.getBody0() == e.bt.get() ? p.m_index0 : p.m_index1);
}

btTransform WorldImpl::poseOf(const ShapeCollider& c) {
    Pose pose = c.shapePose();
    return toBt(pose.position, pose.rotation);
}

// Each Entry has its own allocation, so the pointers held by colliders, bodies, lists and Bullet
// stay good when `entries` grows or its slots are swapped. Only `slot` follows the position in the
// vector.
Entry& WorldImpl::addEntry(Role role, GameObject& object) {
    auto e = std::make_unique<Entry>();
    e->role = role;
    e->object = &object;
    e->slot = entries.size();
    entries.push_back(std::move(e));
    return *entries.back();
}

void WorldImpl::insert(Entry& e, int group) {
    // Set before the object enters the broadphase, because the pair filter finds the Entry through
    // this pointer to keep colliders of one owner apart.
    e.bt->setUserPointer(&e);
    // Objects of these groups never enter the Bullet world's own object list; they get just a
    // proxy, made here from their current shape and pose. Both must therefore be set before insert
    // is called.
    if (broadphaseOnly(group)) {
        btCollisionObject& o = *e.bt;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        o.setActivationState(ISLAND_SLEEPING);
        o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                     group, maskOf(group), &dispatcher));
        ++staticCount;
        ++joinedStatics;
        return;
    }
    // upcast gives null for a plain btCollisionObject. Rigid bodies need addRigidBody so that the
    // dynamics world simulates them as well as colliding them.
    if (auto* body = btRigidBody::upcast(e.bt.get()))
        world.addRigidBody(body, group, maskOf(group));
    else
        world.addCollisionObject(e.bt.get(), group, maskOf(group));
}

// Undoes insert, takes the entry out of every list and clears the links back to it, then destroys
// it: `e` is dangling on return. Riders of a body are not removed here, so leave(Rigidbody&)
// removes them first.
void WorldImpl::removeEntry(Entry& e) {
    if (btBroadphaseProxy* proxy = e.bt ? e.bt->getBroadphaseHandle() : nullptr) {
        // The group stored in the proxy tells which way insert took, and removal must take the
        // same one. A broadphase-only object is unknown to the world, so its pairs and proxy are
        // cleaned up by hand.
        if (broadphaseOnly(proxy->m_collisionFilterGroup)) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
            broadphase.destroyProxy(proxy, &dispatcher);
            e.bt->setBroadphaseHandle(nullptr);
            --staticCount;
        } else {
            world.removeCollisionObject(e.bt.get());
        }
    }
    watch.remove(e);
    switch (e.role) {
        case Role::Body: eraseFrom(bodies, &e); break;
        case Role::BodyTrigger: eraseFrom(riders, &e); break;
        case Role::Character: eraseFrom(characters, &e); break;
        default: break;
    }
    // A collider may already belong to a newer entry by now; its links are cleared only if they
    // still point at this one.
    if (e.collider && e.collider->entry_ == &e) {
        e.collider->entry_ = nullptr;
        e.collider->world_ = nullptr;
    }
    for (ShapeCollider* part : e.parts)
        if (part && part->entry_ == &e) {
            part->entry_ = nullptr;
            part->world_ = nullptr;
        }
    if (e.rigidbody && e.rigidbody->entry_ == &e) {
        e.rigidbody->entry_ = nullptr;
        e.rigidbody->world_ = nullptr;
    }
    // Swap with the last slot.
    const size_t slot = e.slot;
    // Removing slot 2 of 5 moves the entry in slot 4 to slot 2 and corrects its `slot`, so no
    // other entry shifts. When `e` is already last, there is nothing to swap.
    if (slot != entries.size() - 1) {
        std::swap(entries[slot], entries.back());
        entries[slot]->slot = slot;
    }
    entries.pop_back();
}

// Adds an entry without looking for an earlier one, so placeStandalone removes that first.
// Characters are made here too. A collider that yields no shape gets no entry.
void WorldImpl::placeStatic(ShapeCollider& c, Role role) {
    GameObject& object = *c.gameObject();
    const Vec3 scale = object.lossyScale();
    auto shape = c.makeShape(scale);
    if (!shape) return;
    Entry& e = addEntry(role, object);
    e.collider = &c;
    e.scale = scale;
    e.shape = std::move(shape);
    const btTransform pose = poseOf(c);
    if (role == Role::Static) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
        info.m_startWorldTransform = pose;
        e.bt = std::make_unique<btRigidBody>(info);
    } else {
        e.bt = std::make_unique<btCollisionObject>();
        e.bt->setCollisionShape(e.shape.get());
        e.bt->setWorldTransform(pose);
        if (role == Role::StaticTrigger) {
            e.bt->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Asleep: Bullet skips its bounds each step; the transform watch moves it.
            e.bt->setActivationState(ISLAND_SLEEPING);
        } else {
            // A character is moved by code and not by the solver, hence kinematic, and it must not
            // fall asleep. Its seen pose starts at the placed one, so that only a later move
            // counts as a component moving it.
            e.bt->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            e.bt->setActivationState(DISABLE_DEACTIVATION);
            e.seenPosition = toVec3(pose.getOrigin());
            e.seenRotation = toQuat(pose.getRotation());
            e.nearby = std::make_unique<PhysicsWorld::Nearby>();
            characters.push_back(&e);
        }
    }
    insert(e, groupOf(role));
    if (role == Role::Static) widenExtent(*e.bt);
    if (role == Role::Static || role == Role::StaticTrigger) watch.add(object, e);
    c.entry_ = &e;
    c.world_ = &owner;
    // The id is given once and kept through every rebuild, since the trigger contacts are sorted
    // and matched by it. Ids start at 1, so 0 means none yet.
    if (!c.physicsId_) c.physicsId_ = nextColliderId++;
}

void WorldImpl::placeStandalone(ShapeCollider& c) {
    Role want = Role::StaticTrigger;
    // The kind is asked before isTrigger: a character stays a character and a terrain stays solid
    // even with isTrigger set.
    if (c.kind() == ShapeCollider::Kind::Character)
        want = Role::Character;
    else if (c.kind() == ShapeCollider::Kind::Terrain || !c.isTrigger)
        want = Role::Static;
    Entry* e = c.entry_;
    // Only the role is compared, so a collider already placed in the right one keeps its Bullet
    // object, and with it its pairs.
    if (e && e->role == want && e->collider == &c) return;
    // A Body entry belongs to the Rigidbody and its other parts too, so it is not removed for the
    // sake of one collider.
    if (e && e->role != Role::Body) removeEntry(*e);
    placeStatic(c, want);
}

namespace {

struct Region {
    std::vector<ShapeCollider*> parts, triggers, standalone;
};

// The colliders that belong to the body of `root`: on it and below it, down to objects with a
// body of their own.
void collect(const GameObject& o, bool isRoot, Region& out) {
    // An inactive object ends the walk for everything below it, and so does a nested running body,
    // which collects its own colliders. The root is exempt from the second test because it carries
    // the body being built.
    if (!o.activeInHierarchy()) return;
    if (!isRoot && runningRigidbody(o)) return;
    for (auto& comp : o.components()) {
        auto* c = dynamic_cast<ShapeCollider*>(comp.get());
        if (!c || !c->running()) continue;
        if (c->kind() != ShapeCollider::Kind::Plain)
            out.standalone.push_back(c);
        else if (c->isTrigger)
            out.triggers.push_back(c);
        else
            out.parts.push_back(c);
    }
    for (auto& child : o.children()) collect(*child, false, out);
}

}  // namespace

// Brings the body in line with the hierarchy as it stands now, and may be called again at any
// time. The Entry and its btRigidBody are reused, so velocities survive a change of colliders; a
// new body enters the world only through setBodyShape and applyBodyType.
void WorldImpl::rebuildBody(Rigidbody& rb) {
    GameObject& object = *rb.gameObject();
    Entry* body = rb.entry_;
    if (!body) {
        body = &addEntry(Role::Body, object);
        body->rigidbody = &rb;
        body->shape = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->shape.get());
        info.m_startWorldTransform = toBt(object.position(), object.rotation());
        body->bt = std::make_unique<btRigidBody>(info);
        body->bt->setUserPointer(body);
        auto* b = static_cast<btRigidBody*>(body->bt.get());
        // A game-like rest: a body slower than 5 cm/s for 2 s sleeps, not one below 0.8 m/s.
        b->setSleepingThresholds(0.05f, 0.05f);
        // Without this flag addRigidBody would overwrite the body's gravity with the world's;
        // applyBodyType sets it from useGravity instead.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->seenPosition = object.position();
        body->seenRotation = object.rotation();
        bodies.push_back(body);
        rb.entry_ = body;
        rb.world_ = &owner;
    }

    Region region;
    collect(object, true, region);
    // The object's pose, not Bullet's: a component may have moved it since the last step.
    const btTransform bodyPose = toBt(object.position(), object.rotation());
    const btTransform toBody = bodyPose.inverse();

    // Triggers ride on the body; they are remade every time.
    std::vector<Entry*> oldRiders;
    // Collected first, because removeEntry erases from `riders` and would upset a loop running
    // over it.
    for (Entry* r : riders)
        if (r->body == body) oldRiders.push_back(r);
    for (Entry* r : oldRiders) removeEntry(*r);
    for (ShapeCollider* c : region.triggers) {
        if (c->entry_ && c->entry_->role != Role::Body) removeEntry(*c->entry_);
        GameObject& at = *c->gameObject();
        const Vec3 scale = at.lossyScale();
        auto shape = c->makeShape(scale);
        if (!shape) continue;
        Entry& r = addEntry(Role::BodyTrigger, at);
        r.collider = c;
        r.body = body;
        r.scale = scale;
        r.shape = std::move(shape);
        // The trigger's pose as seen from the body. With the body at x = 10 and the trigger at x =
        // 12, both unrotated, the offset is x = 2, and bodyPose * offset gives 12 again.
        r.offset = toBody * poseOf(*c);
        r.bt = std::make_unique<btCollisionObject>();
        r.bt->setCollisionShape(r.shape.get());
        r.bt->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        r.bt->setActivationState(ISLAND_SLEEPING);
        r.bt->setWorldTransform(bodyPose * r.offset);
        insert(r, kBodyTrigger);
        riders.push_back(&r);
        c->entry_ = &r;
        c->world_ = &owner;
        if (!c->physicsId_) c->physicsId_ = nextColliderId++;
    }

    // Characters and terrains below a body stand on their own.
    for (ShapeCollider* c : region.standalone) placeStandalone(*c);

    // Solid parts make the body's shape; it is remade only when they changed.
    std::vector<btTransform> offsets;
    std::vector<Vec3> scales;
    for (ShapeCollider* c : region.parts) {
        offsets.push_back(toBody * poseOf(*c));
        scales.push_back(c->gameObject()->lossyScale());
    }
    // A part that left reads null in body->parts, so the lists differ and the shape is remade.
    // Equal lists also mean equally many offsets, which keeps the indexing below in range.
    bool same = region.parts == body->parts && scales == body->partScales;
    for (size_t i = 0; same && i < offsets.size(); ++i)
        same = sameTransform(offsets[i], body->partOffsets[i]);
    // Lets go of the parts that are no longer in the region. One that has just become a trigger or
    // stands alone already points at its new entry, and the entry_ test leaves that link as it is.
    for (ShapeCollider* old : body->parts)
        if (old && old->entry_ == body &&
            std::find(region.parts.begin(), region.parts.end(), old) == region.parts.end()) {
            old->entry_ = nullptr;
            old->world_ = nullptr;
        }
    for (ShapeCollider* c : region.parts) {
        // A collider placed on its own before the Rigidbody came still has its own Bullet object,
        // which would overlap the body if it stayed.
        if (c->entry_ && c->entry_ != body && c->entry_->role != Role::Body) removeEntry(*c->entry_);
        c->entry_ = body;
        c->world_ = &owner;
        if (!c->physicsId_) c->physicsId_ = nextColliderId++;
    }
    // A new body without colliders compares as the same, empty against empty, yet it has no proxy
    // and still has to enter the world.
    if (!same || !body->bt->getBroadphaseHandle()) {
        body->parts = std::move(region.parts);
        body->partOffsets = std::move(offsets);
        body->partScales = std::move(scales);
        setBodyShape(*body);
    }
}

void WorldImpl::setBodyShape(Entry& body) {
    // The body leaves the world while its old shape is still whole, so no pair or cached contact
    // made with that shape outlasts it.
    if (body.bt->getBroadphaseHandle()) world.removeRigidBody(static_cast<btRigidBody*>(body.bt.get()));
    body.childShapes.clear();
    body.compound = false;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<ShapeCollider*> made;
    std::vector<btTransform> madeOffsets;
    std::vector<Vec3> madeScales;
    for (size_t i = 0; i < body.parts.size(); ++i) {
        ShapeCollider* c = body.parts[i];
        auto child = c->makeShape(body.partScales[i]);
        // A part without a shape is dropped from all the lists together, so that index i means the
        // same part in parts, partOffsets, partScales and the compound's children. As it is then
        // missing from body->parts, the next rebuildBody tries it again.
        if (!child) {
            c->entry_ = nullptr;
            c->world_ = nullptr;
            continue;
        }
        body.childShapes.push_back(std::move(child));
        made.push_back(c);
        madeOffsets.push_back(body.partOffsets[i]);
        madeScales.push_back(body.partScales[i]);
    }
    body.parts = std::move(made);
    body.partOffsets = std::move(madeOffsets);
    body.partScales = std::move(madeScales);
    // Bullet puts a bare shape's origin at the body's origin, so only a lone part with no offset
    // can do without a compound. A sphere 0.5 m above the object needs one, and so does a body
    // with no parts, whose compound is empty.
    const bool single = body.childShapes.size() == 1 &&
                        sameTransform(body.partOffsets[0], btTransform::getIdentity());
    if (single) {
        shape = std::move(body.childShapes[0]);
        body.childShapes.clear();
    } else {
        // A compound's child index tells which collider a contact touched.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.childShapes.size()));
        for (size_t i = 0; i < body.childShapes.size(); ++i)
            compound->addChildShape(body.partOffsets[i], body.childShapes[i].get());
        shape = std::move(compound);
        body.compound = true;
    }
    body.bt->setCollisionShape(shape.get());
    // The remembered bounds belong to the old shape. Clearing them matters even if a new shape
    // lands at the same address, where a comparison of pointers would see no change.
    body.boundsShape = nullptr;
    body.shape = std::move(shape);
    body.massApplied = false;  // inertia follows the shape
    applyBodyType(body);
}

// Compares the Rigidbody's fields with the values last given to Bullet and passes on what differs,
// so a call with nothing changed leaves the body in the world undisturbed.
void WorldImpl::applyBodyType(Entry& body) {
    Rigidbody& rb = *body.rigidbody;
    auto* b = static_cast<btRigidBody*>(body.bt.get());
    const bool kinematic = rb.isKinematic;
    if (!kinematic && !(rb.mass > 0 && std::isfinite(rb.mass)))
        rb.setupFault("mass", "must be a finite number above 0; the body weighs 1 kg");
    // Zero mass is how Bullet marks a body that forces do not move. A mass that is zero, negative,
    // NaN or infinite on a dynamic body becomes 1 kg.
    const float mass = kinematic ? 0.0f : (rb.mass > 0 && std::isfinite(rb.mass) ? rb.mass : 1.0f);
    if (!body.massApplied || !sameValue(rb.mass, body.appliedMass) || kinematic != body.appliedKinematic ||
        !b->getBroadphaseHandle()) {
        // Bullet sorts a body by its static and kinematic state when it is added, so the body is
        // taken out, changed and put back by insert below.
        if (b->getBroadphaseHandle()) world.removeRigidBody(b);
        btVector3 inertia(0, 0, 0);
        // A solid ball has inertia 2/5 × m × r², which for r = 0.5 is 0.1 × m: 1 on each axis at
        // 10 kg. An empty compound has no parts to work it out from.
        if (!kinematic && body.parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body with no collider: a 0.5 m ball
        else if (!kinematic)
            body.shape->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->updateInertiaTensor();
        int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b->setCollisionFlags(flags);
        // Forced, because setActivationState does not replace DISABLE_DEACTIVATION: a body that
        // stops being kinematic would otherwise never sleep again.
        b->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        if (kinematic) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        insert(body, kBody);
        body.appliedMass = rb.mass;
        body.massApplied = true;
        body.appliedKinematic = kinematic;
    }
    // The applied values start at −1. A drag of exactly −1 is thus skipped at first, which changes
    // nothing, as it means no damping and Bullet starts with none.
    if (!sameValue(rb.drag, body.appliedDrag) || !sameValue(rb.angularDrag, body.appliedAngularDrag)) {
        b->setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
        body.appliedDrag = rb.drag;
        body.appliedAngularDrag = rb.angularDrag;
    }
    const btVector3 g = rb.useGravity && !kinematic ? world.getGravity() : btVector3(0, 0, 0);
    // getGravity returns an acceleration, so a new mass alone makes no difference here;
    // setMassProps has already rescaled the force.
    if (b->getGravity() != g) b->setGravity(g);
    body.appliedGravity = rb.useGravity;
}

}  // namespace bv::physics
