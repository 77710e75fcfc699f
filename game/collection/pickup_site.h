#pragma once
// PickupSite: what the collection points and the dump point share: the scene references their
// pickup sequences switch, and the request poll that takes the pickup button's request while the
// site is open.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/collection/pickupgarbage.h"
#include "platform/vehicle_controller.h"

namespace bv {

class missioncomplete;
struct Material;

class PickupSite : public Component {
public:
    // The request poll, every frame while the site is active; free unless a request is up.
    void update() override {
        if (pickupgarbage::checkanimation) pickupgarbage::takeRequest(*this, collidercube);
    }

    Ref<GameObject> animationcamera;
    Ref<GameObject> maincamera;
    Ref<GameObject> animationObj;  // a point sets it to the clip's object when the clip starts
    Ref<GameObject> truck;
    Ref<GameObject> collidercube;  // the marker cube, hidden when a request is taken
    Ref<GameObject> levelcomplete;
    Ref<GameObject> missioncontrolls;
    Ref<missioncomplete> missionComplete;
    Ref<GameObject> fillimg;
    Ref<VehicleController> steeringwheel;
    std::vector<Material*> materials;
    Ref<GameObject> truckBody;
    Ref<GameObject> pickupbtn;

protected:
    PickupSite() = default;
    // The animation camera is shared by every site: before it comes on, it is put where this
    // site's "cameraview" child stands (a child of the object carrying the site's component),
    // looking at that view's "focus" child, so that it films the bin or the dump here. A site
    // without a view leaves the camera where it is.
    void aimAnimationCamera() const;
};

}  // namespace bv
