/*
 * Finds the first non-finite part of a body's state, and sets a body down at a given pose with its
 * motion cleared.
 */
#include "engine/physics/body_reset.h"

#include <cmath>

namespace bv::physics {
namespace {
bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
}  // namespace

const char* nonFinitePart(const btRigidBody& body) {
    const btTransform& t = body.getWorldTransform();
    if (!finite(t.getOrigin())) return "position";
    const btMatrix3x3& m = t.getBasis();
    if (!finite(m[0]) || !finite(m[1]) || !finite(m[2])) return "rotation";
    if (!finite(body.getLinearVelocity())) return "velocity";
    if (!finite(body.getAngularVelocity())) return "spin";
    return nullptr;
}

void putAtRest(btCollisionWorld& world, btRigidBody& body, const btTransform& pose) {
    const btVector3 zero(0, 0, 0);
    body.setWorldTransform(pose);
    // Bullet keeps a second pose and velocities for interpolation; a NaN left there could get back
    // into the bounds.
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    body.clearForces();
    // activate() alone does not lift this state, so it has to be forced.
    if (body.getActivationState() == DISABLE_SIMULATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    // A body without a broadphase handle has no bounds to update.
    if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
}

}  // namespace bv::physics
