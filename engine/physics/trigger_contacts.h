#pragma once
// Trigger contacts: after each step, every broadphase pair with a trigger on one side is run
// through Bullet's narrowphase and counts as touching when a contact point has distance ≤ 0;
// two boxes touch when they overlap (box_overlap.h).
// The touching set is kept sorted by the colliders' join order and compared with the previous
// step's, which gives the contacts that ended and those that began.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

#include "engine/core/ref.h"

class btCollisionDispatcher;
class btDiscreteDynamicsWorld;

namespace bv {
class GameObject;
class ShapeCollider;
}

namespace bv::physics {

struct Entry;

struct Contact {
    std::uint64_t first = 0, second = 0;  // join order ids, first < second
    ShapeCollider* a = nullptr;           // the collider with id `first`
    ShapeCollider* b = nullptr;
    auto key() const { return std::pair(first, second); }
};

class TriggerContacts {
public:
    TriggerContacts();
    // Finds the contacts touching now; `moving` are the entries whose bounds may have changed.
    void detect(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher,
                const std::vector<Entry*>* const* moving, int movingLists);
    // Reports the ended contacts, then the begun ones, to both sides' objects.
    void dispatch();
    // Forgets every contact of `c` without reporting it (it stopped running).
    void forget(const ShapeCollider& c);
    void clear();
    std::size_t size() const { return touching_.size(); }

private:
    void add(ShapeCollider* x, ShapeCollider* y);
    void report(const std::vector<Contact>& contacts, bool begun);
    static GameObject* bodyObjectOf(const ShapeCollider& c);

    std::vector<Contact> touching_, now_, ended_, begun_;
    // Kept between steps, so that a running step allocates nothing: the ended and begun
    // contacts being reported, their handles, and the manifolds of one pair.
    std::vector<Contact> reportEnded_, reportBegun_;
    std::vector<std::pair<Ref<ShapeCollider>, Ref<ShapeCollider>>> handles_;
    btManifoldArray manifolds_;
};

}  // namespace bv::physics
