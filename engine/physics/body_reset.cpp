#include "engine/physics/body_reset.h"

#include <cmath>

namespace bv::physics {
namespace {
bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
}  // namespace

const char* nonFinitePart(const btRigidBody& body) {
    const btTransform& t = body.getWorldTransform();
    // All finite, as nearly every body is every step: a NaN or an infinity among the values
    // turns their sum, each times zero, to NaN.
    const btMatrix3x3& b = t.getBasis();
    const btVector3 zeros = (t.getOrigin() * 0 + b[0] * 0) + (b[1] * 0 + b[2] * 0) +
                            (body.getLinearVelocity() * 0 + body.getAngularVelocity() * 0);
    if (zeros.x() == 0 && zeros.y() == 0 && zeros.z() == 0) return nullptr;
    if (!finite(t.getOrigin())) return "position";
    if (!finite(b[0]) || !finite(b[1]) || !finite(b[2])) return "rotation";
    if (!finite(body.getLinearVelocity())) return "velocity";
    if (!finite(body.getAngularVelocity())) return "spin";
    return nullptr;
}

void putAtRest(btCollisionWorld& world, btRigidBody& body, const btTransform& pose) {
    const btVector3 zero(0, 0, 0);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    body.clearForces();
    if (body.getActivationState() == DISABLE_SIMULATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
}

}  // namespace bv::physics
