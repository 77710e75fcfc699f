/*
 * Polls the two wheel images each frame and swaps which one is active. start stores the rest
 * rotation that turnBack later blends towards, and resting decides whether an image may hand over.
 */
#include "game/controls/steeringback.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"

namespace bv {

void steeringback::bind(Binding<steeringback>& b) {
    b.field("LeftSt", &steeringback::LeftSt)
        .field("RightSt", &steeringback::RightSt)
        .field("temp", &steeringback::temp, Access::Private)
        .field("first", &steeringback::first, Access::Private);
}

void steeringback::start() {
    if (!LeftSt) setupFault("LeftSt", "empty reference");
    if (GameObject* right = RightSt.get())
        temp = right->rotation();
    else
        setupFault("RightSt", "empty reference");
}

bool steeringback::resting(const Ref<GameObject>& image, CachedComponent<Animation>& players,
                           const char* field) const {
    GameObject* o = image.get();
    if (!o || !o->activeInHierarchy()) return false;
    const Animation* player = players.on(*o);
    if (!player) {
        setupFault(field, "no Animation on the image");
        return false;
    }
    return !player->enabled();
}

void steeringback::turnBack(GameObject& image, float factor) const {
    // The cap keeps a long frame from overshooting: 0.02 s gives a factor of 0.04, while anything
    // above 0.5 s would exceed 1.
    image.setRotation(nlerp(image.rotation(), temp, std::min(factor, 1.0f)));
}

void steeringback::update() {
    const float factor = 2 * engine().time().deltaTime;
    if (resting(LeftSt, leftPlayer_, "LeftSt")) {
        turnBack(*LeftSt, factor);
        LeftSt->setActive(false);
        if (RightSt) RightSt->setActive(true);
    }
    // The first update skips the right image, so a resting left copy hands over and the right one
    // stays for that frame. Later the right check runs after the left one and can hand straight
    // back within the same update, which is why the left copy wins.
    if (!first) {
        first = true;
        return;
    }
    if (resting(RightSt, rightPlayer_, "RightSt")) {
        turnBack(*RightSt, factor);
        if (LeftSt) LeftSt->setActive(true);
        RightSt->setActive(false);
    }
}

}  // namespace bv
