#pragma once
// The store's display-point showcases: a truck model that travels from display point to display
// point and takes the next paint colour at each. `movetowards` steps the colour by the button's x,
// `movetowards2` always by one; the rest is shared (ShowcaseMover).
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/maths.h"

namespace bv {

struct Material;

class ShowcaseMover : public Component {
public:
    // Remembers the start position and the last colour number.
    void start() override;
    // Travels toward the current display point, parks within 0.1 of it; the U key steps colours.
    void update() override;

    std::vector<Ref<GameObject>> destinations;  // the display points, visited in order
    int arrayindex = 0;                          // the display point headed for
    bool move = false;                           // travelling
    float speed = 0;                             // scene units per second
    std::vector<Material*> Mymaterials = std::vector<Material*>(4, nullptr);
    Ref<GameObject> abc;     // the model whose materials 0 and 1 are repainted
    Vec3 playerpos{0, 0, 0}; // where the model started; it returns there after the last point
    Ref<GameObject> truck2;  // hidden each time the model moves on

    static constexpr float kArrivalDistance = 0.1f;
    static constexpr int kColours = 4;

protected:
    template <class T>
    static void bindShared(Binding<T>& b);
    // Paints `abc` with colour `arraypos`.
    void recolour();
    // Advances the colour by one, back to 0 after the last material.
    void stepColour();
    void hideTruck2();
    // Whether `arrayindex` is the last display point.
    bool atLastPoint() const;
    void returnToStart();

    int maxmaterials = 0;  // the last colour number, set at start
    int arraypos = 0;      // the colour shown now
};

class movetowards : public ShowcaseMover {
public:
    static constexpr const char* kClassName = "movetowards";
    static void bind(Binding<movetowards>& b);
    // Showcase button: on to the next display point, colour stepped by x (none after the last).
    void Move(int x);
};

class movetowards2 : public ShowcaseMover {
public:
    static constexpr const char* kClassName = "movetowards2";
    static void bind(Binding<movetowards2>& b);
    // Showcase button: as movetowards, but the colour always steps by one; x is ignored.
    void Move(int x);
};

template <class T>
void ShowcaseMover::bindShared(Binding<T>& b) {
    b.template field<std::vector<Ref<GameObject>>>("destinations", &T::destinations)
        .template field<int>("arrayindex", &T::arrayindex)
        .template field<bool>("move", &T::move)
        .template field<float>("speed", &T::speed)
        .template field<std::vector<Material*>>("Mymaterials", &T::Mymaterials)
        .template field<int>("maxmaterials", &T::maxmaterials, Access::Private)
        .template field<int>("arraypos", &T::arraypos, Access::Private)
        .template field<Ref<GameObject>>("abc", &T::abc)
        .template field<Vec3>("playerpos", &T::playerpos)
        .template field<Ref<GameObject>>("truck2", &T::truck2)
        .op("Move", &T::Move);
}

}  // namespace bv
