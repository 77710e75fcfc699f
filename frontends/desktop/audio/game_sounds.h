#pragma once
// The sounds the game's state makes beyond its own audio sources, as a player expects a driving
// game to sound: the truck's engine note (rising with speed and with the bins on board), the
// pickup and dump machinery when the pickup button is pressed, the countdown's last ten seconds,
// and the win and fail jingles when their dialogs open. It watches the running scene once per
// frame and hands the mixer what changed; it changes nothing in the game.
#include <cstdint>

#include "engine/core/ref.h"

namespace bv {

class Engine;
class GameObject;
class LevelManager;
class Mixer;
class Scene;

class GameSounds {
  public:
    // After a frame: the engine note, and a cue for each change since the last frame. Returns
    // true when the pickup or dump cue was handed to the mixer in this call (a press whose click
    // was not seen, as the autopilot's or a script's).
    bool update(Engine& engine, Mixer& mixer);
    // A button is about to be clicked (before its operations run): the pickup button's press
    // sounds its machinery at once (a `watched` voice of the mixer), any other button clicks.
    // True for the pickup button.
    bool clicked(GameObject& button, Mixer& mixer, bool watched = false);
    // The mixer's number of the last pickup or dump cue.
    std::uint64_t lastCue() const { return lastCue_; }
    // Bins picked up since the last dump (the note's load).
    int load() const { return load_; }

    // Seconds of the countdown that tick, and those that tick higher.
    static constexpr int kTickFrom = 10;
    static constexpr int kHighTickFrom = 3;

  private:
    void sceneChanged(Scene& scene);
    void pressCue(Mixer& mixer, bool watched);

    // The scene watched; a new scene may take the old one's address, so its first root's
    // handle, empty once that scene is gone, tells them apart.
    const Scene* scene_ = nullptr;
    Ref<GameObject> sceneRoot_;
    Ref<LevelManager> manager_;
    Ref<GameObject> winDialog_, failDialog_;
    bool winShown_ = false, failShown_ = false;
    // The pickup button and the driving controls, which a press of the button hides together
    // (leaving a point's trigger hides the button alone).
    Ref<GameObject> pickupButton_, drivingControls_;
    bool pickupShown_ = false, controlsShown_ = false;
    bool pressCued_ = false;  // this frame's press already sounded from its click
    int lastSecond_ = 0;
    int load_ = 0;
    std::uint64_t lastCue_ = 0;
};

}  // namespace bv
