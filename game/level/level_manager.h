#pragma once
// LevelManager: runs one level of the gameplay scene. At start it sets up the level chosen in
// "levels" (its root, countdown, activity key, the first point of every level, the truck paint)
// and freezes the game until a steering mode is picked. Every frame it shows the progress
// counter and the countdown and tests for the time-out, which leads to the extra-time offer.
// It also carries the small driving helpers the scene binds to controls (lights, brake, waste).
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/controls/hold_buttons.h"
#include "platform/vehicle_controller.h"

namespace bv {

class missioncomplete;
struct AudioClip;
struct Material;

class LevelManager : public Component {
public:
    static constexpr const char* kClassName = "LevelManager";
    static void bind(Binding<LevelManager>& b);

    // The level manager of the running scene; when none is set, a bare one (on no object) made
    // now and kept.
    static LevelManager* Instance();

    // --- engine hooks (level_manager.cpp) ---
    void start() override;   // the level set-up, once per gameplay scene
    void update() override;  // counter, countdown, time-out test

    // --- bound operations ---
    void hideads();         // 0.01 s after start: freezes the game for the steering choice
    void steering();        // arrow-button steering picked: unfreeze, "steeringoff" = 0
    void accelero();        // steering-wheel steering picked: unfreeze, "steeringoff" = 1
    void truckslection();   // paints the truck body in the colour "truckcolor"
    // level_timeout.cpp
    void showwatchvideo();  // 3 s after a time-out: interstitial, then the extra-time offer
    void rewardsuccess();   // the offer accepted: 30 s more
    void gamefailed();      // the offer declined: the fail dialog unless extra time was given
    // level_helpers.cpp
    void fulllight_button();
    void fulllight_button_off();
    void BackRedLightBreak();
    void BackLightRace();
    void wastage();         // the waste sound 7.5 s later
    void waste1();
    void waste2();          // 8 s after wastage: the same clip at volume 0 (silent)
    void brakesound1();
    void brakesound2();     // the brake sound only below speed 3

    // Scene references and settings, in the order the scene sets them.
    Ref<moveright> rightarrow;  // the right-arrow hold button; used by no operation here
    Ref<GameObject> level1, level2, level3, level4, level5, level6, level7, level8;
    Ref<GameObject> level1p1;
    Ref<GameObject> level2p1, level2p2;
    Ref<GameObject> level3p1, level3p2, level3p3;
    Ref<GameObject> level4p1, level4p2, level4p3, level4p4;
    Ref<GameObject> level5p1, level5p2, level5p3, level5p4, level5p5;
    Ref<GameObject> level6p1, level6p2, level6p3;
    Ref<GameObject> level7p1, level7p2, level7p3;
    Ref<GameObject> level8p1, level8p2, level8p3;
    Ref<GameObject> selectcarcontrol;
    Ref<Text> txt;                        // the progress counter
    std::vector<Ref<GameObject>> levelspoints;  // point roots in level order, at least 23
    Ref<missioncomplete> missionComplete;
    Ref<Text> text;                       // the countdown
    float timeLeft = 0;
    Ref<VehicleController> controls;
    Ref<GameObject> lastpoint;            // the dump point's root
    Ref<GameObject> gamecontrolls;
    Ref<GameObject> watchvideo;
    Ref<GameObject> timer;
    Ref<GameObject> timeupimg;
    bool check = false;                   // extra time granted since the last time-out
    Ref<GameObject> fulllight;
    Ref<GameObject> fulllight_on;
    Ref<GameObject> fulllight_off;
    Ref<GameObject> RedLight;
    std::vector<Material*> materials;     // paint by colour number: red, green, yellow, blue
    Ref<GameObject> truckBody;
    Ref<AudioSource> au;
    AudioClip* waste = nullptr;
    AudioClip* brakesound = nullptr;

private:
    // --- start step parts (level_manager.cpp) ---
    void switchLevelPoints();
    void enableFreeMode();
    void setUpLevel();
    void checkWatchedObjects() const;
    // --- per-frame parts ---
    void showCounter();    // level_counter.cpp
    void showCountdown();  // level_timeout.cpp
    void testTimeOut();    // level_timeout.cpp
    // --- shared small steps ---
    // Whether a dialog of the mission outcome shows (the win dialog alone when `winOnly`).
    bool dialogShowing(bool winOnly) const;
    void setSteering(bool wheel, bool tilt);
    // The steering mode after the extra-time offer: the wheel steers unless "steeringoff" is 0.
    // Returns whether it does.
    bool restoreSteering();
    void playOnce(AudioClip* clip, float volume, const char* field);

    int levelcount = 0;  // the level being played, 1 to 8; 0 when "levels" held no level number

    static Ref<LevelManager> instance;
};

}  // namespace bv
