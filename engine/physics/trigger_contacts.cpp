#include "engine/physics/trigger_contacts.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_overlap.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/terrain_shape.h"
#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

// Runs the pair's narrowphase now, after the step, so the contacts are this step's and not the
// previous one's, and returns its manifolds.
void narrowphase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                 const btDispatcherInfo& info, btManifoldArray& manifolds) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    pair.m_algorithm->getAllContactManifolds(manifolds);
}

// The pair's bounds no longer meet: they hold both shapes' margins and Bullet's contact distance,
// so no point of the pair can touch, and its narrowphase would only empty its manifolds.
bool boundsApart(const btBroadphasePair& pair, btManifoldArray& manifolds) {
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    if (TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax)) return false;
    if (pair.m_algorithm) {
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
    }
    return true;
}

}  // namespace

TriggerContacts::TriggerContacts() {
    // Room for a town's worth of contacts from the start, so that the first frames with a few
    // contacts more than ever before do not allocate in play.
    constexpr std::size_t kRoom = 64;
    for (auto* list : {&touching_, &now_, &ended_, &begun_, &reportEnded_, &reportBegun_})
        list->reserve(kRoom);
    handles_.reserve(kRoom);
}

void TriggerContacts::add(ShapeCollider* x, ShapeCollider* y) {
    if (!x || !y || x == y) return;
    std::uint64_t ix = x->physicsId_, iy = y->physicsId_;
    if (ix > iy) {
        std::swap(x, y);
        std::swap(ix, iy);
    }
    // The points of one manifold mostly touch the same two colliders: a repeat of the contact
    // just added is left out here rather than sorted with the rest and dropped after.
    if (!now_.empty() && now_.back().first == ix && now_.back().second == iy) return;
    now_.push_back(Contact{ix, iy, x, y});
}

void TriggerContacts::detect(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher,
                             const std::vector<Entry*>* const* moving, int movingLists) {
    // Bounds and pairs as they are after the step.
    for (int l = 0; l < movingLists; ++l)
        for (Entry* e : *moving[l]) refreshBounds(world, *e->bt);
    world.getBroadphase()->calculateOverlappingPairs(&dispatcher);

    now_.clear();
    btOverlappingPairCache* cache = world.getBroadphase()->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    btManifoldArray& manifolds = manifolds_;
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Solid against solid is the dynamics' business. Only triggers answer no contact, so
        // the pair's own groups tell it without reading either collision object.
        const bool trigger = ((pair.m_pProxy0->m_collisionFilterGroup |
                               pair.m_pProxy1->m_collisionFilterGroup) & kTriggerGroups) != 0;
        assert(trigger == !(o0->hasContactResponse() && o1->hasContactResponse()));
        if (!trigger) continue;
        const Entry* e0 = entryOf(o0);
        const Entry* e1 = entryOf(o1);
        if (!e0 || !e1 || ownerOf(*e0) == ownerOf(*e1)) continue;
        manifolds.resize(0);
        if (boundsApart(pair, manifolds)) continue;
        // Box against box (a car's trigger and a route's marker, the truck's and a point's):
        // touching is overlapping, which the separating-axis test tells without the detector's
        // points and manifold. A manifold's point also outlives the overlap by a step while
        // the boxes part along its normal (the point only grows deeper), which this leaves out.
        if (bothBoxes(*o0, *o1)) {
            if (boxesOverlap(*o0, *o1)) add(colliderAt(*e0, -1), colliderAt(*e1, -1));
            continue;
        }
        // A car's trigger high over the flat ground: no triangle in reach, none ever touched.
        if (pairPassChangesNothing(pair, manifolds)) continue;
        manifolds.resize(0);
        narrowphase(pair, dispatcher, world.getDispatchInfo(), manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *manifolds[m];
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > 0) continue;
                ShapeCollider* c0 = colliderAt(*e0, manifold, point);
                ShapeCollider* c1 = colliderAt(*e1, manifold, point);
                add(c0, c1);
            }
        }
    }
    std::sort(now_.begin(), now_.end(), [](const Contact& l, const Contact& r) { return l.key() < r.key(); });
    now_.erase(std::unique(now_.begin(), now_.end(),
                           [](const Contact& l, const Contact& r) { return l.key() == r.key(); }),
               now_.end());

    auto byKey = [](const Contact& l, const Contact& r) { return l.key() < r.key(); };
    ended_.clear();
    begun_.clear();
    std::set_difference(touching_.begin(), touching_.end(), now_.begin(), now_.end(),
                        std::back_inserter(ended_), byKey);
    std::set_difference(now_.begin(), now_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(begun_), byKey);
    touching_.swap(now_);
}

GameObject* TriggerContacts::bodyObjectOf(const ShapeCollider& c) {
    const Entry* e = c.entry_;
    if (!e) return nullptr;
    if (e->role == Role::Body) return e->object;
    if (e->role == Role::BodyTrigger && e->body) return e->body->object;
    return nullptr;
}

void TriggerContacts::report(const std::vector<Contact>& contacts, bool begun) {
    if (contacts.empty()) return;
    // Handles first: a handler may switch objects off (which changes the touching set) or
    // destroy them.
    std::vector<std::pair<Ref<ShapeCollider>, Ref<ShapeCollider>>>& pairs = handles_;
    pairs.clear();
    for (const Contact& c : contacts) pairs.emplace_back(c.a, c.b);
    for (auto& [ra, rb] : pairs) {
        for (int side = 0; side < 2; ++side) {
            ShapeCollider* self = side == 0 ? ra.get() : rb.get();
            ShapeCollider* other = side == 0 ? rb.get() : ra.get();
            if (!self || !other || !self->running() || !other->running()) break;
            // Its own object hears it, and its body's object when the collider sits below it.
            GameObject* own = self->gameObject();
            GameObject* bodyObject = bodyObjectOf(*self);
            for (GameObject* object : {own, bodyObject != own ? bodyObject : nullptr}) {
                if (!object) continue;
                if (begun)
                    Engine::dispatchTriggerEnter(*object, *other);
                else
                    Engine::dispatchTriggerExit(*object, *other);
            }
        }
    }
    pairs.clear();
}

void TriggerContacts::dispatch() {
    // Copied out first: reporting may make colliders leave, which edits the touching set. Every
    // list keeps its capacity.
    reportEnded_.assign(ended_.begin(), ended_.end());
    reportBegun_.assign(begun_.begin(), begun_.end());
    ended_.clear();
    begun_.clear();
    report(reportEnded_, false);
    report(reportBegun_, true);
}

void TriggerContacts::forget(const ShapeCollider& c) {
    auto has = [&c](const Contact& k) { return k.a == &c || k.b == &c; };
    std::erase_if(touching_, has);
    std::erase_if(ended_, has);
    std::erase_if(begun_, has);
}

void TriggerContacts::clear() {
    touching_.clear();
    now_.clear();
    ended_.clear();
    begun_.clear();
}

}  // namespace bv::physics
