#include "engine/physics/bounds_update.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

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

bool dynamicBody(const btCollisionObject& o) {
    return o.getInternalType() == btCollisionObject::CO_RIGID_BODY && !o.isStaticOrKinematicObject();
}

// What btDbvtBroadphase::setAabb does when handed the bounds its proxy holds, while the proxy
// is among the moving ones and its leaf holds those bounds: it counts the call, finds the leaf
// needs no update, and moves the proxy to the head of the current stage's list. False, doing
// nothing, when the proxy is not so placed.
bool restage(btDbvtBroadphase& broadphase, btDbvtProxy& proxy) {
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return false;
    if (!proxy.leaf->volume.Contain(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax))) return false;
    ++broadphase.m_updates_call;
    unlink(proxy, broadphase.m_stageRoots[proxy.stage]);
    proxy.stage = broadphase.m_stageCurrent;
    linkFirst(proxy, broadphase.m_stageRoots[broadphase.m_stageCurrent]);
    return true;
}

}  // namespace

void updateBounds(btCollisionWorld& world, btCollisionObject& o) {
    if (dynamicBody(o)) {
        world.updateSingleAabb(&o);
        return;
    }
    Entry* e = entryOf(&o);
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    if (!e || !proxy) {
        world.updateSingleAabb(&o);
        return;
    }
    const btTransform& pose = o.getWorldTransform();
    if (sameTransform(pose, e->boundsPose) && e->boundsShape == o.getCollisionShape() &&
        proxy->m_aabbMin == e->boundsMin && proxy->m_aabbMax == e->boundsMax &&
        restage(static_cast<btDbvtBroadphase&>(*world.getBroadphase()), *proxy))
        return;
    world.updateSingleAabb(&o);
    // Bullet leaves the bounds as they were, and the object out of the simulation, when they
    // are absurdly large.
    if (o.getActivationState() == DISABLE_SIMULATION) {
        e->boundsShape = nullptr;
        return;
    }
    e->boundsShape = o.getCollisionShape();
    e->boundsPose = pose;
    e->boundsMin = proxy->m_aabbMin;
    e->boundsMax = proxy->m_aabbMax;
}

}  // namespace bv::physics
