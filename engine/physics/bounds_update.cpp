#include "engine/physics/bounds_update.h"

#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

bool dynamicBody(const btCollisionObject& o) {
    return o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject();
}

// btCollisionWorld::updateSingleAabb, step for step, with the box at the pose a body would
// reach taken as the one at its pose when the two are the same (as after the step). False,
// doing nothing, for bounds so large that Bullet takes the object out of the simulation.
bool giveBounds(btCollisionWorld& world, btCollisionObject& o, btBroadphaseProxy& proxy) {
    const btCollisionShape& shape = *o.getCollisionShape();
    btVector3 lo, hi;
    shape.getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (world.getDispatchInfo().m_useContinuous && dynamicBody(o) &&
        !sameTransform(o.getInterpolationWorldTransform(), o.getWorldTransform())) {
        btVector3 lo2, hi2;
        shape.getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) return false;
    world.getBroadphase()->setAabb(&proxy, lo, hi, world.getDispatcher());
    return true;
}

}  // namespace

void updateBounds(btCollisionWorld& world, btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    Entry* e = entryOf(&o);
    if (!e || dynamicBody(o)) {
        if (!giveBounds(world, o, *proxy)) world.updateSingleAabb(&o);
        return;
    }
    const btTransform& pose = o.getWorldTransform();
    if (sameTransform(pose, e->boundsPose) && e->boundsShape == o.getCollisionShape() &&
        proxy->m_aabbMin == e->boundsMin && proxy->m_aabbMax == e->boundsMax) {
        // What Bullet's update would hand the broadphase: the bounds its proxy holds.
        world.getBroadphase()->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, world.getDispatcher());
        return;
    }
    if (!giveBounds(world, o, *proxy)) {
        // Bullet leaves the bounds as they were, and the object out of the simulation, and
        // says so.
        world.updateSingleAabb(&o);
        e->boundsShape = nullptr;
        return;
    }
    e->boundsShape = o.getCollisionShape();
    e->boundsPose = pose;
    e->boundsMin = proxy->m_aabbMin;
    e->boundsMax = proxy->m_aabbMax;
}

}  // namespace bv::physics
