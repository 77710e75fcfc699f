// LevelManager's small driving helpers that the scene binds to controls: headlights, the rear
// brake light, the waste sound and the brake sound.
#include "game/level/level_manager.h"
#include "platform/vehicle_controller.h"

namespace bv {

void LevelManager::fulllight_button() {
    switchObject(fulllight, true, "fulllight");
    switchObject(fulllight_on, true, "fulllight_on");
}

void LevelManager::fulllight_button_off() {
    switchObject(fulllight_off, true, "fulllight_off");
    switchObject(fulllight, false, "fulllight");
    switchObject(fulllight_on, false, "fulllight_on");
}

void LevelManager::BackRedLightBreak() { switchObject(RedLight, true, "RedLight"); }

void LevelManager::BackLightRace() { switchObject(RedLight, false, "RedLight"); }

// The waste sound follows the truck's unload; waste2 is a silent second play 0.5 s after it.
void LevelManager::wastage() {
    invoke("waste1", 7.5f);
    invoke("waste2", 8.0f);
}

void LevelManager::waste1() { playOnce(waste, 1, "waste"); }

void LevelManager::waste2() { playOnce(waste, 0, "waste"); }

void LevelManager::brakesound1() { playOnce(brakesound, 1, "brakesound"); }

void LevelManager::brakesound2() {
    const VehicleController* truck = VehicleController::current();
    if (!truck) {
        setupFault("VehicleController", "no current vehicle controller to read the speed of");
        return;
    }
    if (truck->speed < 3) playOnce(brakesound, 1, "brakesound");
}

void LevelManager::playOnce(AudioClip* clip, float volume, const char* field) {
    AudioSource* source = need(au, "au");
    if (!source) return;
    if (!clip) {
        setupFault(field, "no clip");
        return;
    }
    source->playOneShot(clip, volume);
}

}  // namespace bv
