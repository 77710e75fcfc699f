#pragma once
// The two indicator switches, `leftindicator` and `rightindicator`: each click on the indicator
// button (bound in the scene to RightButton, the one name both classes use) switches its own
// blink on or off. The blink itself is the animation clips of the button and its lamp; switched
// off, the button is left white and the lamp yellow. The two sides are independent.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class IndicatorSwitch : public Component {
public:
    // light = false.
    void start() override;
    // Toggles the blink.
    void RightButton();

    // The colours the switch leaves when it goes off.
    static constexpr Color kButtonOff{1, 1, 1, 1};
    static constexpr Color kLampOff{1, 235 / 255.0f, 4 / 255.0f, 1};

protected:
    template <class T>
    static void bindCommon(Binding<T>& b) {
        b.template field<bool>("light", &IndicatorSwitch::light, Access::Private);
        b.op("RightButton", &T::RightButton);
    }
    // The lamp and the name of its field.
    virtual const Ref<GameObject>& lamp() const = 0;
    virtual const char* lampField() const = 0;

    bool light = false;
};

class leftindicator : public IndicatorSwitch {
public:
    static constexpr const char* kClassName = "leftindicator";
    static void bind(Binding<leftindicator>& b) {
        b.field("LeftIndicator", &leftindicator::LeftIndicator);
        bindCommon(b);
    }
    Ref<GameObject> LeftIndicator;

private:
    const Ref<GameObject>& lamp() const override { return LeftIndicator; }
    const char* lampField() const override { return "LeftIndicator"; }
};

class rightindicator : public IndicatorSwitch {
public:
    static constexpr const char* kClassName = "rightindicator";
    static void bind(Binding<rightindicator>& b) {
        b.field("RightIndicator", &rightindicator::RightIndicator);
        bindCommon(b);
    }
    Ref<GameObject> RightIndicator;

private:
    const Ref<GameObject>& lamp() const override { return RightIndicator; }
    const char* lampField() const override { return "RightIndicator"; }
};

}  // namespace bv
