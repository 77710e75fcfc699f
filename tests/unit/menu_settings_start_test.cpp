// A bad settings file at start-up, end to end: one clear message naming the file and the setting,
// and the game still runs the road with that ad client off (never ready, so the level pick shows
// no interstitial even when the console offers one).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;

using bv::test::GameRun;

GameRun runGame(const std::string& arguments) {
    return bv::test::runShell(std::string(BINROVIA_EXE) + " " + arguments);
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "binrovia-menu-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
    fs::path path;
};

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// How many lines of `out` name both `file` and `what`.
int linesNaming(const std::string& out, const std::string& file, const std::string& what) {
    int lines = 0;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        if (line.find(file) != std::string::npos && line.find(what) != std::string::npos) ++lines;
    }
    return lines;
}

TEST(MenuSettingsStart, AWrongBannerIdentifierSwitchesThatClientOffAndTheGameGoesOn) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path settings =
        dir.write("settings.json", R"({"ads": {"banner_unit_1": "sim-ad-pub-12/34"}})");
    const fs::path script = dir.write("road.cfg", R"(frames 1
expect ads BannerAdNetwork initialise 1
ready BannerAdNetwork yes
scene levelselection
frames 2
click /levelselection/canvas/scrolling/level1
expect ads BannerAdNetwork interstitial_ready 1
expect ads BannerAdNetwork show_interstitial 0
frames 1
expect scene store
)");
    const GameRun run = runGame("--headless --data-dir " + (dir.path / "data").string() +
                            " --settings " + settings.string() + " --exec " + script.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, ::testing::HasSubstr("4 passed, 0 failed")) << run.out;
    EXPECT_EQ(linesNaming(run.out, settings.string(), "banner_unit_1"), 1) << run.out;
    EXPECT_EQ(countOf(run.out, "sim-sdk-key"), 0) << "the SDK key is never printed";
}

// A file that breaks at the SDK key: one message names the file and the place (or the value
// refused) but never shows the key, not even the piece the parser had read when it gave up, and
// the game runs on.
TEST(MenuSettingsStart, AFileBrokenAtTheSdkKeyNeverShowsTheKey) {
    const std::string key = "Zk3vQ9xTb7" + std::string(76, 'w');
    struct Case {
        const char* name;
        std::string text;
        const char* names;  // what the one message names besides the file
    };
    const Case cases[] = {
        {"the key's string cut short", "{\"ads\": {\"sdk_key\": \"" + key + "\n}}",
         "settings.json:1:"},
        {"the key without quotes", "{\"ads\": {\"sdk_key\": " + key + "}}", "settings.json:1:"},
        {"the key in the wrong form", "{\"ads\": {\"sdk_key\": \"" + key + "+\"}}", "ads.sdk_key"},
        // read to the end, then refused: no number type holds it
        {"a number too large in the key's place", "{\"ads\": {\"sdk_key\": 1e999}}", "1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_FALSE(dir.path.empty());
        const fs::path settings = dir.write("settings.json", c.text);
        const fs::path script =
            dir.write("start.cfg", "frames 1\nexpect ads SdkKeyAdNetwork set_sdk_key 1\n");
        const GameRun run =
            runGame("--headless --data-dir " + (dir.path / "data").string() + " --settings " +
                    settings.string() + " --exec " + script.string());
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_THAT(run.out, ::testing::HasSubstr("1 passed, 0 failed")) << run.out;
        EXPECT_EQ(linesNaming(run.out, settings.string(), c.names), 1) << run.out;
        EXPECT_EQ(countOf(run.out, key.substr(0, 6)), 0) << run.out;
    }
}

// An unknown setting whose name carries terminal control characters is reported in one plain
// line: the characters are not passed on to the terminal.
TEST(MenuSettingsStart, AnUnknownSettingNameCannotReachTheTerminalRaw) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path settings =
        dir.write("settings.json", R"({"ads": {"\u001b[2Jbanner\nunit": "x"}})");
    const fs::path script = dir.write("start.cfg", "frames 1\n");
    const GameRun run = runGame("--headless --data-dir " + (dir.path / "data").string() +
                                " --settings " + settings.string() + " --exec " + script.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(linesNaming(run.out, settings.string(), "unknown setting \"ads.?[2Jbanner?unit\""), 1)
        << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
}

// A file nested thousands deep (where no setting nests deeper than 2) is refused in one line
// instead of overflowing the stack.
TEST(MenuSettingsStart, AFileNestedThousandsDeepIsOneMessageAndTheGameStarts) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"an unknown setting", "{\"ads\": {\"x\": " + deep + ", \"a\": 1, \"b\": 2}}"},
        {"a flag", "{\"ads\": {\"fill_on_load\": " + deep + "}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_FALSE(dir.path.empty());
        const fs::path settings = dir.write("settings.json", c.text);
        const fs::path script = dir.write("start.cfg", "frames 1\n");
        const GameRun run =
            runGame("--headless --data-dir " + (dir.path / "data").string() + " --settings " +
                    settings.string() + " --exec " + script.string());
        EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
        EXPECT_EQ(linesNaming(run.out, settings.string(), "nest deeper than"), 1)
            << run.out.substr(0, 2000);
        EXPECT_EQ(linesNaming(run.out, settings.string(), ""), 1) << run.out.substr(0, 2000);
    }
}

}  // namespace
