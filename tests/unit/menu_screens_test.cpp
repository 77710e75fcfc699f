// What the menu screens do that a console script cannot reach: the Back key of each screen works
// in its own scene only, the main menu's links and quit reach the platform services, the icons
// spin at their rates on game time, and the whole road ends with the truck in the chosen paint.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "engine/ui/ui.h"
#include "game/menus/main_menu_script.h"
#include "platform/application.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

using MenuScreens = MenuTest;

// Each screen with the scene it answers the Back key in, what Back leads to there, and the splash
// ads it shows on the way.
struct BackKeyCase {
    const char* className;
    const char* ownScene;
    const char* leadsTo;  // a scene, or "" when Back stays in the scene (the main menu's dialog)
    int splashAds;
};

const BackKeyCase kBackKeyCases[] = {
    {"levelselection", "levelselection", "Mainmenu", 0},
    {"StoreControl", "store", "levelselection", 1},
    {"blueanimator", "store", "levelselection", 0},
    {"MainMenuScript", "Mainmenu", "", 0},
};

std::string backKeyScene(const char* className) {
    return std::string(R"({"objects": [{"name": "screen", "components": [{"class": ")") +
           className + R"(", "menupanel": "/screen/menu", "quitdialog": "/screen/quit", "settingpanel": "/screen/settings"}],
      "children": [{"name": "menu"}, {"name": "quit", "active": false}, {"name": "settings", "active": false}]}]})";
}

TEST_F(MenuScreens, TheBackKeyWorksOnlyInTheScreensOwnScene) {
    for (const BackKeyCase& c : kBackKeyCases) {
        for (const char* sceneName : {c.ownScene, "elsewhere"}) {
            SCOPED_TRACE(std::string(c.className) + " in " + sceneName);
            const bool own = std::string(sceneName) == c.ownScene;
            std::string text = backKeyScene(c.className);
            // Only MainMenuScript has the panel fields; the others take the bare component.
            if (std::string(c.className) != "MainMenuScript")
                text = std::string(R"({"objects": [{"name": "screen", "components": [{"class": ")") +
                       c.className + R"("}]}]})";
            loadText(text, sceneName);
            engine.frame(0.01f);
            AdService::instance().clear();
            engine.input().press("Escape");
            engine.frame(0.01f);
            const std::string leadsTo = own && *c.leadsTo ? c.leadsTo : sceneName;
            EXPECT_EQ(engine.scene()->name(), leadsTo);
            EXPECT_EQ(AdService::instance().count("SplashAdNetwork", "show_splash"),
                      own ? c.splashAds : 0);
            if (std::string(c.className) == "MainMenuScript") {
                EXPECT_EQ(engine.scene()->find("/screen/quit")->activeSelf(), own);
            }
        }
    }
}

TEST_F(MenuScreens, TheStoreHelperPrintsItsLineInTheStoreOnly) {
    loadText(R"({"objects": [{"name": "s", "components": [{"class": "blueanimator"}]}]})", "store");
    engine.frame(0.01f);
    EXPECT_TRUE(Log::printed("native ad hide"));
    Log::clear();
    loadText(R"({"objects": [{"name": "s", "components": [{"class": "blueanimator"}]}]})", "Loading");
    engine.frame(0.01f);
    EXPECT_FALSE(Log::printed("native ad hide"));
}

TEST_F(MenuScreens, LinksShareAndQuitReachThePlatformServices) {
    Settings s;
    s.storeHost = "play.example.org";
    s.gameId = "org.example.truck";
    s.publisherName = "Green Street Games";
    s.privacyHost = "legal.example.org";
    Settings::use(s);
    UrlOpener::clearOpened();
    ShareSheet::clearShared();
    Application::resetQuit();

    Scene& menu = loadGameScene("Mainmenu");
    engine.frame(0.01f);
    for (const char* button : {"more", "rate", "privacy", "share"})
        EXPECT_TRUE(ui::click(*menu.find(std::string("/Mainmenu/canvas/menupanel/") + button)))
            << button;
    EXPECT_THAT(UrlOpener::opened(),
                ::testing::ElementsAre(
                    "https://play.example.org/store/apps/developer?id=Green+Street+Games",
                    "https://play.example.org/store/apps/details?id=org.example.truck",
                    "https://legal.example.org/privacy-policy"));
    EXPECT_THAT(ShareSheet::shared(),
                ::testing::ElementsAre(
                    "Binrovia\nhttps://play.example.org/store/apps/details?id=org.example.truck"));

    EXPECT_FALSE(Application::quitRequested());
    ui::click(*menu.find("/Mainmenu/canvas/menupanel/quit"));
    EXPECT_TRUE(ui::click(*menu.find("/Mainmenu/canvas/quitdialog/yes")));
    EXPECT_TRUE(Application::quitRequested());
    Application::resetQuit();
    UrlOpener::clearOpened();
    ShareSheet::clearShared();
}

// First launch stores the sound key and leaves the toggle and the volume alone, whatever they are:
// a scene whose toggle starts off and a volume below 1 stay so.
TEST_F(MenuScreens, FirstLaunchStoresSoundOnButLeavesTheToggleAndTheVolume) {
    Scene& menu = loadGameScene("Mainmenu");
    auto* toggle = menu.find("/Mainmenu/canvas/settingpanel/sound")->getComponent<Toggle>();
    ASSERT_TRUE(toggle);
    toggle->isOn = false;
    engine.setVolume(0.25f);
    engine.frame(0.01f);
    EXPECT_EQ(key("soundOnOff"), 1);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(engine.volume(), 0.25f);
}

TEST_F(MenuScreens, TheSoundToggleClicksAndSetsKeyAndVolume) {
    Scene& menu = loadGameScene("Mainmenu");
    engine.frame(0.01f);
    ui::click(*menu.find("/Mainmenu/canvas/menupanel/settings"));
    GameObject& sound = *menu.find("/Mainmenu/canvas/settingpanel/sound");
    auto* click = menu.find("/Mainmenu")->getComponent<AudioSource>();
    for (bool on : {false, true, false}) {
        const long long before = click->playCount();
        ASSERT_TRUE(ui::toggle(sound, on));
        EXPECT_EQ(click->playCount(), before + 1) << "one click per change";
        EXPECT_EQ(key("soundOnOff"), on ? 1 : 0);
        EXPECT_EQ(engine.volume(), on ? 1.0f : 0.0f);
    }
}

TEST_F(MenuScreens, IconsSpinAboutTheirBackAxisAtTheirRatesOnGameTime) {
    loadText(R"({"objects": [
      {"name": "gear", "components": [{"class": "setting"}]},
      {"name": "star", "components": [{"class": "more"}]}]})");
    run(0.5);
    const Quat gear = object("/gear").rotation();
    const Quat star = object("/star").rotation();
    EXPECT_NEAR(angleDegrees(gear, kIdentity), 50, 0.5);
    EXPECT_NEAR(angleDegrees(star, kIdentity), 25, 0.5);
    // Clockwise seen from the front: the turn is about -z.
    EXPECT_LT((gear * Vec3{1, 0, 0}).y, 0);
    engine.setTimeScale(0);
    run(1.0);
    EXPECT_NEAR(angleDegrees(object("/gear").rotation(), gear), 0, 1e-3);
}

// The road from the store to gameplay with the scenes as shipped: the colour chosen in the store
// is the paint on the gameplay truck.
TEST_F(MenuScreens, TheTruckIsPaintedInTheColourSelectedInTheStore) {
    prefs.store("levels", 1);
    Scene* scene = &loadGameScene("store");
    run(4.6);
    for (int press = 0; press < 2; ++press) {  // green, then yellow
        ASSERT_TRUE(ui::click(*scene->find("/store/canvas/Nextbtn")));
        run(2.1);
    }
    const Color showcase =
        scene->find("/store/showcase/Truck2/Truck")->getComponent<MeshRenderer>()->materials()[0].color;
    EXPECT_EQ(showcase, scene->assets().material("yellow")->color);
    ASSERT_TRUE(ui::click(*scene->find("/store/canvas/Selectbtn")));
    run(1.6);
    ASSERT_EQ(engine.scene()->name(), "Loading");
    run(8.1);
    ASSERT_EQ(engine.scene()->name(), "gameplay");
    engine.frame(0.01f);
    scene = engine.scene();
    auto& paint = scene->find("/gameplay/truck/body")->getComponent<MeshRenderer>()->materials();
    ASSERT_GE(paint.size(), 2u);
    const Color yellow = scene->assets().material("yellow")->color;
    EXPECT_EQ(paint[0].color, yellow);
    EXPECT_EQ(paint[1].color, yellow);
    EXPECT_TRUE(scene->find("/gameplay/levels/level1")->activeSelf());
}

}  // namespace
}  // namespace bv::test
