#pragma once
// The base of every collider. Physics (engine/physics) derives the box, sphere and capsule
// colliders from it and reports trigger contacts with the other collider.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/math/maths.h"

namespace bv {

class Collider : public Component {
public:
    static constexpr const char* kClassName = "Collider";
    static void bind(Binding<Collider>& b) {
        b.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }
    bool isTrigger = false;
    Vec3 center{0, 0, 0};
};

}  // namespace bv
