#pragma once
// Bullet's raycast vehicle with its step done once where Bullet does it twice: each wheel is
// placed on the chassis once a step (Bullet places it again before its ray), and of the wheel's
// world transform only what the step reads, the basis' right-axis column the friction takes, is
// worked out, turned by the steering alone (the wheel's roll about its axle leaves it where it
// is). That column agrees with Bullet's to the float's precision; the rest is the same
// arithmetic in the same order, so the vehicle drives as Bullet's does. The wheel transform's other columns and origin, and the speed Bullet keeps
// (getCurrentSpeedKmHour), are not kept up by the step: nothing here reads them.
#include <btBulletDynamicsCommon.h>

namespace bv {

class SteppedVehicle : public btRaycastVehicle {
public:
    SteppedVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster)
        : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(raycaster) {}

    void updateVehicle(btScalar step) override;
    // Bullet's friction, the same arithmetic in the same order, with the ground every wheel
    // stands on taken as what it is, Bullet's fixed body: no mass, no spin, no velocity, so its
    // terms in each impulse's denominator and relative velocity (all zero) and the impulses it
    // would take are left out. A ground of any other body goes through Bullet's own.
    void updateFriction(btScalar step) override;

private:
    // The impulse along `axis` at `at` that resolveSingleBilateral works out for the chassis
    // against the fixed body.
    btScalar sideImpulse(const btVector3& at, const btVector3& axis) const;
    // calcRollingFriction for the chassis against the fixed body along `dir` at `at`.
    btScalar rollingImpulse(const btVector3& at, const btVector3& dir, btScalar maxImpulse, int wheelsOnGround) const;

    // updateWheelTransform, with the placement updateWheelTransformsWS makes and only the basis'
    // right-axis column, as the steering turns it.
    void placeWheel(btWheelInfo& wheel, const btTransform& chassis);
    // rayCast, without placing the wheel again.
    void castWheel(btWheelInfo& wheel);

    btVehicleRaycaster* raycaster_;
    // Per wheel, what Bullet's friction keeps in its own (private) arrays.
    btAlignedObjectArray<btVector3> forwardWS_, axle_;
    btAlignedObjectArray<btScalar> forwardImpulse_, sideImpulse_;
};

}  // namespace bv
