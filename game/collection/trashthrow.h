#pragma once
// trashthrow: the dump point every level ends at. Its root (`lastpoint`) is opened by the level's
// last collection point. The first entry into its trigger shows the pickup button; a request
// taken by its poll runs the dump: 3 s later the animation camera films the dump animation,
// 3 s after that `trashanimation` shows, 9 s after the dump began the driving view returns and
// the win dialog opens, and 1 s later the dump point closes. It stores no progress keys.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/collection/pickup_site.h"

namespace bv {

class trashthrow : public PickupSite {
public:
    static constexpr const char* kClassName = "trashthrow";
    static void bind(Binding<trashthrow>& b);

    // The dump point opens: its dump animation goes off and the truck is painted.
    void start() override;
    // "levelend" entries hide the driving controls; the first entry of all shows the button.
    void onTriggerEnter(const Collider& other) override;

    // --- operations run by delayed calls, by these names ---
    void pickupanimation();   // 3 s after the request: the dump on the animation camera
    void tras();              // 3 s into the dump: trashanimation shows
    void maincamerainvoke();  // 9 s into the dump: the driving view and the win dialog
    void collider();          // 1 s later: the dump point closes
    void truckslection();     // paints the truck body in the colour "truckcolor"

    // Its own scene references beside PickupSite's; the level fields, animationObj,
    // levelcomplete and wastagetruck are kept for the scene and read by nothing.
    Ref<GameObject> level1p1, level2p2, level3p3, level4p4, level5p5, level6p3, level7p3, level8p3;
    Ref<GameObject> lastpoint;  // the dump point's root
    Ref<GameObject> trashanimation;
    Ref<GameObject> wastagetruck;

    static constexpr const char* kLevelEndTag = "levelend";

private:
    // Switches the dump animation on this component's object (its Animation, else its Animator).
    void switchDumpAnimation(bool on);

    bool check = false;  // the first trigger entry has been seen
};

}  // namespace bv
