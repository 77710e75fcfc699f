#pragma once
// The truck store, the "store" scene: a showcase animation, a next button that steps the paint
// colour (0 red, 1 green, 2 yellow, 3 blue) 2 s into the animation, and a select button that
// stores the colour and "load" = 1 and opens the loading scene 1.5 s later.
//
// The scene starts with Nextbtn and Selectbtn hidden and hides them when pressed; the store only
// ever shows them (after its 4.5 s intro and after each colour change).
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

struct Material;

class StoreControl : public Component {
public:
    static constexpr const char* kClassName = "StoreControl";
    static void bind(Binding<StoreControl>& b);

    // Schedules the end of the intro and clears the four colour flags.
    void start() override;
    // Back key, while "store" is the loaded scene: Backbtn.
    void update() override;
    // Next button: Next after 0.01 s.
    void Nextbuttonpressed();
    // Select button: stores "load", "truckcolor" and the colour's flag; Loading 1.5 s later.
    void select();
    // Back button: splash ad, then level selection.
    void Backbtn();
    // Delayed calls of the store's own timeline.
    void Turnoff();
    void Next();
    void SoniKuri();
    void animationactive();

    Ref<GameObject> Truck;      // the showcase body; materials 0 and 1 are repainted
    Ref<GameObject> Truck2;     // carries the showcase Animation
    Ref<GameObject> Nextbtn;
    Ref<GameObject> Selectbtn;
    std::vector<Material*> Mymaterials = std::vector<Material*>(4, nullptr);

    static constexpr int kColours = 4;
    static constexpr float kIntro = 4.5f;
    static constexpr float kNextDelay = 0.01f;
    static constexpr float kNextAnimation = 6.0f;
    static constexpr float kRecolourAt = 2.0f;
    static constexpr float kSelectToLoading = 1.5f;

private:
    void showButtons();
    void showcaseAnimation(bool on);

    int arraypos = 0;  // the colour shown now
};

}  // namespace bv
