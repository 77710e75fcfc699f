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

private:
    // updateWheelTransform, with the placement updateWheelTransformsWS makes and only the basis'
    // right-axis column, as the steering turns it.
    void placeWheel(btWheelInfo& wheel, const btTransform& chassis);
    // rayCast, without placing the wheel again.
    void castWheel(btWheelInfo& wheel);

    btVehicleRaycaster* raycaster_;
};

}  // namespace bv
