// The screens as a person sees them in the window: pixels checked where the screens must differ
// (the main menu's buttons, lock badges on locked levels only, the countdown's digits changing
// while driving, the win dialog there and then gone), widgets inside the window and clear of
// each other at three window sizes. Rectangles come from the game's own "dump ui".
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/ui_listing_reader.h"

namespace bv::desktoptest {
namespace {

using ::testing::HasSubstr;

// No pixel can pass two of these four tests: yellow needs g over 150 where red needs it under 90,
// white needs b over 220, and darkPanel keeps every channel below 60. So a share measured with one
// is never fed by another's colour.
bool yellow(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
bool red(Rgb c) { return c.r > 140 && c.g < 90 && c.b < 90; }
bool white(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool darkPanel(Rgb c) { return c.r < 50 && c.g < 50 && c.b < 60; }

// One run of the game and what it listed. `ui` holds just the last listing, so a script with
// several dumps has to go back to `run.out` and split it with readUiListings.
struct Shot {
    GameRun run;
    UiListing ui;
};

// Runs `script` in a window of `size` and reads the last "dump ui" it printed.
Shot play(const std::string& name, const std::string& script, const std::string& size = "1280x720") {
    // `name` labels both the script and the data folder. Callers assert `run.status` before using
    // `ui`: a run that printed no listing leaves the map empty, and `ui.at()` then throws.
    const fs::path file = writeScript(name, script);
    Shot s;
    s.run = binrovia("--render-scale 1 --window-size " + size + " --data-dir " + freshDataFolder(name).string() +
                     " --exec " + file.string());
    s.ui = readUiListing(s.run.out);
    return s;
}

fs::path picture(const std::string& name) { return outputFolder() / (name + ".png"); }

// The rectangle is clipped to the picture first, as a widget may reach past the window. One at x
// -10 and 50 wide is sampled from x 0 to 40.
double shareIn(const Picture& p, const WidgetRect& r, bool (*test)(Rgb)) {
    return p.share(std::max(r.x, 0), std::max(r.y, 0), std::min(r.x + r.w, p.width()),
                   std::min(r.y + r.h, p.height()), test);
}

class UiScreenSizes : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(UiScreenSizes, MenusFitTheWindowWithoutOverlapsAndKeepTheirCorners) {
    const auto [w, h] = GetParam();
    const std::string size = fmt::format("{}x{}", w, h);
    const std::string tag = "ui_menus_" + size;
    // All three screens are shown in one run, each dumped before the next scene loads. The order
    // of the scenes here fixes the meaning of the indexes below: 0 is startup, 1 the main menu, 2
    // the level selection.
    Shot s = play(tag,
                  "scene startup\nseconds 0.5\ndump ui\nscreenshot " + picture(tag + "_startup").string() +
                      "\nscene Mainmenu\nseconds 0.5\ndump ui\nscreenshot " + picture(tag + "_main").string() +
                      "\nscene levelselection\nseconds 0.5\ndump ui\nscreenshot " +
                      picture(tag + "_levels").string() + "\n",
                  size);
    ASSERT_EQ(s.run.status, 0) << s.run.out;
    const auto listings = readUiListings(s.run.out);
    // The count is asserted because `backdrops` is indexed by the same number and `listings[1]` is
    // read after the loop. `s.ui` would not do here, as it knows just the level selection.
    ASSERT_EQ(listings.size(), 3u) << s.run.out;
    const char* const backdrops[] = {"/startup/canvas/backdrop", "/Mainmenu/canvas/backdrop",
                                     "/levelselection/canvas/backdrop"};
    for (size_t screen = 0; screen < listings.size(); ++screen) {
        const UiListing& ui = listings[screen];
        ASSERT_FALSE(ui.widgets.empty());
        // A screen's backdrop fills the window at any shape: bands beside it would show the town.
        const std::string backdrop = backdrops[screen];
        ASSERT_TRUE(ui.has(backdrop)) << backdrop << " at " << size;
        const WidgetRect b = ui.at(backdrop);
        EXPECT_TRUE(b.x <= 0 && b.y <= 0 && b.x + b.w >= w && b.y + b.h >= h)
            << backdrop << " covers " << b.x << " " << b.y << " " << b.w << " " << b.h << " of " << size;
        std::vector<std::pair<std::string, WidgetRect>> buttons;
        // The backdrop is one of these widgets too. It must cover the window by the check above
        // and stay inside it by these four, so together they pin it to exactly 0 0 w h.
        for (const auto& [path, r] : ui.widgets) {
            EXPECT_GE(r.x, 0) << path << " is cut at " << size;
            EXPECT_GE(r.y, 0) << path << " is cut at " << size;
            EXPECT_LE(r.x + r.w, w) << path << " is cut at " << size;
            EXPECT_LE(r.y + r.h, h) << path << " is cut at " << size;
            if (r.what.find("Button") != std::string::npos) buttons.emplace_back(path, r);
        }
        // Each pair is compared once. Buttons that merely touch pass, since overlaps() uses strict
        // comparisons: one at x 100 and 50 wide does not overlap its neighbour at x 150.
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].second.overlaps(buttons[j].second))
                    << buttons[i].first << " overlaps " << buttons[j].first << " at " << size;
    }

    const UiListing& main = listings[1];
    Picture menu(picture(tag + "_main"));
    ASSERT_TRUE(menu.loaded());
    // This local hides the function play() for the rest of the test, so another run of the game
    // would have to start above it.
    const WidgetRect play = main.at("/Mainmenu/canvas/menupanel/play");
    // A single pixel 8 in from the left edge, at mid height, stands for the button's face; the
    // label is judged over the whole button by its share of dark pixels.
    EXPECT_TRUE(yellow(menu.at(play.x + 8, play.cy()))) << "play at " << size;
    EXPECT_GT(menu.share(play.x, play.y, play.x + play.w, play.y + play.h,
                         [](Rgb c) { return c.r < 90 && c.g < 90; }),
              0.03) << "the PLAY label is dark on the yellow";
    const WidgetRect quit = main.at("/Mainmenu/canvas/menupanel/quit");
    EXPECT_TRUE(red(menu.at(quit.x + 6, quit.y + quit.h / 2)));
    // Corner widgets stay in their corners of a wider or taller window.
    const float scale = std::min(w / 1280.0f, h / 720.0f);
    // The margin grows with the smaller of the two window ratios. At 1024x768 that is min(0.8,
    // 1.07) = 0.8, so quit's right edge must reach x 984 and its lower edge y 728. The loop above
    // has already checked that neither passes the window's edge.
    EXPECT_GE(quit.x + quit.w, w - 50 * scale);
    EXPECT_GE(quit.y + quit.h, h - 50 * scale);
    const WidgetRect settings = main.at("/Mainmenu/canvas/menupanel/settings");
    EXPECT_LE(settings.x, 50 * scale);
}

// Two sizes share the 16:9 shape and 1024x768 is 4:3, so both scaling and a change of shape are
// tried. The last argument names each case by its size, such as 1280x720, where googletest would
// otherwise number them; such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, UiScreenSizes,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

TEST(UiScreens, LevelSelectionShowsLocksOnLockedLevelsOnly) {
    // The unlock is stored before the scene opens, so the screen finds it there when it is built.
    Shot s = play("ui_levels", "set \"level3 unlock\" 1\nscene levelselection\nseconds 0.5\ndump ui\nscreenshot " +
                                   picture("ui_levels").string() + "\n");
    ASSERT_EQ(s.run.status, 0) << s.run.out;
    Picture p(picture("ui_levels"));
    ASSERT_TRUE(p.loaded());
    for (int n = 1; n <= 8; ++n) {
        const std::string level = fmt::format("/levelselection/canvas/scrolling/level{}", n);
        // Level 1 is open with nothing stored and level 3 through the setting. Level 2 between
        // them must stay locked, which shows that an unlock counts for its own level and not for
        // those before it.
        const bool locked = n != 1 && n != 3;
        EXPECT_EQ(s.ui.has(level + "/lock"), locked) << level;
        // The badge sits in the button's lower right quarter, clear of the number.
        const WidgetRect b = s.ui.at(level);
        // For a button at 100,100 of 80x80 this samples from 140,140 to 180,180.
        const double badge = p.share(b.cx(), b.cy(), b.x + b.w, b.y + b.h, yellow);
        if (locked)
            EXPECT_GT(badge, 0.05) << level;
        else
            EXPECT_LT(badge, 0.005) << level;
        // The number's area runs an eighth of the height below the middle, so it shares a strip
        // with the badge's quarter. The badge's yellow cannot count there, because white() wants
        // blue above 220 and yellow() wants it below 120.
        EXPECT_GT(p.share(b.x, b.y, b.x + b.w, b.cy() + b.h / 8, white), 0.03) << level << "'s number";
    }
}

TEST(UiScreens, TheCountdownsDigitsAreDrawnWhileDriving) {
    Shot s = play("ui_countdown",
                  "set levels 1\nscene gameplay\nseconds 0.5\nclick /gameplay/ui/selectcarcontrol/steering\n"
                  "seconds 1\ndump ui\nscreenshot " + picture("ui_countdown_a").string() +
                      "\nseconds 2\nscreenshot " + picture("ui_countdown_b").string() + "\n");
    ASSERT_EQ(s.run.status, 0) << s.run.out;
    // The one dump comes just before the first picture, and its rectangle is used for both
    // pictures.
    const WidgetRect timer = s.ui.at("/gameplay/ui/driving/timer/text");
    Picture a(picture("ui_countdown_a")), b(picture("ui_countdown_b"));
    ASSERT_TRUE(a.loaded() && b.loaded());
    EXPECT_GT(shareIn(a, timer, white), 0.04);
    long differ = 0;
    for (int y = timer.y; y < timer.y + timer.h; ++y)
        for (int x = timer.x; x < timer.x + timer.w; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            // The comparison adds 1 or 0. The three channel differences are summed first, so a
            // pixel going from 240 to 40 in each channel gives 600 and counts, while a change of
            // 20 in each gives 60 and does not.
            differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    // A fiftieth of the rectangle has to change: 80 pixels for a text of 100x40.
    EXPECT_GT(differ, timer.w * timer.h / 50) << "the digits did not change in 2 s";
    // The driving controls are on the canvas: pedals and arrows.
    EXPECT_TRUE(s.ui.has("/gameplay/ui/driving/controls/throttle"));
    EXPECT_TRUE(s.ui.has("/gameplay/ui/driving/controls/arrows/left"));
    // The script picked the steering option, which brings the arrows; the wheel must then be
    // missing from the listing.
    EXPECT_FALSE(s.ui.has("/gameplay/ui/driving/controls/wheel"));
}

TEST(UiScreens, TheWinDialogShowsAndGoesWithItsButton) {
    // The level is marked as completed before the win is called. The dump is taken while the
    // dialog is up, and the click on its button then has to lead to the level selection.
    Shot s = play("ui_win",
                  "set levels 1\nscene gameplay\nseconds 0.5\nclick /gameplay/ui/selectcarcontrol/steering\n"
                  "seconds 0.5\nset \"level1 is completed\" 1\ncall missioncomplete wingame\nseconds 2\ndump ui\nscreenshot " +
                      picture("ui_win_shown").string() +
                      "\nclick /gameplay/ui/completedialogs/nextlevel\nseconds 1\nexpect scene levelselection\n"
                      "screenshot " + picture("ui_win_gone").string() + "\n");
    ASSERT_EQ(s.run.status, 0) << s.run.out;
    // The script holds a single "expect" line, so adding another changes this count.
    EXPECT_THAT(s.run.out, HasSubstr("1 passed, 0 failed"));
    const WidgetRect next = s.ui.at("/gameplay/ui/completedialogs/nextlevel");
    const WidgetRect panel = s.ui.at("/gameplay/ui/completedialogs");
    Picture shown(picture("ui_win_shown")), gone(picture("ui_win_gone"));
    ASSERT_TRUE(shown.loaded() && gone.loaded());
    EXPECT_TRUE(yellow(shown.at(next.x + 8, next.cy())));
    EXPECT_TRUE(darkPanel(shown.at(panel.x + 10, panel.y + 10)));
    // The same window positions are read again, now over the level selection. These checks rely on
    // that screen showing neither the button's yellow nor the panel's dark colour there.
    EXPECT_FALSE(yellow(gone.at(next.x + 8, next.cy())));
    EXPECT_FALSE(darkPanel(gone.at(panel.x + 10, panel.y + 10)));
}

}  // namespace
}  // namespace bv::desktoptest
