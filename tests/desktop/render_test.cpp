// The 3D scene in the window, checked by its pixels: the store's truck takes each colour picked;
// the town while driving shows road, buildings and the truck; the pickup clip is seen through
// the animation camera. The pictures stay in the test output (BV_DESKTOP_OUTPUT).
#include <gmock/gmock.h>

#include <functional>

#include "tests/desktop/desktop_fixture.h"

namespace bv::desktoptest {
namespace {

using ColourTest = std::function<bool(Rgb)>;

// Colours by their channels' balance, loose enough for light and shadow.
bool reddish(Rgb c) { return c.r > 110 && c.r > c.g * 2 && c.r > c.b * 2; }
bool greenish(Rgb c) { return c.g > 80 && c.g > c.r * 1.6 && c.g > c.b * 1.4; }
bool yellowish(Rgb c) { return c.r > 130 && c.g > 110 && c.b < c.g * 0.5; }
bool bluish(Rgb c) { return c.b > 100 && c.b > c.r * 2 && c.b > c.g * 1.3; }
bool asphaltGrey(Rgb c) {
    return c.r > 30 && c.r < 120 && std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 16;
}
bool brickOrPlaster(Rgb c) {
    return (c.r > c.b + 40 && c.r > 90) || (c.r > 150 && c.g > 130 && c.b > 100 && c.r > c.b + 15);
}
bool skyBlue(Rgb c) { return c.b > 170 && c.b > c.r + 25; }
// The wheelie bin's dark green, lit or in shade (darker than grass or a green car).
bool binGreen(Rgb c) { return c.g >= 30 && c.g <= 120 && c.g > c.r * 1.6 && c.g > c.b * 1.4; }
// The dump's skip.
bool skipOrange(Rgb c) { return c.r > 150 && c.g > 80 && c.g < 200 && c.b < 90 && c.r > c.g * 1.2; }
// The share of the picture's middle (clear of the edge widgets and the pickup button) that
// passes `test`.
template <class Test>
double middleShare(const Picture& p, Test test) {
    const int w = p.width(), h = p.height();
    return p.share(w / 5, h / 6, w * 4 / 5, h * 3 / 4, test);
}

GameRun runScript(const std::string& name, const std::string& text, const std::string& scale = "1") {
    return binrovia("--render-scale " + scale + " --data-dir " + freshDataFolder(name).string() +
                    " --exec " + writeScript(name, text).string());
}

TEST(Scene3D, StoreTruckTakesEachColourPicked) {
    const fs::path out = outputFolder();
    std::string script = "scene store\nseconds 4.6\nscreenshot " + (out / "store_0.png").string() + "\n";
    for (int colour = 1; colour < 4; ++colour)
        script += "click /store/canvas/Nextbtn\nseconds 6.2\nexpect field StoreControl arraypos " +
                  std::to_string(colour) + "\nscreenshot " +
                  (out / ("store_" + std::to_string(colour) + ".png")).string() + "\n";
    GameRun r = runScript("store_colours", script);
    ASSERT_EQ(r.status, 0) << r.out;
    const ColourTest colours[] = {reddish, greenish, yellowish, bluish};
    const char* names[] = {"red", "green", "yellow", "blue"};
    // The showcase truck turns in the middle of the screen; the blue display truck stands to the
    // side, so blue is judged by growth over the red picture.
    double blueAtRed = 0;
    for (int colour = 0; colour < 4; ++colour) {
        Picture p(out / ("store_" + std::to_string(colour) + ".png"));
        ASSERT_TRUE(p.loaded());
        const int x0 = 380, x1 = 900, y0 = 200, y1 = 600;  // the turntable
        for (int other = 0; other < 3; ++other) {
            const double share = p.share(x0, y0, x1, y1, colours[other]);
            if (other == colour) {
                EXPECT_GT(share, 0.04) << names[colour] << " picked: too little " << names[other];
            } else {
                EXPECT_LT(share, 0.01) << names[colour] << " picked, yet " << names[other] << " shows";
            }
        }
        const double blue = p.share(x0, y0, x1, y1, bluish);
        if (colour == 0) blueAtRed = blue;
        if (colour == 3) {
            EXPECT_GT(blue, blueAtRed + 0.04);
        }
    }
}

TEST(Scene3D, DrivingShowsRoadBuildingsAndTruckThenThePickupAndTheDumpFramed) {
    const fs::path driving = outputFolder() / "gameplay_driving.png";
    const fs::path pickup = outputFolder() / "gameplay_pickup.png";
    const fs::path swing = outputFolder() / "gameplay_pickup_swing.png";
    const fs::path dump = outputFolder() / "gameplay_dump.png";
    GameRun r = runScript("gameplay_drive",
                          "set levels 1\n"
                          "scene gameplay\n"
                          "frames 2\n"
                          "click /gameplay/ui/selectcarcontrol/accelero\n"
                          "autopilot on\n"
                          "seconds 4\n"
                          "expect distance /gameplay/truck /gameplay/town/slots/level1p1 0 1000\n"
                          "screenshot " + driving.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // A truck standing still on the point's marker, as a driver stops there (a fresh game, so
    // it has no speed left from the drive): the trigger sees it by itself and the button shows.
    r = runScript("gameplay_pickup",
                  "set levels 1\n"
                  "scene gameplay\n"
                  "frames 2\n"
                  "click /gameplay/ui/selectcarcontrol/accelero\n"
                  "place /gameplay/truck at /gameplay/levels/level1/p1 0 1 0\n"
                  "seconds 1\n"
                  "expect active /gameplay/ui/driving/pickup yes\n"
                  "click /gameplay/ui/driving/pickup\n"
                  "seconds 5\n"
                  "expect active /gameplay/cameras/animation yes\n"
                  "screenshot " + pickup.string() + "\n"
                  "seconds 3\n"
                  "screenshot " + swing.string() + "\n"
                  // The level's point is done: the dump opens, and films its bed tipping.
                  "seconds 8\n"
                  "expect active /gameplay/dump yes\n"
                  "place /gameplay/truck at /gameplay/dump 0 2.2 0\n"
                  "enter /gameplay/dump Player\n"
                  "click /gameplay/ui/driving/pickup\n"
                  "seconds 6\n"
                  "expect active /gameplay/cameras/animation yes\n"
                  "screenshot " + dump.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    Picture d(driving);
    ASSERT_TRUE(d.loaded());
    const int w = d.width(), h = d.height();
    EXPECT_GT(d.share(0, h * 2 / 3, w, h, asphaltGrey), 0.2) << "no road under the truck";
    EXPECT_GT(d.share(0, 0, w, h / 2, brickOrPlaster), 0.08) << "no buildings along the road";
    EXPECT_GT(d.share(0, 0, w, h / 4, skyBlue), 0.02) << "no sky";
    // The truck, in colour 0 (red) as nothing was stored, in the middle behind the camera.
    EXPECT_GT(d.share(w * 2 / 5, h / 3, w * 3 / 5, h * 5 / 6, reddish), 0.1) << "no truck";

    Picture p(pickup);
    ASSERT_TRUE(p.loaded());
    // Another camera: the picture is not the driving one.
    long changed = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            Rgb a = d.at(x, y), b = p.at(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(static_cast<double>(changed) / ((w / 4) * (h / 4)), 0.3);
    // The animation camera films this point: the bin is in the middle of the picture as it
    // rises from the kerb, and still as it swings over the truck.
    EXPECT_LT(middleShare(d, binGreen), 0.001) << "the driving view has no bin in the middle";
    EXPECT_GT(middleShare(p, binGreen), 0.004) << "the rising bin is not in view";
    Picture s(swing);
    ASSERT_TRUE(s.loaded());
    EXPECT_GT(middleShare(s, binGreen), 0.004) << "the swinging bin is not in view";
    // And the dump: its skip in the middle.
    Picture u(dump);
    ASSERT_TRUE(u.loaded());
    EXPECT_GT(middleShare(u, skipOrange), 0.015) << "the dump's skip is not in view";
}

TEST(Scene3D, AtALowerRenderScaleTheTownStaysInPlaceAndTheUiStaysSharp) {
    // The same drive twice, the 3D view drawn at half the window's width and height the second
    // time.
    Picture whole(outputFolder() / "render_scale_1.png"), half(outputFolder() / "render_scale_0.5.png");
    for (const char* scale : {"1", "0.5"}) {
        const fs::path png = outputFolder() / (std::string("render_scale_") + scale + ".png");
        GameRun r = runScript(std::string("render_scale_") + scale,
                              "set levels 1\n"
                              "scene gameplay\n"
                              "frames 2\n"
                              "click /gameplay/ui/selectcarcontrol/accelero\n"
                              "autopilot on\n"
                              "seconds 2\n"
                              "screenshot " + png.string() + "\n",
                              scale);
        ASSERT_EQ(r.status, 0) << r.out;
        (std::string(scale) == "1" ? whole : half) = Picture(png);
    }
    ASSERT_TRUE(whole.loaded() && half.loaded());
    ASSERT_EQ(half.width(), whole.width());
    ASSERT_EQ(half.height(), whole.height());
    const int w = whole.width(), h = whole.height();
    // Blocks of 32 pixels: their mean colours match, so road, buildings and truck stand where
    // they stood; the pixels themselves do not all match, so the view was drawn smaller.
    int blocks = 0, alike = 0;
    long pixels = 0, changed = 0;
    for (int y0 = 0; y0 + 32 <= h; y0 += 32)
        for (int x0 = 0; x0 + 32 <= w; x0 += 32) {
            Rgb a{}, b{};
            for (int y = y0; y < y0 + 32; ++y)
                for (int x = x0; x < x0 + 32; ++x) {
                    const Rgb p = whole.at(x, y), q = half.at(x, y);
                    a.r += p.r, a.g += p.g, a.b += p.b;
                    b.r += q.r, b.g += q.g, b.b += q.b;
                    ++pixels;
                    changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
                }
            ++blocks;
            alike += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 1024 < 16;
        }
    EXPECT_GT(static_cast<double>(alike) / blocks, 0.97) << "the town moved at the lower scale";
    EXPECT_GT(static_cast<double>(changed) / static_cast<double>(pixels), 0.02)
        << "the lower scale drew the same pixels";
    EXPECT_GT(half.share(w * 2 / 5, h / 3, w * 3 / 5, h * 5 / 6, reddish), 0.1) << "no truck";
    EXPECT_GT(half.share(0, h * 2 / 3, w, h, asphaltGrey), 0.2) << "no road";
    // The countdown's and the counter's digits, white on their dark boxes, pixel for pixel.
    auto white = [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    for (const auto& [x0, x1] : {std::pair{540, 740}, std::pair{1110, 1270}}) {
        long digits = 0, same = 0;
        for (int y = 10; y < 78; ++y)
            for (int x = x0; x < x1; ++x) {
                if (!white(whole.at(x, y))) continue;
                ++digits;
                same += white(half.at(x, y));
            }
        ASSERT_GT(digits, 100) << "no digits at x " << x0;
        EXPECT_GT(static_cast<double>(same) / static_cast<double>(digits), 0.97)
            << "the digits at x " << x0 << " are not drawn at the window's resolution";
    }
}

}  // namespace
}  // namespace bv::desktoptest
