// draw_icon SIZE FILE: draws the game's icon (a green garbage truck on a sky-blue tile with a
// rounded edge) as a SIZE x SIZE PNG. The build runs it for each icon size it installs, so the
// project ships no image files.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// The picture on a unit square, y down: the colour at (x, y), transparent outside the tile.
Rgba shade(float x, float y) {
    auto inRect = [&](float x0, float y0, float x1, float y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    auto inCircle = [&](float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    // The tile: a square with corners rounded by 0.18.
    const float r = 0.18f;
    const float qx = std::max(std::abs(x - 0.5f) - (0.5f - r), 0.0f);
    const float qy = std::max(std::abs(y - 0.5f) - (0.5f - r), 0.0f);
    if (qx * qx + qy * qy > r * r) return {0, 0, 0, 0};

    if (inCircle(0.30f, 0.72f, 0.085f) || inCircle(0.70f, 0.72f, 0.085f)) {
        if (inCircle(0.30f, 0.72f, 0.035f) || inCircle(0.70f, 0.72f, 0.035f))
            return {0.75f, 0.75f, 0.78f, 1};  // hubs
        return {0.12f, 0.12f, 0.13f, 1};      // tyres
    }
    if (inRect(0.66f, 0.46f, 0.86f, 0.68f)) {                       // cab
        if (inRect(0.71f, 0.50f, 0.83f, 0.58f)) return {0.70f, 0.88f, 0.97f, 1};  // window
        return {0.93f, 0.93f, 0.90f, 1};
    }
    if (inRect(0.14f, 0.34f, 0.64f, 0.68f)) {  // the body, with ribs
        const bool rib = std::fmod((x - 0.14f) / 0.10f, 1.0f) < 0.12f;
        return rib ? Rgba{0.10f, 0.45f, 0.18f, 1} : Rgba{0.16f, 0.62f, 0.25f, 1};
    }
    if (inRect(0.10f, 0.40f, 0.14f, 0.66f)) return {0.30f, 0.32f, 0.34f, 1};  // hopper door
    if (y > 0.80f) return {0.36f, 0.38f, 0.40f, 1};                          // road
    return {0.53f, 0.78f, 0.95f, 1};                                        // sky
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc == 3) {
        std::string_view text = argv[1];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size()) size = 0;
    }
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: draw_icon SIZE FILE (SIZE from 16 to 1024)\n");
        return 2;
    }
    // 4 x 4 samples a pixel, so the edges are smooth at every size.
    const int n = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Rgba c = shade((static_cast<float>(px) + (sx + 0.5f) / n) / size,
                                   (static_cast<float>(py) + (sy + 0.5f) / n) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float k = a > 0 ? 1 / a : 0;
            out[0] = static_cast<unsigned char>(std::lround(255 * r * k));
            out[1] = static_cast<unsigned char>(std::lround(255 * g * k));
            out[2] = static_cast<unsigned char>(std::lround(255 * b * k));
            out[3] = static_cast<unsigned char>(std::lround(255 * a / (n * n)));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
