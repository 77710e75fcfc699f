// Files that are not what a reader expects: a device that never ends, a FIFO nobody writes, a
// folder, a file over the limit. Each gets one line naming the file and why, never a hang or an
// abort; the game then goes on with its defaults, or exits 2 at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/input_file.h"
#include "tests/support/game_run.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

class InputFiles : public ::testing::Test {
  protected:
    InputFiles() {
        char pattern[] = "/tmp/input_file_test.XXXXXX";
        dir = mkdtemp(pattern);
        fifo = dir / "fifo";
        mkfifo(fifo.c_str(), 0600);
        big = dir / "big.json";
        std::ofstream(big) << "{}";
        fs::resize_file(big, kMaxSettingsFileBytes + 1);
        small = dir / "small.json";
        std::ofstream(small) << R"({"scenes": ["zero"]})";
        fs::create_symlink(small, dir / "link.json");
    }
    ~InputFiles() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir, fifo, big, small;
};

TEST_F(InputFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    const struct {
        fs::path file;
        const char* why;  // empty: read
    } cases[] = {
        {"/dev/zero", "is a character device, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {dir, "is a folder, not a file"},
        {dir / "missing.json", "cannot be read (No such file or directory)"},
        {big, "is larger than 1 MB"},
        {dir / "link.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string text = "old", why;
        EXPECT_EQ(readInputFile(c.file, kMaxSettingsFileBytes, text, why), *c.why == 0);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text, *c.why ? "" : R"({"scenes": ["zero"]})");
    }
    std::string text, why;
    EXPECT_TRUE(readInputFile(big, kMaxSceneFileBytes, text, why)) << why;
    EXPECT_EQ(text.size(), kMaxSettingsFileBytes + 1);
}

using bv::test::GameRun;

// The game with `arguments`, killed after 20 s: a run that blocks fails on its status.
GameRun runGame(const std::string& arguments) {
    return bv::test::runShell("timeout -s KILL 20 " + std::string(BINROVIA_EXE) + " --headless " +
                              arguments);
}

int linesWith(const std::string& out, const std::string& a, const std::string& b) {
    int n = 0;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

TEST_F(InputFiles, SpecialFilesAtStartUpGetOneLine) {
    const std::string data = "--data-dir " + (dir / "data").string();
    // Settings: the game runs on with the defaults.
    for (const fs::path& settings : {fs::path("/dev/zero"), fifo}) {
        SCOPED_TRACE(settings.string());
        const GameRun run = runGame(data + " --frames 2 --settings " + settings.string());
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(linesWith(run.out, "settings file " + settings.string(), "not a regular file"), 1)
            << run.out;
    }
    // A script or the start scene: exit 2.
    const GameRun script = runGame(data + " --exec /dev/zero");
    EXPECT_EQ(script.status, 2) << script.out;
    EXPECT_EQ(linesWith(script.out, "/dev/zero", "not a regular file"), 1) << script.out;

    const fs::path scenes = dir / "scenes";
    fs::create_directories(scenes);
    fs::copy_file(small, scenes / "build.json");
    fs::create_symlink("/dev/zero", scenes / "zero.json");
    const GameRun scene = runGame(data + " --frames 2 --scenes " + scenes.string());
    EXPECT_EQ(scene.status, 2) << scene.out;
    EXPECT_EQ(linesWith(scene.out, "zero.json", "not a regular file"), 1) << scene.out;
}

}  // namespace
}  // namespace bv
