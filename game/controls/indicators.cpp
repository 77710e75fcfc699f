/*
 * Flips one flag per click and makes two Animation players follow it, one on the button and one on
 * the lamp that the derived class supplies. Whatever is missing is reported, and the parts that
 * exist are still switched.
 */
#include "game/controls/indicators.h"

#include "engine/animation/animation.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {

// The part `T` on `object`, reporting its absence once under `field`.
template <class T>
T* part(const Component& owner, GameObject* object, const char* field, const char* what) {
    T* p = object ? object->getComponent<T>() : nullptr;
    // A null object is not reported here, since the caller has already reported the empty lamp
    // reference.
    if (object && !p) owner.setupFault(field, what);
    return p;
}

}  // namespace

void IndicatorSwitch::start() {
    light = false;
    if (!lamp()) setupFault(lampField(), "empty reference");
}

void IndicatorSwitch::RightButton() {
    const bool wasOn = light;
    light = !light;
    GameObject* self = gameObject();
    GameObject* lampObject = lamp().get();
    if (!lampObject) setupFault(lampField(), "empty reference");
    auto* ownPlayer = part<Animation>(*this, self, "Animation", "no Animation on the button");
    auto* lampPlayer = part<Animation>(*this, lampObject, lampField(), "no Animation on the lamp");
    // From light = false the first click enables the players and returns; the second goes on
    // below, where fixed colours replace whatever the blink left.
    if (!wasOn) {
        if (ownPlayer) ownPlayer->setEnabled(true);
        if (lampPlayer) lampPlayer->setEnabled(true);
        return;
    }
    if (auto* image = part<Image>(*this, self, "Image", "no Image on the button"))
        image->color = kButtonOff;
    if (ownPlayer) ownPlayer->setEnabled(false);
    if (lampPlayer) lampPlayer->setEnabled(false);
    if (auto* image = part<Image>(*this, lampObject, lampField(), "no Image on the lamp"))
        image->color = kLampOff;
}

}  // namespace bv
