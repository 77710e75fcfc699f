#include "game/controls/scene_helpers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

namespace bv {

void slider::bind(Binding<slider>& b) {
    b.field("target", &slider::target)
        .field("smoothing", &slider::smoothing)
        .field("offset", &slider::offset, Access::Private);
}

void slider::start() {
    if (const GameObject* t = target.get())
        offset = gameObject()->position() - t->position();
    else
        setupFault("target", "empty reference");
}

void slider::fixedUpdate() {
    const GameObject* t = target.get();
    if (!t) return;
    const Vec3 goal = t->position() + offset;
    const float factor = std::clamp(smoothing * engine().time().fixedDeltaTime, 0.0f, 1.0f);
    gameObject()->setPosition(lerp(gameObject()->position(), goal, factor));
}

void Main_Object::update() {
    GameObject* brk = scene().findActiveByName("break");
    if (!brk) return;
    const GameObject* race = scene().findActiveByName("Race");
    if (!race) {
        setupFault("Race", "no active object named \"Race\"");
        return;
    }
    brk->setPosition({race->position().x, brk->position().y, 0});
}

void RotateWheels::bind(Binding<RotateWheels>& b) {
    b.field("Rotation", &RotateWheels::Rotation).field("Speed", &RotateWheels::Speed, Access::Private);
}

void RotateWheels::start() {
    lastPosition_ = gameObject()->positionAlone();
}

void RotateWheels::update() {
    const GameObject* self = gameObject();
    const float dt = engine().time().deltaTime;
    // The vehicle has just set the truck's wheels and the turn below makes them stale again: their
    // place is worked out, not their whole world pose.
    const Vec3 now = self->positionAlone();
    if (dt > 0) {
        const Vec3 ahead = self->parent() ? self->parent()->forward() : self->forward();
        Speed = glm::dot(now - lastPosition_, ahead) / dt;
    }
    lastPosition_ = now;
    const Vec3 degrees = Rotation * dt * Speed;
    // A wheel turns about one axis: that axis's own rotation is the whole Euler turn (the other
    // two are exact identities), at a third of the sines and cosines.
    if (degrees.y == 0 && degrees.z == 0)
        gameObject()->rotateOwnAxes(glm::angleAxis(glm::radians(degrees.x), Vec3{1, 0, 0}));
    else
        gameObject()->rotateOwnAxes(degrees);
}

}  // namespace bv
