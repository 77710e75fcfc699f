/*
 * Compares what the scene shows with what it showed a frame earlier and turns the differences into
 * mixer cues. sceneChanged() finds the objects to watch and records their present state as the
 * baseline. update() calls it when the scene is a different one, then sets the engine note, looks
 * for a press, a new countdown second or an opened dialog, and stores the new state. clicked() can
 * sound a press earlier, and pressCued_ keeps update() from sounding it twice.
 */
#include "frontends/desktop/audio/game_sounds.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "frontends/desktop/audio/clip_synth.h"
#include "frontends/desktop/audio/mixer.h"
#include "game/collection/level3_points.h"
#include "game/collection/pickupgarbage.h"
#include "game/level/level_manager.h"
#include "platform/vehicle_controller.h"

namespace bv {
namespace {

constexpr float kEngineNoteVolume = 0.22f;

// An empty handle counts as hidden, so missing objects need no separate checks.
bool shows(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void GameSounds::sceneChanged(Scene& scene) {
    scene_ = &scene;
    sceneRoot_ = scene.roots().empty() ? nullptr : scene.roots().front().get();
    manager_ = nullptr;
    for (Component* c : scene.components())
        if (auto* m = dynamic_cast<LevelManager*>(c)) {
            manager_ = m;
            break;
        }
    winDialog_ = scene.findByName("completedialogs");
    failDialog_ = scene.findByName("faileddialogs");
    // Starting from the present state means a dialog already open when the scene is first seen
    // plays no jingle.
    winShown_ = shows(winDialog_);
    failShown_ = shows(failDialog_);
    pickupButton_ = nullptr;
    drivingControls_ = nullptr;
    for (Component* c : scene.components())
        if (auto* p = dynamic_cast<pickupgarbage*>(c)) {
            pickupButton_ = p->pickupbtn;
            if (const colliderscriptllevel3p222* shared = p->pickupanimation.get())
                drivingControls_ = shared->missioncontrolls;
            break;
        }
    pickupShown_ = shows(pickupButton_);
    controlsShown_ = shows(drivingControls_);
    lastSecond_ = 0;
    load_ = 0;
}

void GameSounds::pressCue(Mixer& mixer, bool watched) {
    // At the dump point the same press starts the dump.
    const bool atDump = manager_ && shows(manager_->lastpoint);
    lastCue_ = mixer.playCue(atDump ? "dump" : "pickup", 0.8f, true, watched);
    // Three pickups and a dump take the load through 1, 2, 3 and back to 0.
    load_ = atDump ? 0 : load_ + 1;
}

bool GameSounds::clicked(GameObject& button, Mixer& mixer, bool watched) {
    if (&button == pickupButton_.get()) {
        pressCue(mixer, watched);
        pressCued_ = true;
        return true;
    }
    mixer.playCue("click", 0.6f, false);
    return false;
}

bool GameSounds::update(Engine& engine, Mixer& mixer) {
    Scene* scene = engine.scene();
    if (!scene) {
        // Without this the note of the last scene would keep sounding.
        mixer.setEngineNote(false, 0, 0);
        return false;
    }
    // A handle that was set but is now empty means the watched scene is gone, even if the address
    // matches. A scene without roots leaves it unset and is told apart by address alone.
    if (scene != scene_ || (!sceneRoot_.unset() && !sceneRoot_)) sceneChanged(*scene);
    const bool running = engine.timeScale() > 0;

    VehicleController* truck = VehicleController::current();
    // The current vehicle is looked up globally, so it must also belong to this engine.
    const bool driving = truck && truck->running() && truck->scene().engine() == &engine;
    mixer.setEngineNote(driving, driving ? engineNotePitch(truck->speed, load_) : 0,
                        kEngineNoteVolume);

    // The press raises the pickup request, which the point takes within the same frame, so it is
    // seen by what it hides: the button and the driving controls at once.
    const bool pickupNow = shows(pickupButton_), controlsNow = shows(drivingControls_);
    const bool pressed = pickupShown_ && !pickupNow && controlsShown_ && !controlsNow;
    const bool cue = pressed && !pressCued_;
    if (cue) pressCue(mixer, false);
    // Cleared whether or not a press was seen, so a click can silence only the next check and not
    // a later press.
    pressCued_ = false;
    pickupShown_ = pickupNow;
    controlsShown_ = controlsNow;

    if (LevelManager* m = manager_.get(); m && running && shows(m->timer)) {
        // Rounding up makes 9.2 s left count as second 10 and 0.4 s as second 1. Comparing with
        // the last second gives one tick per second, however many frames it lasts.
        const int second = static_cast<int>(std::ceil(m->timeLeft));
        if (second != lastSecond_ && second >= 1 && second <= kTickFrom)
            mixer.playCue(second <= kHighTickFrom ? "countdown_last" : "countdown", 0.7f, true);
        lastSecond_ = second;
    }

    // The dialogs freeze the game as they open: their jingles play through the freeze.
    if (shows(winDialog_) && !winShown_) mixer.playCue("win", 0.8f, false);
    if (shows(failDialog_) && !failShown_) mixer.playCue("fail", 0.8f, false);
    winShown_ = shows(winDialog_);
    failShown_ = shows(failDialog_);
    return cue;
}

}  // namespace bv
