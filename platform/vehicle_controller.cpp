#include "vehicle_controller.h"

namespace bv {

Ref<VehicleController> VehicleController::current_;

void VehicleController::bind(Binding<VehicleController>& b) {
    b.field("steeringWheelControl", &VehicleController::steeringWheelControl)
        .field("useAccelerometerForSteer", &VehicleController::useAccelerometerForSteer)
        .field("speed", &VehicleController::speed);
}

VehicleController* VehicleController::current() { return current_.get(); }

void VehicleController::onEnable() { current_ = this; }

void VehicleController::onDisable() {
    if (current_.get() == this) current_ = nullptr;
}

}  // namespace bv
