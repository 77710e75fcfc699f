#pragma once
// The UI's font: DejaVu Sans Bold (fonts-dejavu-core) through SDL2_ttf, each glyph rendered once
// per pixel size into one single-channel atlas, cut to its inked texels; the UI layer uploads
// the rows that changed.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/maths.h"

typedef struct _TTF_Font TTF_Font;

namespace bv {

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;  // the atlas is kSize x kSize texels

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Empty when the font opened; else why not (texts are then not drawn).
    const std::string& error() const { return error_; }

    struct Glyph {
        Vec2 uv0, uv1;      // its patch of the atlas
        int width = 0, height = 0;  // of its inked texels; 0 for a blank glyph
        int left = 0;       // from the pen to the bitmap's left edge
        int top = 0;        // from the line's top down to the bitmap's top edge
        int advance = 0;
    };
    // The glyph of `codepoint` at `px` pixels per em (rendered now if it is new).
    const Glyph& glyph(int px, char32_t codepoint);
    int ascent(int px);
    int lineHeight(int px);
    // The width of a line of text at `px`.
    int width(int px, const std::u32string& text);

    // The atlas texels (kSize x kSize, one byte each, row after row), and the rows changed
    // since the last upload: [dirtyTop, dirtyBottom), empty when dirtyTop >= dirtyBottom.
    const std::vector<std::uint8_t>& texels() const { return texels_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void uploaded() { dirtyTop_ = kSize, dirtyBottom_ = 0; }

private:
    TTF_Font* font(int px);
    void reset();  // the atlas is full: start again
    void markDirty(int top, int bottom);
    std::string path_, error_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    std::vector<std::uint8_t> texels_;
    int dirtyTop_ = 0, dirtyBottom_ = kSize;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace bv
