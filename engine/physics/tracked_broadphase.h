#pragma once
// Bullet's broadphase, counting the changes to its tree of objects that do not move (the town's
// statics, and bodies that have gone to sleep): a query's gathering from that tree stays what a
// fresh one would find, leaf for leaf and in the same order, while the count stands.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace bv::physics {

class TrackedBroadphase : public btDbvtBroadphase {
public:
    // Changes to the tree of objects that do not move so far: a leaf in or out, or the tree
    // reshaped.
    std::uint64_t fixedChanges() const { return fixedChanges_; }
    // Said by whoever rebuilds that tree by hand.
    void fixedReshaped() { ++fixedChanges_; }
    // What aabbTest reports for the box lo..hi, in its order (for checks of other searches).
    std::vector<btBroadphaseProxy*> aabbTestList(const btVector3& lo, const btVector3& hi);

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Bullet's own update; a moving object whose new bounds lie inside its leaf's widened box
    // (most steps of a car, the truck or a walker) gets what Bullet does then without the call
    // into its tree: the update counted, the bounds set, the proxy moved to the current stage.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // How far a moving object's leaf reaches past its box on every side when it is made again
    // (Bullet's own 5 cm, gDbvtMargin, is left as it is for everything else).
    static constexpr btScalar kMovingLeafMargin = 0.2f;

private:
    std::uint64_t fixedChanges_ = 0;
};

}  // namespace bv::physics
