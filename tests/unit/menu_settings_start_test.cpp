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

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;  // stdout and stderr together
};

GameRun runGame(const std::string& arguments) {
    GameRun r;
    const std::string command = std::string(BINROVIA_EXE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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
    // One line names the file and the setting.
    int lines = 0;
    size_t start = 0;
    for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        if (line.find(settings.string()) != std::string::npos &&
            line.find("banner_unit_1") != std::string::npos)
            ++lines;
    }
    EXPECT_EQ(lines, 1) << run.out;
    EXPECT_EQ(countOf(run.out, "sim-sdk-key"), 0) << "the SDK key is never printed";
}

}  // namespace
