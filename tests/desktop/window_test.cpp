// The window itself: it opens on a display, runs the game's frames, saves screenshots and frame
// statistics, runs console scripts; without a display the game says how to run headless.
#include <gmock/gmock.h>

#include "tests/desktop/desktop_fixture.h"

namespace bv::desktoptest {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

TEST(Window, ScreenshotAfterFramesWithFrameStats) {
    const fs::path png = outputFolder() / "window_main_menu.png";
    fs::remove(png);
    GameRun r = binrovia("--data-dir " + freshDataFolder("screenshot").string() +
                     " --scene Mainmenu --frames 20 --screenshot " + png.string() +
                     " --frame-stats");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("frame stats: 20 frames, median "));
    Picture picture(png);
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 1280);
    EXPECT_EQ(picture.height(), 720);
}

TEST(Window, ConsoleScriptsRunInTheWindow) {
    const fs::path png = outputFolder() / "window_script.png";
    fs::remove(png);
    const fs::path script = writeScript("window_script",
                                        "scene Mainmenu\n"
                                        "seconds 0.5\n"
                                        "expect scene Mainmenu\n"
                                        "screenshot " + png.string() + "\n");
    GameRun r = binrovia("--data-dir " + freshDataFolder("script").string() + " --exec " +
                     script.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("1 passed, 0 failed"));
    EXPECT_TRUE(Picture(png).loaded());
}

TEST(Window, NoDisplaySaysHowToRunHeadless) {
    // With SDL told to use X, and with SDL left to itself (it falls back to drawing offscreen).
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        GameRun r = binrovia("--data-dir " + freshDataFolder("nodisplay").string(), env);
        EXPECT_EQ(r.status, 2) << env;
        EXPECT_THAT(r.out, MatchesRegex("binrovia: no display[^\n]*--headless --autoplay 1[^\n]*\n"))
            << env;
    }
}

TEST(Window, HeadlessScriptSkipsScreenshots) {
    const fs::path script = writeScript("headless_screenshot",
                                        "scene Mainmenu\nscreenshot never.png\nexpect scene Mainmenu\n");
    GameRun r = binrovia("--headless --data-dir " + freshDataFolder("headless").string() + " --exec " +
                     script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("screenshot: no window to take a screenshot of"));
    EXPECT_FALSE(fs::exists("never.png"));
}

}  // namespace
}  // namespace bv::desktoptest
