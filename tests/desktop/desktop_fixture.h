#pragma once
// What the window tests share: running binrovia in the test's display (the test program itself
// runs under run_in_xvfb.sh), a fresh data folder, and reading back the PNGs it saves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include "tests/support/game_run.h"

namespace bv::desktoptest {

namespace fs = std::filesystem;

using bv::test::GameRun;

// Runs `binrovia ARGUMENTS` through the shell, with stderr joined to stdout.
inline GameRun binrovia(const std::string& arguments, const std::string& env = "") {
    return bv::test::runShell(env + " " + BINROVIA_EXE + " " + arguments);
}

// Where a test keeps its pictures: $BV_DESKTOP_OUTPUT (set by ctest), else a temporary folder.
inline fs::path outputFolder() {
    const char* env = std::getenv("BV_DESKTOP_OUTPUT");
    fs::path folder = env && *env ? fs::path(env) : fs::temp_directory_path() / "binrovia-desktop";
    fs::create_directories(folder);
    return folder;
}

// A fresh data folder (the progress store) for one run.
inline fs::path freshDataFolder(const std::string& name) {
    fs::path folder = outputFolder() / "data" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline fs::path writeScript(const std::string& name, const std::string& text) {
    fs::path file = outputFolder() / (name + ".cfg");
    std::ofstream(file) << text;
    return file;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Picture {
  public:
    explicit Picture(const fs::path& file) {
        unsigned char* data = stbi_load(file.string().c_str(), &width_, &height_, nullptr, 3);
        if (data) pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
        stbi_image_free(data);
    }
    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // (0, 0) is the top left.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The share of pixels in the rectangle for which `test` holds.
    template <class Test>
    double share(int x0, int y0, int x1, int y1, Test test) const {
        long hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) hits += test(at(x, y)) ? 1 : 0;
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
    }
    template <class Test>
    double share(Test test) const {
        return share(0, 0, width_, height_, test);
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

}  // namespace bv::desktoptest
