#pragma once
// Screenshots: the window's back buffer read back and written as a PNG.
#include <filesystem>
#include <string>

namespace bv {

// Reads the bound framebuffer's `width` x `height` pixels and writes them to `file` as an RGB
// PNG, top row first. False with `error` set when the file cannot be written.
bool writeFramebufferPng(int width, int height, const std::filesystem::path& file,
                         std::string& error);

// Where F12 saves: $XDG_PICTURES_DIR/binrovia when that is an absolute path, else
// ~/Pictures/binrovia. Empty when neither can be known (no HOME).
std::filesystem::path screenshotFolder();

// A new file name in `folder` ("binrovia-20261225-114800.png", "-2" and on if taken).
std::filesystem::path newScreenshotFile(const std::filesystem::path& folder);

}  // namespace bv
