#include "platform/stepped_vehicle.h"

namespace bv {

void SteppedVehicle::placeWheel(btWheelInfo& wheel, const btTransform& chassis) {
    wheel.m_raycastInfo.m_isInContact = false;
    wheel.m_raycastInfo.m_hardPointWS = chassis(wheel.m_chassisConnectionPointCS);
    wheel.m_raycastInfo.m_wheelDirectionWS = chassis.getBasis() * wheel.m_wheelDirectionCS;
    wheel.m_raycastInfo.m_wheelAxleWS = chassis.getBasis() * wheel.m_wheelAxleCS;

    // Bullet's basis is steering times rolling times a basis whose right-axis column is -right.
    // The roll turns about the axle, which leaves that column as it was (to the float's
    // precision), so only the steering turns it: about the wheel's up axis by its angle.
    const btVector3& right = wheel.m_raycastInfo.m_wheelAxleWS;
    btVector3 left = -right;
    if (wheel.m_steering != 0) {
        const btMatrix3x3 steering(btQuaternion(-wheel.m_raycastInfo.m_wheelDirectionWS, wheel.m_steering));
        left = steering * left;
    }
    btMatrix3x3& basis = wheel.m_worldTransform.getBasis();
    const int r = getRightAxis();
    for (int i = 0; i < 3; ++i) basis[i][r] = left[i];
}

void SteppedVehicle::castWheel(btWheelInfo& wheel) {
    const btScalar raylen = wheel.getSuspensionRestLength() + wheel.m_wheelsRadius;
    const btVector3 rayvector = wheel.m_raycastInfo.m_wheelDirectionWS * raylen;
    const btVector3& source = wheel.m_raycastInfo.m_hardPointWS;
    wheel.m_raycastInfo.m_contactPointWS = source + rayvector;
    const btVector3& target = wheel.m_raycastInfo.m_contactPointWS;

    btVehicleRaycaster::btVehicleRaycasterResult rayResults;
    void* object = raycaster_->castRay(source, target, rayResults);
    wheel.m_raycastInfo.m_groundObject = nullptr;
    if (object) {
        const btScalar param = rayResults.m_distFraction;
        wheel.m_raycastInfo.m_contactNormalWS = rayResults.m_hitNormalInWorld;
        wheel.m_raycastInfo.m_isInContact = true;
        // Bullet's ground for every wheel; nothing changes it (a body without mass takes no
        // impulse), so asking once is asking every time.
        static btRigidBody& fixed = getFixedBody();
        wheel.m_raycastInfo.m_groundObject = &fixed;

        const btScalar hitDistance = param * raylen;
        wheel.m_raycastInfo.m_suspensionLength = hitDistance - wheel.m_wheelsRadius;
        // Clamped to the suspension's travel.
        const btScalar minSuspensionLength =
            wheel.getSuspensionRestLength() - wheel.m_maxSuspensionTravelCm * btScalar(0.01);
        const btScalar maxSuspensionLength =
            wheel.getSuspensionRestLength() + wheel.m_maxSuspensionTravelCm * btScalar(0.01);
        if (wheel.m_raycastInfo.m_suspensionLength < minSuspensionLength)
            wheel.m_raycastInfo.m_suspensionLength = minSuspensionLength;
        if (wheel.m_raycastInfo.m_suspensionLength > maxSuspensionLength)
            wheel.m_raycastInfo.m_suspensionLength = maxSuspensionLength;

        wheel.m_raycastInfo.m_contactPointWS = rayResults.m_hitPointInWorld;
        const btScalar denominator = wheel.m_raycastInfo.m_contactNormalWS.dot(wheel.m_raycastInfo.m_wheelDirectionWS);
        const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - getRigidBody()->getCenterOfMassPosition();
        const btVector3 chassisVelocity = getRigidBody()->getVelocityInLocalPoint(relpos);
        const btScalar projVel = wheel.m_raycastInfo.m_contactNormalWS.dot(chassisVelocity);
        if (denominator >= btScalar(-0.1)) {
            wheel.m_suspensionRelativeVelocity = btScalar(0.0);
            wheel.m_clippedInvContactDotSuspension = btScalar(1.0) / btScalar(0.1);
        } else {
            const btScalar inv = btScalar(-1.) / denominator;
            wheel.m_suspensionRelativeVelocity = projVel * inv;
            wheel.m_clippedInvContactDotSuspension = inv;
        }
    } else {
        // At rest length, as in the air.
        wheel.m_raycastInfo.m_suspensionLength = wheel.getSuspensionRestLength();
        wheel.m_suspensionRelativeVelocity = btScalar(0.0);
        wheel.m_raycastInfo.m_contactNormalWS = -wheel.m_raycastInfo.m_wheelDirectionWS;
        wheel.m_clippedInvContactDotSuspension = btScalar(1.0);
    }
}

void SteppedVehicle::updateVehicle(btScalar step) {
    btRigidBody& chassis = *getRigidBody();
    // Read once: nothing in the step moves the chassis (impulses change its velocities only).
    const btTransform& chassisTrans = getChassisWorldTransform();
    for (int i = 0; i < getNumWheels(); ++i) placeWheel(m_wheelInfo[i], chassisTrans);
    for (int i = 0; i < getNumWheels(); ++i) castWheel(m_wheelInfo[i]);

    updateSuspension(step);
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        btScalar suspensionForce = wheel.m_wheelsSuspensionForce;
        if (suspensionForce > wheel.m_maxSuspensionForce) suspensionForce = wheel.m_maxSuspensionForce;
        const btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * suspensionForce * step;
        const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        chassis.applyImpulse(impulse, relpos);
    }

    updateFriction(step);

    const int forward = getForwardAxis();
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        const btVector3 relpos = wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
        const btVector3 vel = chassis.getVelocityInLocalPoint(relpos);
        if (wheel.m_raycastInfo.m_isInContact) {
            btVector3 fwd(chassisTrans.getBasis()[0][forward], chassisTrans.getBasis()[1][forward],
                          chassisTrans.getBasis()[2][forward]);
            const btScalar proj = fwd.dot(wheel.m_raycastInfo.m_contactNormalWS);
            fwd -= wheel.m_raycastInfo.m_contactNormalWS * proj;
            const btScalar proj2 = fwd.dot(vel);
            wheel.m_deltaRotation = (proj2 * step) / (wheel.m_wheelsRadius);
            wheel.m_rotation += wheel.m_deltaRotation;
        } else {
            wheel.m_rotation += wheel.m_deltaRotation;
        }
        wheel.m_deltaRotation *= btScalar(0.99);  // the spin dies away while in the air
    }
}

}  // namespace bv
