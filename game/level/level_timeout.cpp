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
    show(timeupimg, true, "timeupimg");
    show(timer, false, "timer");
    invoke("showwatchvideo", 3.0f);
    check = false;
}

void LevelManager::showwatchvideo() {
    runInterstitialFallbackChain();
    if (dialogShowing(true)) return;  // the win dialog opened meanwhile: ad asked, no offer
    show(gamecontrolls, false, "gamecontrolls");
    show(timeupimg, false, "timeupimg");
    show(watchvideo, true, "watchvideo");
    if (VehicleController* c = controls.get())
        c->steeringWheelControl = false;
    else
        setupFault("controls", "empty reference");
}

void LevelManager::rewardsuccess() {
    timeLeft = 30;
    if (missioncomplete* m = missionComplete.get()) {
        show(m->faileddialogs, false, "missionComplete.faileddialogs");
        show(m->vromcanvas, true, "missionComplete.vromcanvas");
    } else {
        setupFault("missionComplete", "empty reference");
    }
    show(watchvideo, false, "watchvideo");
    show(timer, true, "timer");
    check = true;
    show(gamecontrolls, true, "gamecontrolls");
    PreferencesStore::store(keys::timestoped, 0);
    const bool wheel = PreferencesStore::read(keys::steeringoff) != 0;
    if (VehicleController* c = controls.get())
        c->steeringWheelControl = wheel;
    else
        setupFault("controls", "empty reference");
    Log::debug(wheel ? "steeringcontrols offffff" : "steeringcontrols onnnnnnnn");
}

void LevelManager::gamefailed() {
    show(watchvideo, false, "watchvideo");
    if (check) return;  // extra time was given: only the offer closes
    if (missioncomplete* m = missionComplete.get())
        m->gameover();
    else
        setupFault("missionComplete", "empty reference");
}

}  // namespace bv
