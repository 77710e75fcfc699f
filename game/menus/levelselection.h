#pragma once
// Level selection, the "levelselection" scene's screen: eight level buttons, a lock badge over
// each locked level from 2 to 8, a lock panel for locked presses, a banner, and the way back to
// the main menu. An open level is handed to the gameplay scene through "levels" and the car keys,
// via the store.
//
// The unlock rule: level 1 is always open; level N (2 to 8) is open exactly when
// "level<N> unlock" holds 1.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

class levelselection : public Component {
public:
    static constexpr const char* kClassName = "levelselection";
    static void bind(Binding<levelselection>& b);

    // Static accessor: the stored instance, else a new bare one, stored. Nothing calls it.
    static levelselection* Instance();

    // Time scale 1, the lock badges, and the banner 0.01 s later.
    void start() override;
    // Back key, while "levelselection" is the loaded scene: the main menu, no ad.
    void update() override;
    // Level button `level` (1 to 8): a locked level shows the lock panel for 1 s; an open one goes
    // on to the store with "levels" and the car keys stored.
    void levelselect(int level);
    // Back button: splash ad, then the main menu.
    void backtomenu();
    // Delayed call from start: the top-left banner.
    void levelselectionADscall();
    // Delayed call from a locked press: back to the list.
    void lockpanel1();

    // Whether `level` may be played, by the unlock rule.
    static bool isOpen(int level);

    // Set to 1 by the level manager when level 1 starts; read by nobody.
    static int num;

    Ref<GameObject> lockpanel;               // shown while a locked press is answered
    Ref<GameObject> scrolling;               // the scroll view with the level buttons
    std::vector<Ref<GameObject>> lockimges;  // entry i: the badge of level i + 2

    static constexpr int kBadges = 7;
    static constexpr float kBannerDelay = 0.01f;
    static constexpr float kLockPanelTime = 1.0f;
};

}  // namespace bv
