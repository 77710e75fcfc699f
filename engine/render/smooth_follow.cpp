#include "engine/render/smooth_follow.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace bv {

void SmoothFollow::bind(Binding<SmoothFollow>& b) {
    b.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("lookHeight", &SmoothFollow::lookHeight)
        .field("damping", &SmoothFollow::damping);
}

void SmoothFollow::start() { follow(1); }

void SmoothFollow::update() {
    follow(1 - std::exp(-damping * engine().time().deltaTime));
}

void SmoothFollow::follow(float blend) {
    GameObject* t = target.get();
    if (!t) return;
    // Behind the target along its heading on the ground, so that a tilting truck does not tip
    // the camera.
    Vec3 back = -t->forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3{0, 0, -1};
    const Vec3 place = t->position() + back * distance + Vec3{0, height, 0};
    GameObject* self = gameObject();
    self->setPosition(lerp(self->position(), place, blend));
    self->lookAt(t->position() + Vec3{0, lookHeight, 0});
}

}  // namespace bv
