#pragma once
// missioncomplete: the win, fail and pause dialogs of the gameplay scene. Opens the win dialog
// when a level's last step calls wingame() and the fail dialog on gameover(); pauses and resumes
// on the Back key and on bound controls; asks for one interstitial per dialog (win and fail at
// most once per scene) and freezes the game 1 s after a win or a failure.
#include <memory>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/vehicle_controller.h"

namespace bv {

class missioncomplete : public Component {
public:
    static constexpr const char* kClassName = "missioncomplete";
    static void bind(Binding<missioncomplete>& b);

    // The stored instance; when none is set, a bare one (on no object) made now and kept.
    static missioncomplete* Instance();

    void start() override;
    // The Back key: pause, or resume when the pause dialog shows; nothing while a win or fail
    // dialog shows.
    void update() override;

    // Opens the pause dialog and mutes; freezes the game 0.01 s later. Nothing unless the time
    // scale is exactly 1.
    void pause();
    // Closes the pause dialog, restores steering and volume. Nothing unless frozen (scale 0).
    void resumegame();
    // 0.01 s after pause: the pause ad (once until the next resume), then the freeze.
    void ADscall();
    // The extra time was declined: opens the fail dialog unless the win dialog shows.
    void gameover();
    // 0.01 s after gameover: the fail ad, once per scene.
    void gameoverads();
    // The level is finished: opens the win dialog unless the fail dialog shows.
    void wingame();
    // 0.01 s after wingame: the win ad, once per scene.
    void levelCompleteads();
    // 1 s after gameover or wingame: time scale 0.
    void GamePausedOnFailed();
    // The dialogs' menu button: splash ad, then the main menu.
    void Mainmenu();
    // The dialogs' retry button: reloads the scene that is loaded now.
    void restart();
    // The win dialog's next button: level selection, once any level is completed.
    void nextlevel();

    // Scene references, in the order the scene sets them. flatbed, menu, retry and resume are
    // kept for the scene but used by no operation.
    Ref<GameObject> flatbed;
    Ref<GameObject> vromcanvas;       // the driving canvas, hidden by the pause and fail dialogs
    Ref<GameObject> menu;
    Ref<GameObject> retry;
    Ref<GameObject> resume;
    Ref<GameObject> pausedialogs;     // each dialog carries an Animation switched on with it
    Ref<GameObject> faileddialogs;
    Ref<GameObject> completedialogs;
    Ref<VehicleController> steeringwheel;

private:
    // Enables or disables the dialog's Animation; a missing one is a set-up fault.
    void switchAnimation(const Ref<GameObject>& dialog, bool on, const char* field);
    void setSteeringWheel(bool on);

    bool gamefail = false;  // the fail ad was asked for in this scene
    bool pauseads = false;  // a pause ad was asked for since the last resume
    bool gamewin = false;   // the win ad was asked for in this scene

    static Ref<missioncomplete> instance;
};

}  // namespace bv
