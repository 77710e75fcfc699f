/*
 * Tells whoever runs the pairs when the narrowphase of two boxes can be skipped. The answer is yes
 * only if the pair has its algorithm, the boxes are apart and no contact point is left over.
 * Builds with asserts check each yes against Bullet's own detector.
 */
#include "engine/physics/pair_pass.h"

#include <cassert>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/box_overlap.h"

namespace bv::physics {
namespace {

#ifndef NDEBUG
// Whether Bullet's box-box detector finds any point for the two (it finds none for boxes apart).
bool detectorAddsPoint(const btCollisionObject& a, const btCollisionObject& b) {
    struct AnyPoint : btDiscreteCollisionDetectorInterface::Result {
        bool added = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar) override { added = true; }
    } result;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a.getWorldTransform();
    input.m_transformB = b.getWorldTransform();
    btBoxBoxDetector(static_cast<const btBoxShape*>(a.getCollisionShape()),
                     static_cast<const btBoxShape*>(b.getCollisionShape()))
        .getClosestPoints(input, result, nullptr);
    return result.added;
}
#endif

}  // namespace

bool holdsNoPoint(const btBroadphasePair& pair, btManifoldArray& scratch) {
    // getAllContactManifolds appends, so the previous pair's manifolds must go first.
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    for (int m = 0; m < scratch.size(); ++m)
        if (scratch[m]->getNumContacts() > 0) return false;
    return true;
}

bool boxPairPassChangesNothing(const btBroadphasePair& pair, btManifoldArray& scratch) {
    // The full pass has to run while there is no algorithm yet, and holdsNoPoint dereferences it.
    if (!pair.m_algorithm) return false;
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The shape check comes first because the overlap test reads both shapes as boxes. Boxes now
    // apart can still hold points from when they touched, and those need the pass to refresh and
    // drop them.
    if (!bothBoxes(a, b) || boxesOverlap(a, b) || !holdsNoPoint(pair, scratch)) return false;
    assert(!detectorAddsPoint(a, b));
    return true;
}

}  // namespace bv::physics
