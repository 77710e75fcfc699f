// The overlays in the real window, driven by real X input (xdotool): the full-screen ad card that
// holds the frame loop until its close control is clicked, the banner strip and a toast where they
// belong, and the in-window console running a command.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace bv::desktoptest {
namespace {

using ::testing::HasSubstr;

// Runs binrovia and hands each line it prints to `onLine` as it comes; returns all it printed.
// `before` is shell run first (X input sent from the background).
GameRun live(const std::string& arguments, const std::function<void(const std::string&)>& onLine,
             const std::string& before = "") {
    GameRun r;
    const std::string command = before +
                                " XDG_CONFIG_HOME=" + (outputFolder() / "config").string() +
                                " XDG_PICTURES_DIR=" + (outputFolder() / "pictures").string() +
                                " " + BINROVIA_EXE + " --render-scale 1 " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        r.out += line;
        onLine(line);
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void xdo(const std::string& args) {
    const std::string command = "xdotool search --sync --name '^Binrovia$' " + args;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

fs::path newestPicture() {
    fs::path best;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(outputFolder() / "pictures" / "binrovia", ec))
        if (best.empty() || e.path().filename() > best.filename()) best = e.path();
    return best;
}

bool near(Rgb c, int r, int g, int b, int tolerance = 30) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

// Level 1 on a fresh store with an interstitial ready, played through the script to the win
// dialog, whose interstitial request shows the card; the frames wait for its close control.
TEST(Overlay, TheWinDialogsInterstitialHoldsTheFramesUntilItsCloseControlIsClicked) {
    fs::remove_all(outputFolder() / "pictures");
    const fs::path script = writeScript(
        "overlay_ad_card",
        "set levels 1\nscene gameplay\nframes 2\nclick /gameplay/ui/selectcarcontrol/accelero\n"
        "frames 1\nready BannerAdNetwork yes\n"
        "enter /gameplay/levels/level1/p1/trigger Player\nclick /gameplay/ui/driving/pickup\n"
        "seconds 15.5\nenter /gameplay/dump Player\nclick /gameplay/ui/driving/pickup\n"
        "seconds 13\nexpect active /gameplay/ui/completedialogs yes\n"
        "expect ads BannerAdNetwork show_interstitial 1\n");
    std::string shownAt, closedAt;
    GameRun r =
        live("--data-dir " + freshDataFolder("ad_card").string() + " --exec " + script.string(),
             [&](const std::string& line) {
                 std::smatch m;
                 if (std::regex_search(line, m, std::regex("on screen at frame (\\d+)")))
                     shownAt = m[1];
                 if (std::regex_search(line, m, std::regex("close control at (\\d+),(\\d+)"))) {
                     xdo("key --window %1 F12");
                     xdo("mousemove --window %1 " + std::string(m[1]) + " " + std::string(m[2]) +
                         " sleep 0.3 click 1");
                 }
                 if (std::regex_search(line, m,
                                       std::regex("closed at frame (\\d+) after ([0-9.]+) s"))) {
                     closedAt = m[1];
                     EXPECT_GE(std::stod(m[2]), 2.0) << "the close control comes after 2 s";
                 }
             });
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("ad: BannerAdNetwork show_interstitial on screen at frame"));
    ASSERT_FALSE(shownAt.empty()) << r.out;
    EXPECT_EQ(closedAt, shownAt) << "no frame ran while the card showed";
    EXPECT_THAT(r.out, HasSubstr("2 passed, 0 failed"));

    // The card as the player saw it: the poster in the middle, the dark card around it, the
    // white close control at the top right.
    Picture card(newestPicture());
    ASSERT_TRUE(card.loaded()) << newestPicture();
    fs::copy_file(newestPicture(), outputFolder() / "overlay_ad_card.png",
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(near(card.at(640, 300), 40, 110, 200)) << "the poster";
    EXPECT_TRUE(near(card.at(60, 650), 14, 18, 40)) << "the card";
    EXPECT_TRUE(near(card.at(1228, 40), 245, 245, 240)) << "the close control";
}

// The main menu's share button: the link goes to the clipboard and a toast at the bottom says so;
// the start-up's banner is the strip at the bottom centre, below the toast.
TEST(Overlay, TheShareToastAtTheBottomAndTheBannerAtItsAnchor) {
    const fs::path png = outputFolder() / "overlay_toast_banner.png";
    fs::remove(png);
    const fs::path script =
        writeScript("overlay_toast",
                    "frames 30\nscene Mainmenu\nseconds 1\nclick /Mainmenu/canvas/menupanel/share\n"
                    "frames 3\nscreenshot " +
                        png.string() + "\n");
    GameRun r = live(
        "--data-dir " + freshDataFolder("overlay_toast").string() + " --exec " + script.string(),
        [](const std::string&) {});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("toast: Link copied to the clipboard"));
    Picture shot(png);
    ASSERT_TRUE(shot.loaded());
    // The toast: a dark rounded panel centred 60 px above the bottom edge, with light text.
    EXPECT_GT(
        shot.share(560, 625, 720, 655, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }),
        0.5);
    EXPECT_GT(
        shot.share(480, 620, 800, 660, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
        0.01);
    // The banner: 320 x 50 at the bottom centre, light.
    EXPECT_GT(
        shot.share(490, 675, 790, 715, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }),
        0.6);
    EXPECT_LT(
        shot.share(490, 560, 790, 600, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }),
        0.05);
}

// The in-window console: the grave key opens it, a typed line runs as a script's would.
TEST(Overlay, TheConsoleOverlayRunsACommandTypedIntoIt) {
    fs::remove_all(outputFolder() / "pictures");
    // xdotool's `type` takes the rest of its line as text, so each step is its own call.
    const std::string x = "xdotool search --sync --name '^Binrovia$' ";
    const std::string keys =
        "(" + x + "windowfocus --sync %1 sleep 2 key --window %1 grave sleep 0.3; " + x +
        "type --window %1 --delay 30 'expect scene Mainmenu'; " + x +
        "key --window %1 Return sleep 0.5 key --window %1 F12) >/dev/null 2>&1 & ";
    GameRun r = live(
        "--data-dir " + freshDataFolder("overlay_console").string() +
            " --scene Mainmenu --frames 360",
        [](const std::string&) {}, keys);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("console: > expect scene Mainmenu\nconsole: ok\n"));
    Picture shot(newestPicture());
    ASSERT_TRUE(shot.loaded()) << r.out;
    fs::copy_file(newestPicture(), outputFolder() / "overlay_console.png",
                  fs::copy_options::overwrite_existing);
    // The console's panel over the top part of the window, dark and wide.
    EXPECT_GT(shot.share(0, 80, 1280, 280, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }),
              0.8);
}

// Keyboard focus alone, from the main menu into level 1: Tab walks the buttons, Enter presses the
// focused one. The test presses Tab until the focus says it is on the button it wants.
TEST(Overlay, KeyboardFocusAloneTakesThePlayerFromTheMainMenuIntoLevelOne) {
    const std::map<std::string, std::string> wanted = {
        {"Mainmenu", "/Mainmenu/canvas/menupanel/play"},
        {"levelselection", "/levelselection/canvas/scrolling/level1"},
        {"store", "/store/canvas/Selectbtn"}};
    std::string scene;
    int tabs = 0;
    GameRun r =
        live("--data-dir " + freshDataFolder("focus").string() +
                 " --scene Mainmenu --frames 1500 --trace",
             [&](const std::string& line) {
                 std::smatch m;
                 if (std::regex_search(line, m, std::regex("scene \"(\\w+)\" \\(position"))) {
                     scene = m[1];
                     if (wanted.count(scene) && scene != "store")
                         xdo("windowfocus --sync %1 sleep 0.5 key --window %1 Tab");
                 }
                 // The store shows its buttons when its intro ends, in game time (a slow
                 // machine draws fewer frames in a wall second): the first Tab waits for that.
                 if (scene == "store" &&
                     line.find("call /store:StoreControl.Turnoff") != std::string::npos)
                     xdo("windowfocus --sync %1 key --window %1 Tab");
                 if (std::regex_search(line, m, std::regex("^focus: (\\S+)")) &&
                     wanted.count(scene) && ++tabs < 40)
                     xdo(std::string("key --window %1 ") +
                         (m[1] == wanted.at(scene) ? "Return" : "Tab"));
             });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("focus: /levelselection/canvas/scrolling/level1"));
    EXPECT_THAT(r.out, HasSubstr("focus: /store/canvas/Selectbtn"));
    EXPECT_THAT(r.out, HasSubstr("scene \"gameplay\""));
}

}  // namespace
}  // namespace bv::desktoptest
