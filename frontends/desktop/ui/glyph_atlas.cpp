/*
 * Renders glyphs on first use through SDL_ttf and packs their coverage into one square texel
 * buffer, shelf by shelf, remembering each under its pixel size and code point. Measuring and
 * drawing share font(), which opens one font per size and returns null once error_ is set, so that
 * new glyphs then come back blank. Each change to the texels widens a range of dirty rows that the
 * uploader reads and then clears. When a glyph finds no room, the whole cache is emptied and fills
 * again on demand. A separate function decodes UTF-8 into the code points these calls take.
 */
#include "frontends/desktop/ui/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

namespace bv {
namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kPad = 1;  // empty texels round each glyph, so neighbours never bleed in

}  // namespace

GlyphAtlas::GlyphAtlas() : texels_(static_cast<size_t>(kSize) * kSize, 0) {
    // The first file that exists wins, so the order of the list makes the bold face the preferred
    // one.
    for (const char* f : kFontFiles)
        if (std::filesystem::exists(f)) {
            path_ = f;
            break;
        }
    if (path_.empty()) {
        error_ = "the UI font is missing (DejaVu Sans from fonts-dejavu-core, under /usr/share/fonts/truetype/dejavu)";
    } else if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = fmt::format("cannot start the font renderer ({})", TTF_GetError());
    }
    reset();
}

GlyphAtlas::~GlyphAtlas() {
    // The fonts go first, because closing one needs the library still running.
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (error_.empty() && TTF_WasInit()) TTF_Quit();
}

void GlyphAtlas::reset() {
    std::fill(texels_.begin(), texels_.end(), std::uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    markDirty(0, kSize);
}

// Keeps one range covering all changes: [10, 20) and then [40, 45) give [10, 45), so the untouched
// rows between them count as dirty too. After uploaded() the range is inside out, and the first
// mark replaces it whole.
void GlyphAtlas::markDirty(int top, int bottom) {
    dirtyTop_ = std::min(dirtyTop_, top);
    dirtyBottom_ = std::max(dirtyBottom_, bottom);
}

TTF_Font* GlyphAtlas::font(int px) {
    if (!error_.empty()) return nullptr;
    // Sizes beyond the limits share the font at the nearest limit, while glyph() still stores its
    // entries under the size asked for.
    px = std::clamp(px, 4, 400);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
    if (!f) {
        error_ = fmt::format("cannot open the UI font {} ({})", path_, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[px] = f;
    return f;
}

int GlyphAtlas::ascent(int px) {
    TTF_Font* f = font(px);
    return f ? TTF_FontAscent(f) : px;
}

int GlyphAtlas::lineHeight(int px) {
    TTF_Font* f = font(px);
    return f ? TTF_FontHeight(f) : px;
}

// Adds up the advances without kerning. It goes through glyph(), so merely measuring a text
// renders its new glyphs and may even empty a full atlas.
int GlyphAtlas::width(int px, const std::u32string& text) {
    int w = 0;
    for (char32_t c : text) w += glyph(px, c).advance;
    return w;
}

// The reference points into glyphs_ and holds until reset() clears the map, which a later call for
// a new glyph may cause; copy what is needed before asking for the next one.
const GlyphAtlas::Glyph& GlyphAtlas::glyph(int px, char32_t codepoint) {
    static const Glyph kNone{};
    const auto key = std::make_pair(px, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    TTF_Font* f = font(px);
    if (!f) return kNone;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // The key was built before this swap, so a character the font lacks is stored under its own
    // code point with the question mark's picture.
    if (!TTF_GlyphIsProvided32(f, codepoint)) codepoint = U'?';
    if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return glyphs_[key] = g;
    g.advance = advance;
    SDL_Surface* s = codepoint == U' ' ? nullptr
                                        : TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            // Only the inked texels go in: the surface spans the font's whole line, and every
            // blank texel drawn would still cost a blend.
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
            // RGBA32 names the byte order in memory on every platform, so alpha is the fourth byte
            // of each pixel. Rows are pitch bytes apart, which can exceed four times the width.
            auto alpha = [&](int x, int y) {
                return src[static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch) + static_cast<size_t>(x) * 4 + 3];
            };
            // The bounds start inside out. If no texel has ink, x1 stays -1 and the checks below
            // skip the packing, leaving a glyph with an advance but no size.
            int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x)
                    if (alpha(x, y)) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            // With shelfX_ at 2000 a glyph 50 wide needs 2000 + 50 + 1 = 2051 texels, more than
            // 2048, so a new shelf opens below the tallest glyph of this one.
            if (x1 >= 0 && shelfX_ + w + kPad > kSize) {
                shelfX_ = 0;
                shelfY_ += shelfHeight_ + kPad;
                shelfHeight_ = 0;
            }
            if (x1 >= 0 && shelfY_ + h + kPad > kSize) {
                SDL_FreeSurface(rgba);
                reset();  // every glyph is drawn again into the empty atlas, from the next frame
                return kNone;
            }
            if (x1 >= 0) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        texels_[static_cast<size_t>(shelfY_ + y) * kSize + static_cast<size_t>(shelfX_ + x)] =
                            alpha(x0 + x, y0 + y);
                g.width = w;
                g.height = h;
                g.left = x0;
                g.top = y0;
                g.uv0 = Vec2{static_cast<float>(shelfX_), static_cast<float>(shelfY_)} / static_cast<float>(kSize);
                g.uv1 = Vec2{static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)} / static_cast<float>(kSize);
                markDirty(shelfY_, shelfY_ + h);
                shelfX_ += w + kPad;
                shelfHeight_ = std::max(shelfHeight_, h);
            }
            SDL_FreeSurface(rgba);
        }
    }
    return glyphs_[key] = g;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes to follow: 0xC3 gives 1, 0xE2 gives
        // 2, 0xF0 gives 3. A stray continuation byte such as 0x80 gives -1.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For 0xC3 0xA9 that is 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9, the letter é.
        char32_t c = n == 0 ? b : b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cb >> 6) != 2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a broken sequence only the lead byte is skipped, so a valid character that cut it
        // short is still decoded.
        i += ok ? static_cast<size_t>(n) + 1 : 1;
    }
    return out;
}

}  // namespace bv
