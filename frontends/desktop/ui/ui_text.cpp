/*
 * Fits a text into a box and adds its glyphs to the batch. drawText decodes the UTF-8, then wraps
 * and measures it at falling pixel sizes until it fits or reaches the smallest size, and places
 * the lines by the alignment's share of the spare room. Measuring and drawing both use the atlas
 * at the same size, so the widths agree.
 */
#include "frontends/desktop/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontends/desktop/ui/glyph_atlas.h"
#include "frontends/desktop/ui/ui_batch.h"

namespace bv {
namespace {

// Greedy wrapping: a word joins the line while the joined text fits. A word wider than the box is
// not split but gets a line of its own, and at least one line is returned, even for empty text.
std::vector<std::u32string> wrap(GlyphAtlas& atlas, int px, const std::u32string& text, float width) {
    std::vector<std::u32string> lines;
    std::u32string line, word;
    auto place = [&] {
        // An empty word adds nothing, so several spaces in a row count as one.
        if (word.empty()) return;
        std::u32string joined = line.empty() ? word : line + U' ' + word;
        if (!line.empty() && static_cast<float>(atlas.width(px, joined)) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = std::move(joined);
        }
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U' ') {
            place();
        } else if (c == U'\n') {
            place();
            // Pushed even when empty, so a blank line between two newlines is kept.
            lines.push_back(line);
            line.clear();
        } else {
            word.push_back(c);
        }
    }
    place();
    // A newline at the very end adds no extra line: "a\n" gives just "a".
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// The share of the spare width that goes to the left of a line: 0 for left, 1 for right, a half
// for centred.
float horizontalShare(Anchor a) {
    switch (a) {
        case Anchor::Left: case Anchor::TopLeft: case Anchor::BottomLeft: return 0;
        case Anchor::Right: case Anchor::TopRight: case Anchor::BottomRight: return 1;
        default: return 0.5f;
    }
}

float verticalShare(Anchor a) {
    switch (a) {
        case Anchor::Top: case Anchor::TopLeft: case Anchor::TopRight: return 0;
        case Anchor::Bottom: case Anchor::BottomLeft: case Anchor::BottomRight: return 1;
        default: return 0.5f;
    }
}

}  // namespace

void drawText(UiBatch& batch, GlyphAtlas& atlas, const Text& text, Color color, const ScreenRect& r,
              float scale) {
    if (text.text.empty() || !atlas.error().empty() || color.a <= 0) return;
    const std::u32string codepoints = decodeUtf8(text.text);
    const float inset = std::min(r.w, r.h) * 0.06f;  // a little air inside the box
    // A 200x50 box has an inset of 3 and leaves 194x47 for the text; the lower bound of 1 keeps
    // tiny boxes usable.
    const float boxW = std::max(r.w - 2 * inset, 1.0f), boxH = std::max(r.h - 2 * inset * 0.5f, 1.0f);
    const int asked = std::max(4, static_cast<int>(std::lround(text.fontSize * scale)));
    int px = asked;
    std::vector<std::u32string> lines;
    for (;;) {
        lines = wrap(atlas, px, codepoints, boxW);
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, static_cast<float>(atlas.width(px, l)));
        const float tall = static_cast<float>(lines.size()) * static_cast<float>(atlas.lineHeight(px));
        // At the smallest size the text is taken even if it still overflows.
        if ((widest <= boxW && tall <= boxH) || px <= std::max(4, asked / 3)) break;
        // Each step truncates, so above 4 the size always falls and the loop ends: 30 goes to 27,
        // 24, 21 and on to 10. Wrapping is redone each time because smaller words may share a
        // line.
        px = std::max(4, static_cast<int>(static_cast<float>(px) * 0.9f));
    }

    const float lineH = static_cast<float>(atlas.lineHeight(px));
    const float totalH = lineH * static_cast<float>(lines.size());
    // With too many lines the spare height is negative: centred text then overflows both edges
    // equally, top-aligned text only the bottom.
    float y = r.y + inset * 0.5f + (boxH - totalH) * verticalShare(text.alignment);
    const Color c = color;
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const Color shadow = luminance > 0.5f ? Color{0, 0, 0, 0.55f * c.a} : Color{1, 1, 1, 0.3f * c.a};
    // The shadow shifts by whole pixels, 1 for small text and 2 at size 36, to keep its texels
    // exact.
    const float off = std::max(1.0f, std::round(static_cast<float>(px) / 18.0f));
    // Every shadow first, so no shadow falls over the glyph before it.
    for (int pass = 0; pass < 2; ++pass) {
        float lineTop = y;
        for (auto& line : lines) {
            float x = std::round(r.x + inset +
                                 (boxW - static_cast<float>(atlas.width(px, line))) * horizontalShare(text.alignment));
            const float top = std::round(lineTop);
            for (char32_t ch : line) {
                const GlyphAtlas::Glyph& g = atlas.glyph(px, ch);
                // Glyphs without width, such as a space, only move x on.
                if (g.width > 0) {
                    const float d = pass == 0 ? off : 0;
                    batch.glyph(x + static_cast<float>(g.left) + d, top + static_cast<float>(g.top) + d,
                                static_cast<float>(g.width),
                                static_cast<float>(g.height), g.uv0, g.uv1, pass == 0 ? shadow : c);
                }
                x += static_cast<float>(g.advance);
            }
            lineTop += lineH;
        }
    }
}

}  // namespace bv
