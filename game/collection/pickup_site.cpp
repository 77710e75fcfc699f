/*
 * Copies a site's camera pose from its child objects onto the shared animation camera.
 */
#include "game/collection/pickup_site.h"

namespace bv {

void PickupSite::aimAnimationCamera() const {
    GameObject* camera = animationcamera.get();
    const GameObject* view = gameObject() ? gameObject()->find("cameraview") : nullptr;
    if (!camera || !view) return;
    camera->setPosition(view->position());
    // The focus is optional: without it the view's own rotation sets the direction.
    if (const GameObject* focus = view->find("focus"))
        camera->lookAt(focus->position());
    else
        camera->setRotation(view->rotation());
}

}  // namespace bv
