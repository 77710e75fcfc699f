// LevelManager's countdown, time-out and extra time. The countdown falls by scaled time on every
// frame (never clamped); the first frame below 0 is the time-out, which shows the time-up image
// and, 3 s later, an interstitial and the extra-time offer.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/rounding.h"
#include "game/ads/interstitial_chain.h"
#include "game/level/level_manager.h"
#include "game/level/missioncomplete.h"
#include "game/level/steering_mode.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void LevelManager::showCountdown() {
    timeLeft -= engine().time().deltaTime;
    Text* shown = text.get();
    if (!shown) return;
    char buffer[24];
    const int n = roundHalfEvenText(static_cast<double>(timeLeft), buffer);
    const std::string_view now(buffer, static_cast<size_t>(n));
    if (shown->text != now) shown->text.assign(now);
}

void LevelManager::testTimeOut() {
    if (PreferencesStore::read(keys::timestoped) != 0) return;
    if (!(timeLeft < 0)) return;
    PreferencesStore::store(keys::timestoped, 1);
    if (dialogShowing(false)) return;
    switchObject(timeupimg, true, "timeupimg");
    switchObject(timer, false, "timer");
    invoke("showwatchvideo", 3.0f);
    check = false;
}

void LevelManager::showwatchvideo() {
    runInterstitialFallbackChain();
    if (dialogShowing(true)) return;  // the win dialog opened meanwhile: ad asked, no offer
    switchObject(gamecontrolls, false, "gamecontrolls");
    switchObject(timeupimg, false, "timeupimg");
    switchObject(watchvideo, true, "watchvideo");
    setWheelSteering(*this, controls, false, "controls");
}

void LevelManager::rewardsuccess() {
    timeLeft = 30;
    if (missioncomplete* m = need(missionComplete, "missionComplete")) {
        switchObject(m->faileddialogs, false, "missionComplete.faileddialogs");
        switchObject(m->vromcanvas, true, "missionComplete.vromcanvas");
    }
    switchObject(watchvideo, false, "watchvideo");
    switchObject(timer, true, "timer");
    check = true;
    switchObject(gamecontrolls, true, "gamecontrolls");
    PreferencesStore::store(keys::timestoped, 0);
    const bool wheel = restoreSteering();
    Log::debug(wheel ? "steeringcontrols offffff" : "steeringcontrols onnnnnnnn");
}

void LevelManager::gamefailed() {
    switchObject(watchvideo, false, "watchvideo");
    if (check) return;  // extra time was given: only the offer closes
    if (missioncomplete* m = need(missionComplete, "missionComplete")) m->gameover();
}

}  // namespace bv
