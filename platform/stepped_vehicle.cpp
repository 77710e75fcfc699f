/*
 * Steps Bullet's raycast vehicle with its own wheel placing, ray casting and friction, simplified
 * for ground that never moves. updateVehicle() drives it all: it places the wheels, casts their
 * rays, lets Bullet work out the suspension forces, applies them, then applies friction and turns
 * the wheels. The phases hand their results on through the fields of m_wheelInfo and the chassis'
 * velocities, so their order matters. Builds with assertions also run Bullet's own friction and
 * require exactly the same result.
 */
#include "platform/stepped_vehicle.h"

#include <cassert>
#include <vector>

namespace bv {
namespace {

// Bullet's ground for every wheel; nothing changes it (a body without mass takes no impulse).
btRigidBody& fixedGround() {
    // The address serves as a mark: castWheel() stores it for each hit, and updateFriction()
    // compares against it before taking the simplified path.
    static btRigidBody& fixed = btTypedConstraint::getFixedBody();
    return fixed;
}

// Exact, with no tolerance, so reordering the friction arithmetic can trip the assertions through
// rounding alone. Without assertions nothing calls it.
[[maybe_unused]] bool sameValues(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

}  // namespace

// Brings the wheel's hard point, direction and axle into world space from the chassis. Of the
// wheel's world basis only the right-axis column is written, the one updateFriction() reads; the
// other columns and the origin are left as they were.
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

// Casts one wheel's ray and derives its suspension length, contact and closing speed. With rest
// length 0.3 and radius 0.4 the ray is 0.7 long; a hit at fraction 0.8 lies 0.56 away, which
// leaves a suspension length of 0.16. A travel of 10 cm allows 0.2 to 0.4, so it becomes 0.2.
void SteppedVehicle::castWheel(btWheelInfo& wheel) {
    const btScalar raylen = wheel.getSuspensionRestLength() + wheel.m_wheelsRadius;
    const btVector3 rayvector = wheel.m_raycastInfo.m_wheelDirectionWS * raylen;
    const btVector3& source = wheel.m_raycastInfo.m_hardPointWS;
    // The contact point doubles as the ray's end, and `target` refers to it. On a miss it stays
    // there.
    wheel.m_raycastInfo.m_contactPointWS = source + rayvector;
    const btVector3& target = wheel.m_raycastInfo.m_contactPointWS;

    btVehicleRaycaster::btVehicleRaycasterResult rayResults;
    void* object = raycaster_->castRay(source, target, rayResults);
    wheel.m_raycastInfo.m_groundObject = nullptr;
    if (object) {
        const btScalar param = rayResults.m_distFraction;
        wheel.m_raycastInfo.m_contactNormalWS = rayResults.m_hitNormalInWorld;
        wheel.m_raycastInfo.m_isInContact = true;
        // Whatever was hit, the wheel is given the fixed body, so no impulse goes to the object
        // under it.
        wheel.m_raycastInfo.m_groundObject = &fixedGround();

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
        // Normal against wheel direction: -1 on flat ground below an upright truck, nearer 0 as
        // the surface tilts away. At -0.5 the factor is 2; from -0.1 upwards it is held at 10 and
        // the relative velocity set to 0, so the division never blows up.
        const btScalar denominator = wheel.m_raycastInfo.m_contactNormalWS.dot(wheel.m_raycastInfo.m_wheelDirectionWS);
        const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - getRigidBody()->getCenterOfMassPosition();
        const btVector3 chassisVelocity = getRigidBody()->getVelocityInLocalPoint(relpos);
        const btScalar projVel = wheel.m_raycastInfo.m_contactNormalWS.dot(chassisVelocity);
        if (denominator >= btScalar(-0.1)) {
            wheel.m_suspensionRelativeVelocity = btScalar(0.0);
            wheel.m_clippedInvContactDotSuspension = btScalar(1.0) / btScalar(0.1);
        } else {
            const btScalar inv = btScalar(-1.) / denominator;
            // Negative while the suspension is being compressed: dropping at 2 m/s onto flat
            // ground gives -2.
            wheel.m_suspensionRelativeVelocity = projVel * inv;
            wheel.m_clippedInvContactDotSuspension = inv;
        }
    } else {
        // At rest length, as in the air.
        wheel.m_raycastInfo.m_suspensionLength = wheel.getSuspensionRestLength();
        // Neutral values. Bullet's updateSuspension() gives a wheel without contact no force, so
        // the suspension impulse applied later is zero.
        wheel.m_suspensionRelativeVelocity = btScalar(0.0);
        wheel.m_raycastInfo.m_contactNormalWS = -wheel.m_raycastInfo.m_wheelDirectionWS;
        wheel.m_clippedInvContactDotSuspension = btScalar(1.0);
    }
}

void SteppedVehicle::updateVehicle(btScalar step) {
    btRigidBody& chassis = *getRigidBody();
    // Read once: nothing in the step moves the chassis (impulses change its velocities only).
    const btTransform& chassisTrans = getChassisWorldTransform();
    // Two loops on purpose: the raycaster sizes its box from all the wheels' hard points at the
    // first ray, and in a single loop the later wheels would still have last step's.
    for (int i = 0; i < getNumWheels(); ++i) placeWheel(m_wheelInfo[i], chassisTrans);
    for (int i = 0; i < getNumWheels(); ++i) castWheel(m_wheelInfo[i]);

    updateSuspension(step);
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        // The limit applies to this local copy only; updateFriction() takes its grip from the
        // wheel's stored, unlimited force. As an impulse, 5000 N over 0.02 s is 100 N·s.
        btScalar suspensionForce = wheel.m_wheelsSuspensionForce;
        if (suspensionForce > wheel.m_maxSuspensionForce) suspensionForce = wheel.m_maxSuspensionForce;
        const btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * suspensionForce * step;
        const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        chassis.applyImpulse(impulse, relpos);
    }

    // After the suspension impulses, because friction is worked out from the chassis velocities
    // they have just changed.
    updateFriction(step);

    const int forward = getForwardAxis();
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        const btVector3 relpos = wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
        const btVector3 vel = chassis.getVelocityInLocalPoint(relpos);
        if (wheel.m_raycastInfo.m_isInContact) {
            // The chassis' forward axis with its part along the ground's normal removed, so only
            // motion along the surface rolls the wheel. At 10 m/s, a 0.02 s step and a radius of
            // 0.4, the wheel turns 0.5 radians.
            btVector3 fwd(chassisTrans.getBasis()[0][forward], chassisTrans.getBasis()[1][forward],
                          chassisTrans.getBasis()[2][forward]);
            const btScalar proj = fwd.dot(wheel.m_raycastInfo.m_contactNormalWS);
            fwd -= wheel.m_raycastInfo.m_contactNormalWS * proj;
            const btScalar proj2 = fwd.dot(vel);
            wheel.m_deltaRotation = (proj2 * step) / (wheel.m_wheelsRadius);
            wheel.m_rotation += wheel.m_deltaRotation;
        } else {
            // In the air the last turn is repeated, 1% smaller each step, so about 37% of it is
            // left after 100 steps. On the ground it is worked out afresh.
            wheel.m_rotation += wheel.m_deltaRotation;
        }
        wheel.m_deltaRotation *= btScalar(0.99);  // the spin dies away while in the air
    }
}

// The impulse along `axis` that takes away a fifth of the chassis' sideways velocity at the
// contact point. With no lever arm, 1000 kg sliding at 1 m/s gives -200 N·s.
btScalar SteppedVehicle::sideImpulse(const btVector3& at, const btVector3& axis) const {
    // resolveSingleBilateral(chassis, at, fixed, at, 0, axis, impulse, step): the fixed body's
    // velocity at the point is zero, and its inverse mass and inertia add zero to the diagonal.
    if (axis.length2() > btScalar(1.1)) return 0;
    const btRigidBody& chassis = *getRigidBody();
    const btVector3 relPos = at - chassis.getCenterOfMassPosition();
    const btVector3 vel = chassis.getVelocityInLocalPoint(relPos);
    // Turned into the chassis' own frame, where the inverse inertia is a plain diagonal.
    const btVector3 aJ = chassis.getCenterOfMassTransform().getBasis().transpose() * relPos.cross(axis);
    const btVector3 minvJt = chassis.getInvInertiaDiagLocal() * aJ;
    const btScalar jacDiagABInv = btScalar(1.) / (chassis.getInvMass() + minvJt.dot(aJ));
    const btScalar relVel = axis.dot(vel);
    return -btScalar(0.2) * relVel * jacDiagABInv;
}

// The impulse that would stop the chassis' motion along `dir`, shared among the wheels on the
// ground and held within the brake's limit. At 2 m/s, an effective mass of 1000 kg and four
// wheels, each would need -500; a brake of 60 allows -60, and a brake of 0 lets the wheel roll
// freely. `wheelsOnGround` must be at least 1.
btScalar SteppedVehicle::rollingImpulse(const btVector3& at, const btVector3& dir, btScalar maxImpulse,
                                        int wheelsOnGround) const {
    // btWheelContactPoint's denominator, the fixed body's zero left out, then
    // calcRollingFriction with the fixed body's zero velocity.
    const btRigidBody& chassis = *getRigidBody();
    const btScalar jacDiagABInv = btScalar(1.f) / chassis.computeImpulseDenominator(at, dir);
    const btVector3 vel = chassis.getVelocityInLocalPoint(at - chassis.getCenterOfMassPosition());
    const btScalar vrel = dir.dot(vel);
    btScalar j1 = -vrel * jacDiagABInv / btScalar(wheelsOnGround);
    btSetMin(j1, maxImpulse);
    btSetMax(j1, -maxImpulse);
    return j1;
}

void SteppedVehicle::updateFriction(btScalar step) {
    const int n = getNumWheels();
    if (!n) return;
    btRigidBody& fixed = fixedGround();
    // castWheel() stores only the fixed body or null. Should a wheel stand on any other object,
    // the whole step goes to Bullet's version, since the shortcuts below leave the ground's motion
    // out.
    for (int i = 0; i < n; ++i) {
        const void* ground = m_wheelInfo[i].m_raycastInfo.m_groundObject;
        if (ground && ground != &fixed) {
            btRaycastVehicle::updateFriction(step);
            return;
        }
    }
    assert(fixed.getInvMass() == 0 && fixed.getLinearVelocity().isZero() && fixed.getAngularVelocity().isZero() &&
           fixed.getInvInertiaDiagLocal().isZero() && fixed.getCenterOfMassPosition().isZero());
#ifndef NDEBUG
    // Bullet's own friction from the same start, to hold ours to below; then undone.
    btRigidBody& chassisBody = *getRigidBody();
    const btVector3 linearBefore = chassisBody.getLinearVelocity(), angularBefore = chassisBody.getAngularVelocity();
    btRaycastVehicle::updateFriction(step);
    const btVector3 linearBullets = chassisBody.getLinearVelocity(), angularBullets = chassisBody.getAngularVelocity();
    std::vector<btScalar> skidBullets;
    for (int i = 0; i < n; ++i) skidBullets.push_back(m_wheelInfo[i].m_skidInfo);
    // Only the velocities need restoring; the skid values Bullet left are overwritten for every
    // wheel below.
    chassisBody.setLinearVelocity(linearBefore);
    chassisBody.setAngularVelocity(angularBefore);
#endif
    btRigidBody& chassis = *getRigidBody();
    // Entries of axle_ and forwardWS_ for wheels in the air are not filled in. Their impulses stay
    // 0, so the stale vectors are never used.
    forwardWS_.resize(n);
    axle_.resize(n);
    forwardImpulse_.resize(n);
    sideImpulse_.resize(n);
    int wheelsOnGround = 0;
    for (int i = 0; i < n; ++i) {
        if (m_wheelInfo[i].m_raycastInfo.m_groundObject) ++wheelsOnGround;
        sideImpulse_[i] = 0;
        forwardImpulse_[i] = 0;
    }

    const int r = getRightAxis();
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        if (!wheel.m_raycastInfo.m_groundObject) continue;
        const btMatrix3x3& basis = wheel.m_worldTransform.getBasis();
        btVector3& axle = axle_[i];
        // Undoes the minus sign placeWheel() put in the column. The axle is then flattened onto
        // the ground's plane, and normal cross axle gives the rolling direction.
        axle = -btVector3(basis[0][r], basis[1][r], basis[2][r]);
        const btVector3& surfNormalWS = wheel.m_raycastInfo.m_contactNormalWS;
        const btScalar proj = axle.dot(surfNormalWS);
        axle -= surfNormalWS * proj;
        axle = axle.normalize();
        forwardWS_[i] = surfNormalWS.cross(axle);
        forwardWS_[i].normalize();
        // Bullet then scales the side impulse by its side friction stiffness, which is one.
        sideImpulse_[i] = sideImpulse(wheel.m_raycastInfo.m_contactPointWS, axle);
    }

    const btScalar sideFactor = 1, fwdFactor = 0.5;
    bool sliding = false;
    for (int i = 0; i < n; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        const bool grounded = wheel.m_raycastInfo.m_groundObject != nullptr;
        btScalar rollingFriction = 0;
        if (grounded) {
            // Drive wins over brake: a wheel with any engine force ignores its brake this step.
            // The force is multiplied by the step here, while the brake already arrives as an
            // impulse.
            if (wheel.m_engineForce != 0) {
                rollingFriction = wheel.m_engineForce * step;
            } else {
                const btScalar maxImpulse = wheel.m_brake ? wheel.m_brake : btScalar(0);
                rollingFriction = rollingImpulse(wheel.m_raycastInfo.m_contactPointWS, forwardWS_[i], maxImpulse, wheelsOnGround);
            }
        }
        forwardImpulse_[i] = 0;
        wheel.m_skidInfo = 1;
        if (grounded) {
            // The most impulse the tyre can pass on, with the forward part counted at half. A 4000
            // N load, a 0.02 s step and a slip of 2 allow 160; forward 300 and side 200 count as
            // 150 and 200, together 250, so the skid value is 0.64 and the impulses shrink to 192
            // and 128.
            const btScalar maximp = wheel.m_wheelsSuspensionForce * step * wheel.m_frictionSlip;
            const btScalar maximpSquared = maximp * maximp;
            forwardImpulse_[i] = rollingFriction;
            const btScalar x = forwardImpulse_[i] * fwdFactor;
            const btScalar y = sideImpulse_[i] * sideFactor;
            const btScalar impulseSquared = x * x + y * y;
            if (impulseSquared > maximpSquared) {
                sliding = true;
                wheel.m_skidInfo *= maximp / btSqrt(impulseSquared);
            }
        }
    }
    if (sliding) {
        for (int i = 0; i < n; ++i) {
            if (sideImpulse_[i] != 0 && m_wheelInfo[i].m_skidInfo < 1) {
                forwardImpulse_[i] *= m_wheelInfo[i].m_skidInfo;
                sideImpulse_[i] *= m_wheelInfo[i].m_skidInfo;
            }
        }
    }

    // The impulses on the chassis; the fixed ground takes none.
    const int up = getUpAxis();
    const btVector3 chassisUp = chassis.getCenterOfMassTransform().getBasis().getColumn(up);
    // Applied only once every wheel's impulse is known; applied earlier, one wheel's impulse would
    // change the velocity from which the next is worked out.
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        btVector3 relPos = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        if (forwardImpulse_[i] != 0) chassis.applyImpulse(forwardWS_[i] * forwardImpulse_[i], relPos);
        if (sideImpulse_[i] != 0) {
            // The forward impulse above used the full lever. With a roll influence of 0.1, a
            // contact 1 m below the centre of mass acts here as if 0.1 m below, so cornering tips
            // the truck less.
            const btVector3 sideImp = axle_[i] * sideImpulse_[i];
            // The roll's lever shortened along the chassis' up axis.
            relPos -= chassisUp * (chassisUp.dot(relPos) * (1.f - wheel.m_rollInfluence));
            chassis.applyImpulse(sideImp, relPos);
        }
    }
    assert(sameValues(chassis.getLinearVelocity(), linearBullets) && sameValues(chassis.getAngularVelocity(), angularBullets));
    assert(([&] {
        for (int i = 0; i < n; ++i)
            if (!(m_wheelInfo[i].m_skidInfo == skidBullets[static_cast<size_t>(i)])) return false;
        return true;
    }()));
}

}  // namespace bv
