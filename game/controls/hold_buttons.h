#pragma once
// The three on-screen hold buttons of the driving canvas: `moveleft`, `moveright` and
// `rightsteering`. Each keeps its own input level, which climbs while the pointer is down on the
// button and falls after release at `sensitivity` per second, clamped to 0…1. They only keep
// their own state: the truck reads its own inputs, never these.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class HoldButton : public Component {
public:
    // Every frame: input ramps up while pressed, down otherwise, by sensitivity × scaled delta.
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    float input = 0;        // always within 0…1
    float sensitivity = 3;  // per second

protected:
    template <class T>
    static void bindFields(Binding<T>& b) {
        b.template field<float>("input", &HoldButton::input)
            .template field<float>("sensitivity", &HoldButton::sensitivity)
            .template field<bool>("pressing", &HoldButton::pressing, Access::Private);
    }
    // The line printed once per press; null for none.
    virtual const char* pressLine() const { return nullptr; }

    bool pressing = false;
};

class moveleft : public HoldButton {
public:
    static constexpr const char* kClassName = "moveleft";
    static void bind(Binding<moveleft>& b) { bindFields(b); }

private:
    const char* pressLine() const override { return "move lefttttttt"; }
};

class moveright : public HoldButton {
public:
    static constexpr const char* kClassName = "moveright";
    static void bind(Binding<moveright>& b) { bindFields(b); }

private:
    const char* pressLine() const override { return "move righttttt"; }
};

class rightsteering : public HoldButton {
public:
    static constexpr const char* kClassName = "rightsteering";
    static void bind(Binding<rightsteering>& b) { bindFields(b); }
};

}  // namespace bv
