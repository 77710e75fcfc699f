// missioncomplete: the win, fail and pause dialogs. The time scale is the pause switch: the pause
// freezes 0.01 s after its dialog opens, a win or a failure 1 s after.
#include "game/level/missioncomplete.h"

#include "game/instance.h"

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/ads/interstitial_chain.h"
#include "game/level/steering_mode.h"
#include "game/progress/progress_keys.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/preferences_store.h"

namespace bv {

Ref<missioncomplete> missioncomplete::instance;

void missioncomplete::bind(Binding<missioncomplete>& b) {
    b.field("flatbed", &missioncomplete::flatbed)
        .field("vromcanvas", &missioncomplete::vromcanvas)
        .field("menu", &missioncomplete::menu)
        .field("retry", &missioncomplete::retry)
        .field("resume", &missioncomplete::resume)
        .field("pausedialogs", &missioncomplete::pausedialogs)
        .field("faileddialogs", &missioncomplete::faileddialogs)
        .field("completedialogs", &missioncomplete::completedialogs)
        .field("steeringwheel", &missioncomplete::steeringwheel)
        .field("gamefail", &missioncomplete::gamefail, Access::Private)
        .staticField("instance", &missioncomplete::instance)
        .field("pauseads", &missioncomplete::pauseads, Access::Private)
        .field("gamewin", &missioncomplete::gamewin, Access::Private);
    // "ADscall", "gameoverads", "levelCompleteads" and "GamePausedOnFailed" are also passed to
    // invoke as strings further down, so a name must change in both places or in neither.
    b.op("pause", &missioncomplete::pause)
        .op("resumegame", &missioncomplete::resumegame)
        .op("ADscall", &missioncomplete::ADscall)
        .op("gameover", &missioncomplete::gameover)
        .op("gameoverads", &missioncomplete::gameoverads)
        .op("wingame", &missioncomplete::wingame)
        .op("levelCompleteads", &missioncomplete::levelCompleteads)
        .op("GamePausedOnFailed", &missioncomplete::GamePausedOnFailed)
        .op("Mainmenu", &missioncomplete::Mainmenu)
        .op("restart", &missioncomplete::restart)
        .op("nextlevel", &missioncomplete::nextlevel);
}

missioncomplete* missioncomplete::Instance() { return instanceOrBare(instance); }

namespace {
// An empty reference counts as not showing, and so does a dialog that is active itself but sits
// under an inactive parent.
bool showing(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

// Nothing else sets gamewin or gamefail back to false, so each allows one ad until the next start;
// pauseads is also cleared by resumegame().
void missioncomplete::start() {
    gamewin = false;
    gamefail = false;
    pauseads = false;
}

void missioncomplete::update() {
    // Comes before the focus and Back checks: during the first second after a win or failure the
    // time scale is still 1, so pause() would otherwise open its dialog on top of the end dialog.
    if (showing(faileddialogs) || showing(completedialogs)) return;
    const Input& input = engine().input();
    // A window that loses the focus pauses a running level as Back does, but never resumes it.
    if (input.focusLost() && !showing(pausedialogs)) {
        pause();
        // Without this return, a Back press in the same frame would find the dialog just opened
        // and call resumegame().
        return;
    }
    if (!input.actionDown(Action::Back)) return;
    if (!showing(pausedialogs))
        pause();
    else
        resumegame();
}

void missioncomplete::pause() {
    if (engine().timeScale() != 1) return;  // frozen (the steering choice, a dialog): no pause
    switchObject(vromcanvas, false, "vromcanvas");
    switchObject(pausedialogs, true, "pausedialogs");
    engine().setVolume(0);
    switchAnimation(pausedialogs, true, "pausedialogs");
    // Wheel steering goes off whatever the player chose; the choice itself stays in the
    // preferences, where resumegame() finds it.
    setSteeringWheel(false);
    invoke("ADscall", 0.01f);
}

void missioncomplete::ADscall() {
    // The flag stops a second call before the next resume from asking for another ad. The freeze
    // stays outside the test, so it happens on every call.
    if (!pauseads) runInterstitialFallbackChain();
    pauseads = true;
    engine().setTimeScale(0);
}

void missioncomplete::resumegame() {
    // Cleared before the scale test, so even a call that returns on the next line allows a new
    // pause ad.
    pauseads = false;
    if (engine().timeScale() != 0) return;
    engine().setTimeScale(1);
    switchObject(vromcanvas, true, "vromcanvas");
    restoreSteeringMode(*this, steeringwheel);
    switchObject(pausedialogs, false, "pausedialogs");
    switchAnimation(pausedialogs, false, "pausedialogs");
    // The volume comes from the saved sound setting, not from a fixed 1, so a player who had
    // switched the sound off stays muted after a pause.
    engine().setVolume(PreferencesStore::read(keys::soundOnOff) != 0 ? 1.0f : 0.0f);
}

void missioncomplete::gameover() {
    // This test and its mirror in wingame() make the first ending win: once one end dialog shows,
    // the other cannot open.
    if (showing(completedialogs)) return;
    switchAnimation(faileddialogs, true, "faileddialogs");
    switchObject(faileddialogs, true, "faileddialogs");
    switchObject(vromcanvas, false, "vromcanvas");
    setSteeringWheel(false);
    invoke("gameoverads", 0.01f);
    // Counted from the same moment as the ad call: dialog at 0 s, ad at 0.01 s, time scale 0 at 1
    // s.
    invoke("GamePausedOnFailed", 1.0f);
}

void missioncomplete::gameoverads() {
    // gameover() does not test its own dialog, so a repeated call schedules this method again; the
    // flag limits that to one ad.
    if (!gamefail) {
        Log::debug("gameover ads called...");
        runInterstitialFallbackChain();
    }
    gamefail = true;
}

// Mirrors gameover(), with the same two delays, but leaves vromcanvas as it is.
void missioncomplete::wingame() {
    if (showing(faileddialogs)) return;
    switchAnimation(completedialogs, true, "completedialogs");
    setSteeringWheel(false);
    switchObject(completedialogs, true, "completedialogs");
    invoke("levelCompleteads", 0.01f);
    invoke("GamePausedOnFailed", 1.0f);
}

void missioncomplete::levelCompleteads() {
    if (!gamewin) {
        Log::debug("Falsegamewin false");  // the flag's text, then the words
        Log::debug("gamewin ads called...");
        runInterstitialFallbackChain();
    }
    gamewin = true;
    Log::debug("Truegamewin true");
}

void missioncomplete::GamePausedOnFailed() { engine().setTimeScale(0); }

void missioncomplete::Mainmenu() {
    SplashAdNetwork::instance().showAd();
    SplashAdNetwork::instance().showSplash();
    engine().requestScene("Mainmenu");
}

void missioncomplete::restart() {
    if (!attached() || !gameObject()->scene()) return;  // a bare instance has no scene to reload
    engine().requestScene(scene().buildIndex());
}

void missioncomplete::nextlevel() {
    // One completed level is enough, and the loop ends at the first one found. With none
    // completed, the button does nothing.
    for (const PrefKey& completed : keys::isCompleted)
        if (PreferencesStore::read(completed) == 1) {
            engine().requestScene("levelselection");
            return;
        }
}

// Switches only the component; the dialog object itself is shown or hidden by a separate
// switchObject call, so callers need both.
void missioncomplete::switchAnimation(const Ref<GameObject>& dialog, bool on, const char* field) {
    GameObject* o = need(dialog, field);
    if (!o) return;
    if (Animation* a = o->getComponent<Animation>())
        a->setEnabled(on);
    else
        setupFault(field, "the dialog has no Animation component");
}

void missioncomplete::setSteeringWheel(bool on) { setWheelSteering(*this, steeringwheel, on); }

}  // namespace bv
