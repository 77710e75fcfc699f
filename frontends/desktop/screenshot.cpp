/*
 * Copies the bound framebuffer's pixels into memory and encodes them as a PNG, and works out a
 * folder and an unused name for such a picture. The functions share no state: the two that deal in
 * paths create nothing on disk, and missing directories are made only when the picture is written.
 */
#include "frontends/desktop/screenshot.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace bv {

bool writeFramebufferPng(int width, int height, const fs::path& file, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = fmt::format("cannot save {}: the window has no pixels", file.string());
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // Rows are packed without padding to match the buffer: at GL's default alignment of 4, a row 5
    // pixels wide would take 16 bytes instead of 15 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom, PNG's at the top: write with a negative stride from the end.
    const unsigned char* top = pixels.data() + row * static_cast<size_t>(height - 1);
    // A folder that cannot be made is not reported here; the write below then fails and sets the
    // error.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 3, top, -static_cast<int>(row))) {
        error = fmt::format("cannot write the screenshot {}", file.string());
        return false;
    }
    return true;
}

fs::path screenshotFolder() {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) {
        fs::path folder(pictures);
        if (folder.is_absolute()) return folder / "binrovia";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / "Pictures" / "binrovia";
    return {};
}

fs::path newScreenshotFile(const fs::path& folder) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path file = folder / fmt::format("binrovia-{}.png", stamp);
    for (int n = 2; fs::exists(file); ++n) file = folder / fmt::format("binrovia-{}-{}.png", stamp, n);
    return file;
}

}  // namespace bv
