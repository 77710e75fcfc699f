/*
 * Shows which levels are locked and answers the level buttons, with the preferences as the only
 * link to the other scenes. At start it unfreezes the game, sets the badges from the unlock keys
 * and schedules the banner. A press on an open level stores the choice and requests the store; a
 * press on a locked one swaps the list for the lock panel until a delayed call swaps them back.
 */
#include "game/menus/levelselection.h"

#include "game/instance.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/menus/level_choice.h"
#include "game/progress/level_selection_num.h"
#include "game/progress/progress_keys.h"
#include "platform/ads/banner_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/preferences_store.h"

namespace bv {

int levelselection::num = 0;

void setLevelSelectionNum(int value) { levelselection::num = value; }

void levelselection::bind(Binding<levelselection>& b) {
    b.staticField("num", &levelselection::num)
        .field("lockpanel", &levelselection::lockpanel)
        .field("scrolling", &levelselection::scrolling)
        .field("lockimges", &levelselection::lockimges)
        .op("levelselect", &levelselection::levelselect)
        .op("backtomenu", &levelselection::backtomenu)
        .op("levelselectionADscall", &levelselection::levelselectionADscall)
        .op("lockpanel1", &levelselection::lockpanel1);
}

levelselection* levelselection::Instance() {
    static Ref<levelselection> stored;  // start-up never stores itself here
    return instanceOrBare(stored);
}

// levelselect() relies on this test, while start() reads the unlock key itself for the badges; a
// change to the unlock rule has to reach both.
bool levelselection::isOpen(int level) {
    // The key is read for level 1 too, though its value decides nothing there.
    const int unlock = PreferencesStore::read(keys::levelUnlock(level));
    return level == 1 || unlock == 1;
}

void levelselection::start() {
    // The gameplay dialogs leave the game frozen.
    engine().setTimeScale(1);
    // Level 1 is never locked and has no badge, so the list starts at level 2: level 2 uses entry
    // 0 and level 8 uses entry 6.
    for (int level = 2; level <= kLevelCount; ++level) {
        const size_t badge = static_cast<size_t>(level - 2);
        const bool locked = PreferencesStore::read(keys::levelUnlock(level)) != 1;
        // Null stands for both a list that is too short and an empty entry; the fault text below
        // tells the two apart.
        GameObject* image = badge < lockimges.size() ? lockimges[badge].get() : nullptr;
        if (!image) {
            setupFault("lockimges", badge < lockimges.size()
                                        ? fmt::format("entry {} is empty", badge)
                                        : fmt::format("{} badges expected, the list holds {}",
                                                      kBadges, lockimges.size()));
            // One bad entry costs only its own badge; the remaining levels are still handled.
            continue;
        }
        // Set both ways, so a badge left active in the scene disappears once its level is
        // unlocked.
        image->setActive(locked);
    }
    invoke("levelselectionADscall", kBannerDelay);
}

void levelselection::update() {
    // The name test keeps Back from acting here if the component lives in a scene with another
    // name.
    if (scene().name() == "levelselection" && engine().input().actionDown(Action::Back))
        engine().requestScene("Mainmenu");
}

void levelselection::levelselect(int level) {
    // Also on a locked press: any level button leaves free mode.
    PreferencesStore::store(keys::freemodeslect, 1);
    PreferencesStore::store(keys::freemodescriptoff, 1);
    // A locked press returns from this branch, so "levels" and the car keys keep their earlier
    // values.
    if (!isOpen(level)) {
        switchObject(lockpanel, true, "lockpanel");
        switchObject(scrolling, false, "scrolling");
        invoke("lockpanel1", kLockPanelTime);
        return;
    }
    const BannerAdNetwork& banner = BannerAdNetwork::instance();
    if (banner.interstitialReady()) {
        banner.loadInterstitial();
        banner.showInterstitial();
    }
    // The scene changes after this handler returns, so the stores below land first.
    engine().requestScene("store");
    PreferencesStore::store(keys::levels, level);
    // Every key is rewritten, not just the chosen one: after level 5, a press on level 2 sets
    // "level2 cars" to 1 and "level5 cars" back to 0.
    for (int i = 1; i <= kLevelCount; ++i) {
        Log::debug("for loop workingggggggggggggggg" + std::to_string(i));
        storeLevelCars(i, level);
        Log::debug("forloop elseeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee" + std::to_string(i));
    }
}

void levelselection::backtomenu() {
    SplashAdNetwork::instance().showSplash();
    engine().requestScene("Mainmenu");
}

void levelselection::levelselectionADscall() {
    BannerAdNetwork::instance().showBanner(BannerSize::Standard, BannerAnchor::TopLeft, 0,
                                           "defaultBanner");
}

// Undoes the two switches of the locked branch in levelselect(), so the panel and the list are not
// left showing together.
void levelselection::lockpanel1() {
    switchObject(lockpanel, false, "lockpanel");
    switchObject(scrolling, true, "scrolling");
}

}  // namespace bv
