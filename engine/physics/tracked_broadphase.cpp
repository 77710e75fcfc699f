#include "engine/physics/tracked_broadphase.h"

#include <utility>

namespace bv::physics {
namespace {

bool fixed(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->stage == btDbvtBroadphase::STAGECOUNT;
}

// The broadphase's stage lists, linked as it links them.
void unlink(btDbvtProxy& item, btDbvtProxy*& list) {
    if (item.links[0])
        item.links[0]->links[1] = item.links[1];
    else
        list = item.links[1];
    if (item.links[1]) item.links[1]->links[0] = item.links[0];
}

void linkFirst(btDbvtProxy& item, btDbvtProxy*& list) {
    item.links[0] = nullptr;
    item.links[1] = list;
    if (list) list->links[0] = &item;
    list = &item;
}

}  // namespace

void TrackedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (fixed(proxy)) ++fixedChanges_;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void TrackedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage != STAGECOUNT) {
        // Bullet's tree update finds the leaf holding the box and leaves the tree alone; its
        // test that the box meets the leaf (a move, not a jump) passes too.
        const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        if (p->leaf->volume.Contain(box) && Intersect(p->leaf->volume, box)) {
            ++m_updates_call;
            unlink(*p, m_stageRoots[p->stage]);
            p->m_aabbMin = aabbMin;
            p->m_aabbMax = aabbMax;
            p->stage = m_stageCurrent;
            linkFirst(*p, m_stageRoots[m_stageCurrent]);
            return;
        }
    }
    // New bounds take a resting object out of the tree into the moving ones' tree. A moving
    // object whose box left its leaf gets a leaf wider than Bullet makes it: a car turning a
    // corner grows its box sideways in every step, and with Bullet's 5 cm its leaf would be
    // made again, and its pairs searched for down both trees, every step or two of the turn.
    const bool wasFixed = fixed(proxy);
    const btScalar bulletMargin = gDbvtMargin;
    gDbvtMargin = kMovingLeafMargin;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    gDbvtMargin = bulletMargin;
    if (wasFixed && !fixed(proxy)) ++fixedChanges_;
}

void TrackedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The pair search first tidies the tree while told to (m_fixedleft), then moves the stage it
    // comes to, the objects whose bounds were last given two searches ago, into it.
    if (m_fixedleft || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++fixedChanges_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

std::vector<btBroadphaseProxy*> TrackedBroadphase::aabbTestList(const btVector3& lo, const btVector3& hi) {
    struct List : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*> seen;
        bool process(const btBroadphaseProxy* proxy) override {
            seen.push_back(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } list;
    aabbTest(lo, hi, list);
    return std::move(list.seen);
}

void TrackedBroadphase::resetPool(btDispatcher* dispatcher) {
    ++fixedChanges_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace bv::physics
