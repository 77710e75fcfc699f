#pragma once
// The main menu, the "Mainmenu" scene: three exclusive panels (menu, settings, quit dialog), the
// sound toggle, play, quit, four outward links and the splash/full-screen ads around the settings
// panel and the quit dialog. The Back key closes an open panel or dialog and on the bare menu opens
// the quit dialog.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace bv {

class MainMenuScript : public Component {
public:
    static constexpr const char* kClassName = "MainMenuScript";
    static void bind(Binding<MainMenuScript>& b);

    // Static accessor: the stored instance, else a new bare one (sound state 1), stored. Start-up
    // does not store itself there, and nothing calls it.
    static MainMenuScript* Instance();

    // The stored sound setting (first launch: stored as 1), time scale 1, an interstitial load.
    void start() override;
    // Back key, while "Mainmenu" is the loaded scene.
    void update() override;

    // Button handlers, by the names the scene binds.
    void playbtn();
    void setting();
    void settingpanelclosebtn();
    void soundOnOffAction();
    void quitbtn();
    void quit();
    void noquit();
    void more();
    void Rateus();
    void shareURL();
    void GDPR();
    // Delayed calls of quitbtn (1 s) and noquit (0.01 s).
    void quitdilougsads();
    void Hidequitdilougsads();

    Ref<GameObject> settingpanel;  // carries an Animation, enabled when it opens
    Ref<GameObject> quitdialog;    // carries an Animation, enabled when it opens
    Ref<Toggle> soundOnOffToggle;
    Ref<GameObject> menupanel;

    static constexpr float kQuitAdsDelay = 1.0f;
    static constexpr float kHideAdsDelay = 0.01f;
    static constexpr const char* kShareTitle = "Binrovia";

private:
    // Whether `panel` is active in the scene; an empty reference is a fault and reads as hidden.
    bool shown(const Ref<GameObject>& panel, const char* field) const;

    int soundOnOrOff = 1;  // 1 sound on, 0 off
};

}  // namespace bv
