#pragma once
// The truck's controller as the game sees it: the steering mode switches and the speed reading
// (km/h, positive forward). The driving itself (a raycast vehicle on the physics world) and its own
// inputs (pedals, arrow hold buttons, on-screen wheel, tilt, keyboard) live here too.
#include "binding.h"
#include "component.h"
#include "ref.h"

namespace bv {

class VehicleController : public Component {
public:
    static constexpr const char* kClassName = "VehicleController";
    static void bind(Binding<VehicleController>& b);

    // The current instance: the last controller that became active in the scene.
    static VehicleController* current();

    void onEnable() override;
    void onDisable() override;

    bool steeringWheelControl = false;     // the on-screen wheel steers
    bool useAccelerometerForSteer = false; // tilt steers
    float speed = 0;                       // km/h, positive forward

private:
    static Ref<VehicleController> current_;
};

}  // namespace bv
