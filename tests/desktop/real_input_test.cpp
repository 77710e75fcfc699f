// The real window driven by real X input (xdotool): mouse clicks on the real buttons, found in
// the canvas listing the running game writes (BINROVIA_UI_LISTING), from the main menu through
// level selection and the store into level 1; then arrow keys held for a few seconds, after
// which the truck has moved forward and turned right.
#include <gmock/gmock.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/ui_listing_reader.h"

extern char** environ;

namespace bv::desktoptest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        std::array<char, 256> b{};
        while (size_t n = fread(b.data(), 1, b.size(), p)) out.append(b.data(), n);
        pclose(p);
    }
    return out;
}

// The game in its own process, paced to the wall clock as a person plays it.
class RunningGame {
public:
    RunningGame(const fs::path& listing, const fs::path& data, const fs::path& log) : listing_(listing) {
        fs::remove(listing);
        const std::string command = fmt::format(
            "BINROVIA_UI_LISTING='{}' exec '{}' --window-size 1280x720 --scene Mainmenu --data-dir '{}' > '{}' 2>&1",
            listing.string(), BINROVIA_EXE, data.string(), log.string());
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
    }
    ~RunningGame() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    // Waits (up to `limit`) for a listing that satisfies `ok`.
    std::optional<UiListing> waitFor(const std::function<bool(const UiListing&)>& ok,
                                     std::chrono::seconds limit = 30s) const {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            UiListing ui = readUiListing(readFile(listing_));
            if (!ui.widgets.empty() && ok(ui)) return ui;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }
    std::optional<UiListing> waitForWidget(const std::string& scene, const std::string& path,
                                           std::chrono::seconds limit = 30s) const {
        return waitFor([&](const UiListing& ui) { return ui.scene == scene && ui.has(path); }, limit);
    }

private:
    fs::path listing_;
    pid_t pid_ = -1;
};

TEST(RealInput, MouseThroughTheMenusIntoLevelOneThenArrowKeysDrive) {
    const fs::path listing = outputFolder() / "real_input_listing.txt";
    RunningGame game(listing, freshDataFolder("real_input"), outputFolder() / "real_input.log");

    auto shown = game.waitForWidget("Mainmenu", "/Mainmenu/canvas/menupanel/play");
    ASSERT_TRUE(shown) << readFile(outputFolder() / "real_input.log");
    const std::string window = shell("xdotool search --sync --name '^Binrovia$' | head -1");
    ASSERT_FALSE(window.empty()) << "no window named Binrovia";
    const std::string id = window.substr(0, window.find('\n'));
    auto click = [&](const UiListing& ui, const std::string& path) {
        const WidgetRect& r = ui.at(path);
        shell(fmt::format("xdotool mousemove --window {} {} {} sleep 0.15 click 1", id, r.cx(), r.cy()));
    };

    click(*shown, "/Mainmenu/canvas/menupanel/play");
    shown = game.waitForWidget("levelselection", "/levelselection/canvas/scrolling/level1");
    ASSERT_TRUE(shown) << "the play click did not open level selection";
    click(*shown, "/levelselection/canvas/scrolling/level1");
    shown = game.waitForWidget("store", "/store/canvas/Selectbtn");  // after the store's intro
    ASSERT_TRUE(shown) << "level 1 did not open the store";
    click(*shown, "/store/canvas/Selectbtn");
    shown = game.waitForWidget("gameplay", "/gameplay/ui/selectcarcontrol/steering", 60s);
    ASSERT_TRUE(shown) << "the store's select did not lead to level 1";
    click(*shown, "/gameplay/ui/selectcarcontrol/steering");
    shown = game.waitFor([](const UiListing& ui) {
        return ui.has("/gameplay/ui/driving/controls/throttle") && ui.truckX.has_value();
    });
    ASSERT_TRUE(shown) << "the arrows choice did not bring the driving controls";
    std::this_thread::sleep_for(500ms);  // the truck settles on its wheels
    const UiListing before = *game.waitFor([](const UiListing& ui) { return ui.truckX.has_value(); });

    // Real key presses go to the window under the pointer, which is the game's.
    shell(fmt::format("xdotool windowfocus {}", id));
    shell("xdotool keydown Up sleep 2.5 keydown Right sleep 2 keyup Right keyup Up");
    std::this_thread::sleep_for(300ms);
    const UiListing after = *game.waitFor([](const UiListing& ui) { return ui.truckX.has_value(); });

    const double heading = *before.truckHeading * M_PI / 180;
    const double dx = *after.truckX - *before.truckX, dz = *after.truckZ - *before.truckZ;
    const double forward = dx * std::sin(heading) + dz * std::cos(heading);
    double turned = *after.truckHeading - *before.truckHeading;
    turned = std::remainder(turned, 360.0);
    std::printf("the truck moved %.1f m forward and turned %.1f degrees\n", forward, turned);
    EXPECT_GT(forward, 5) << "the truck moved " << forward << " m forward";
    EXPECT_GT(turned, 10) << "the truck turned " << turned << " degrees to the right";
    EXPECT_EQ(after.scene, "gameplay");
}

}  // namespace
}  // namespace bv::desktoptest
