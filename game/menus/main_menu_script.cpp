/*
 * Drives the main menu from three sources: start restores the saved sound setting, update polls
 * the Back key, and the scene's buttons call the handlers registered in bind. The handlers that
 * open or close a panel switch the panel objects together, so the objects' active flags serve as
 * the menu's state, and update reads them back to decide what Back does. quitbtn and noquit also
 * schedule ad calls by name through invoke. A sound change passes from the toggle through
 * soundOnOrOff to the preferences and the engine volume.
 */
#include "game/menus/main_menu_script.h"

#include "game/instance.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "game/menus/menu_objects.h"
#include "game/progress/progress_keys.h"
#include "platform/ads/banner_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/application.h"
#include "platform/preferences_store.h"
#include "platform/settings.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"

namespace bv {

// The op names are also the strings given to invoke, so renaming "quitdilougsads" or
// "Hidequitdilougsads" here means changing quitbtn or noquit as well.
void MainMenuScript::bind(Binding<MainMenuScript>& b) {
    b.field("settingpanel", &MainMenuScript::settingpanel)
        .field("quitdialog", &MainMenuScript::quitdialog)
        .field("soundOnOffToggle", &MainMenuScript::soundOnOffToggle)
        .field("soundOnOrOff", &MainMenuScript::soundOnOrOff, Access::Private)
        .field("menupanel", &MainMenuScript::menupanel)
        .op("playbtn", &MainMenuScript::playbtn)
        .op("setting", &MainMenuScript::setting)
        .op("settingpanelclosebtn", &MainMenuScript::settingpanelclosebtn)
        .op("soundOnOffAction", &MainMenuScript::soundOnOffAction)
        .op("quitbtn", &MainMenuScript::quitbtn)
        .op("quit", &MainMenuScript::quit)
        .op("noquit", &MainMenuScript::noquit)
        .op("quitdilougsads", &MainMenuScript::quitdilougsads)
        .op("Hidequitdilougsads", &MainMenuScript::Hidequitdilougsads)
        .op("more", &MainMenuScript::more)
        .op("Rateus", &MainMenuScript::Rateus)
        .op("shareURL", &MainMenuScript::shareURL)
        .op("GDPR", &MainMenuScript::GDPR);
}

MainMenuScript* MainMenuScript::Instance() {
    static Ref<MainMenuScript> stored;  // start-up never stores itself here
    return instanceOrBare(stored);
}

void MainMenuScript::start() {
    if (!PreferencesStore::exists(keys::soundOnOff)) {
        // First launch: the toggle and the volume stay as the scene set them.
        PreferencesStore::store(keys::soundOnOff, soundOnOrOff);
    } else {
        // A stored 1 means on; 0 or any other number unticks the toggle and mutes the engine.
        const bool on = PreferencesStore::read(keys::soundOnOff) == 1;
        if (Toggle* toggle = need(soundOnOffToggle, "soundOnOffToggle"))
            toggle->isOn = on;  // set quietly: no value-change call, no click sound
        engine().setVolume(on ? 1.0f : 0.0f);
    }
    engine().setTimeScale(1);
    BannerAdNetwork::instance().loadInterstitial();
}

void MainMenuScript::update() {
    // The scene name is compared first, so the Back key is not even read while another scene is
    // loaded.
    if (scene().name() != "Mainmenu" || !engine().input().actionDown(Action::Back)) return;
    // The chain stops at the first visible panel, so one press does one thing: on the bare menu it
    // opens the quit dialog, and the next press closes it. noquit can serve both upper cases
    // because it hides the settings panel and the dialog alike.
    if (shown(settingpanel, "settingpanel"))
        noquit();
    else if (shown(quitdialog, "quitdialog"))
        noquit();
    else if (shown(menupanel, "menupanel"))
        quitbtn();
}

bool MainMenuScript::shown(const Ref<GameObject>& panel, const char* field) const {
    const GameObject* shown = need(panel, field);
    return shown && shown->activeInHierarchy();
}

void MainMenuScript::playbtn() { engine().requestScene("levelselection"); }

void MainMenuScript::setting() {
    enableClipPlayer(*this, settingpanel, "settingpanel", true);
    switchObject(settingpanel, true, "settingpanel");
    switchObject(menupanel, false, "menupanel");
    switchObject(quitdialog, false, "quitdialog");
}

// Leaves quitdialog alone, since setting already hid it when the panel opened.
void MainMenuScript::settingpanelclosebtn() {
    SplashAdNetwork::instance().showSplash();
    switchObject(settingpanel, false, "settingpanel");
    switchObject(menupanel, true, "menupanel");
}

void MainMenuScript::quitbtn() {
    enableClipPlayer(*this, quitdialog, "quitdialog", true);
    switchObject(quitdialog, true, "quitdialog");
    switchObject(menupanel, false, "menupanel");
    switchObject(settingpanel, false, "settingpanel");
    invoke("quitdilougsads", kQuitAdsDelay);
}

void MainMenuScript::quitdilougsads() {
    const SplashAdNetwork& splash = SplashAdNetwork::instance();
    splash.showAd();
    splash.showSplash();
}

void MainMenuScript::noquit() {
    switchObject(settingpanel, false, "settingpanel");
    switchObject(quitdialog, false, "quitdialog");
    // Undoes the enabling done by quitbtn, which switches the clip player on again at the next
    // opening. The settings panel's player is left as it is.
    enableClipPlayer(*this, quitdialog, "quitdialog", false);
    switchObject(menupanel, true, "menupanel");
    invoke("Hidequitdilougsads", kHideAdsDelay);
}

void MainMenuScript::Hidequitdilougsads() { SplashAdNetwork::instance().showSplash(); }

void MainMenuScript::quit() { Application::quit(); }

// The click is started before the toggle is looked at, and a missing audio source is reported
// without stopping the change of setting.
void MainMenuScript::soundOnOffAction() {
    if (auto* source = gameObject()->getComponent<AudioSource>())
        source->play();
    else
        setupFault("AudioSource", "the menu object has no audio source for the click sound");
    const Toggle* toggle = need(soundOnOffToggle, "soundOnOffToggle");
    if (!toggle) return;
    // The toggle has the new state by now, so it is copied, not inverted: a ticked toggle gives 1,
    // which is stored and sets volume 1.0, the same mapping start applies on the next launch.
    soundOnOrOff = toggle->isOn ? 1 : 0;
    PreferencesStore::store(keys::soundOnOff, soundOnOrOff);
    engine().setVolume(soundOnOrOff == 1 ? 1.0f : 0.0f);
}

void MainMenuScript::more() { UrlOpener::open(Settings::current().moreGamesUrl()); }

void MainMenuScript::Rateus() { UrlOpener::open(Settings::current().storePageUrl()); }

void MainMenuScript::shareURL() {
    ShareSheet::share(kShareTitle, Settings::current().storePageUrl());
}

void MainMenuScript::GDPR() { UrlOpener::open(Settings::current().privacyPolicyUrl()); }

}  // namespace bv
