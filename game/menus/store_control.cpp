/*
 * Runs the truck store as a chain of delayed calls, each scheduled by name through invoke. The
 * intro and every press of the next button end in Turnoff, which stops the showcase animation and
 * shows the buttons, while SoniKuri changes the colour partway through. arraypos carries the
 * chosen colour from SoniKuri to select, which stores it for other scenes before animationactive
 * asks for the loading scene.
 */
#include "game/menus/store_control.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "game/level/truck_paint.h"
#include "game/menus/menu_objects.h"
#include "game/progress/progress_keys.h"
#include "platform/ads/banner_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/preferences_store.h"

namespace bv {

void StoreControl::bind(Binding<StoreControl>& b) {
    b.field("Truck", &StoreControl::Truck)
        .field("Truck2", &StoreControl::Truck2)
        .field("Nextbtn", &StoreControl::Nextbtn)
        .field("Selectbtn", &StoreControl::Selectbtn)
        .field("Mymaterials", &StoreControl::Mymaterials)
        .field("arraypos", &StoreControl::arraypos, Access::Private)
        .op("Nextbuttonpressed", &StoreControl::Nextbuttonpressed)
        .op("select", &StoreControl::select)
        .op("Backbtn", &StoreControl::Backbtn)
        .op("Turnoff", &StoreControl::Turnoff)
        .op("Next", &StoreControl::Next)
        .op("SoniKuri", &StoreControl::SoniKuri)
        .op("animationactive", &StoreControl::animationactive);
}

void StoreControl::start() {
    invoke("Turnoff", kIntro);
    // Clearing all four flags on entry lets select set a single one without resetting the others.
    PreferencesStore::store(keys::redtruck, 0);
    PreferencesStore::store(keys::yellowtruck, 0);
    PreferencesStore::store(keys::greentruck, 0);
    PreferencesStore::store(keys::bluetruck, 0);
}

void StoreControl::update() {
    if (scene().name() == "store" && engine().input().actionDown(Action::Back)) Backbtn();
}

void StoreControl::Turnoff() {
    showcaseAnimation(false);
    showButtons();
}

void StoreControl::Nextbuttonpressed() { invoke("Next", kNextDelay); }

// Counted from the button press, Next runs at 0.01 s, SoniKuri at 2.01 s and Turnoff at 6.01 s.
// The buttons are therefore back about 4 s before the animation stops.
void StoreControl::Next() {
    invoke("Turnoff", kNextAnimation);
    showcaseAnimation(true);
    invoke("SoniKuri", kRecolourAt);
}

void StoreControl::SoniKuri() {
    switchObject(Selectbtn, true, "Selectbtn");
    switchObject(Nextbtn, true, "Nextbtn");
    // Colour 3 is followed by 0. The number advances even when Truck is empty, as the reference is
    // checked afterwards.
    arraypos = (arraypos + 1) % kColours;
    if (!need(Truck, "Truck")) return;
    paintTruck(*this, Mymaterials, Truck, arraypos);
}

void StoreControl::select() {
    PreferencesStore::store(keys::load, 1);
    PreferencesStore::store(keys::truckcolor, arraypos);
    // colourFlag is ordered by colour number, so arraypos 2 sets "yellowtruck". The index must
    // stay within 0 to 3, which the modulo in SoniKuri keeps.
    PreferencesStore::store(*keys::colourFlag[static_cast<size_t>(arraypos)], 1);
    // The preferences are written before this delay begins, so they are in place when the loading
    // scene is requested.
    invoke("animationactive", kSelectToLoading);
    showcaseAnimation(true);
}

void StoreControl::animationactive() {
    engine().requestScene("Loading");
    // Shown twice, as the store always asked; no new interstitial is loaded here.
    const BannerAdNetwork& banner = BannerAdNetwork::instance();
    // The scene request above does not depend on an interstitial being ready.
    if (banner.interstitialReady()) {
        banner.showInterstitial();
        banner.showInterstitial();
    }
}

void StoreControl::Backbtn() {
    SplashAdNetwork::instance().showSplash();
    engine().requestScene("levelselection");
}

void StoreControl::showButtons() {
    switchObject(Nextbtn, true, "Nextbtn");
    switchObject(Selectbtn, true, "Selectbtn");
}

void StoreControl::showcaseAnimation(bool on) { enableClipPlayer(*this, Truck2, "Truck2", on); }

}  // namespace bv
