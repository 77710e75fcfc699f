// The UI's frame batch and glyph atlas, without a window: which list a shape goes to, the depth
// that keeps the canvas order across the two lists, glyphs cut to their ink, rows to upload.
#include <gtest/gtest.h>

#include "frontends/desktop/ui/glyph_atlas.h"
#include "frontends/desktop/ui/ui_batch.h"

namespace bv {
namespace {

TEST(UiBatch, OpaqueFillsAndTheRestGoApartButKeepTheirOrderInDepth) {
    UiBatch batch;
    batch.rect(0, 0, 100, 100, Color{1, 0, 0, 1});          // under everything
    batch.rect(10, 10, 50, 50, Color{0, 0, 0, 0.5f});       // see-through, over the first
    batch.glyph(20, 20, 8, 12, {0, 0}, {0.1f, 0.1f}, Color{1, 1, 1, 1});
    batch.rect(30, 30, 50, 50, Color{0, 1, 0, 1});          // opaque, over both
    batch.rect(0, 0, 100, 100, Color{1, 1, 1, 0});          // invisible: nothing
    batch.rect(0, 0, 0, 100, Color{1, 1, 1, 1});            // no area: nothing
    ASSERT_EQ(batch.opaque().size(), 12u);
    ASSERT_EQ(batch.blended().size(), 12u);
    const float under = batch.opaque().front().z, over = batch.opaque().back().z;
    const float shade = batch.blended().front().z, glyph = batch.blended().back().z;
    // Nearer is smaller (the depth test passes on less).
    EXPECT_LT(shade, under);
    EXPECT_LT(glyph, shade);
    EXPECT_LT(over, glyph);
    // Fills read no texel; a glyph its patch.
    EXPECT_LT(batch.opaque().front().u, 0);
    EXPECT_LT(batch.blended().front().u, 0);
    EXPECT_GE(batch.blended().back().u, 0);
    batch.clear();
    EXPECT_TRUE(batch.empty());
    batch.rect(0, 0, 1, 1, Color{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(batch.opaque().front().z, under) << "the order starts again each frame";
}

TEST(GlyphAtlas, GlyphsAreCutToTheirInkAndOnlyTheirRowsAreUploaded) {
    GlyphAtlas atlas;
    ASSERT_EQ(atlas.error(), "");
    atlas.uploaded();
    EXPECT_GE(atlas.dirtyTop(), atlas.dirtyBottom());
    const int px = 40;
    const GlyphAtlas::Glyph& a = atlas.glyph(px, U'a');
    ASSERT_GT(a.width, 0);
    // A lower-case letter's ink starts well below the line's top and ends above its bottom.
    EXPECT_GT(a.top, px / 5);
    EXPECT_LT(a.top + a.height, atlas.lineHeight(px));
    EXPECT_LE(a.width, a.advance + 2);
    const int top = static_cast<int>(a.uv0.y * GlyphAtlas::kSize);
    EXPECT_EQ(atlas.dirtyTop(), top);
    EXPECT_EQ(atlas.dirtyBottom(), top + a.height);
    // The ink is there, and its outer rows and columns are not blank.
    auto texel = [&](int x, int y) {
        const int u = static_cast<int>(a.uv0.x * GlyphAtlas::kSize) + x;
        return atlas.texels()[static_cast<size_t>(top + y) * GlyphAtlas::kSize + static_cast<size_t>(u)];
    };
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    for (int x = 0; x < a.width; ++x) firstRow += texel(x, 0), lastRow += texel(x, a.height - 1);
    for (int y = 0; y < a.height; ++y) firstColumn += texel(0, y), lastColumn += texel(a.width - 1, y);
    EXPECT_GT(firstRow, 0);
    EXPECT_GT(lastRow, 0);
    EXPECT_GT(firstColumn, 0);
    EXPECT_GT(lastColumn, 0);
    // A glyph met again costs nothing; a space has no ink but moves the pen.
    atlas.uploaded();
    atlas.glyph(px, U'a');
    const GlyphAtlas::Glyph& space = atlas.glyph(px, U' ');
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0);
    EXPECT_GE(atlas.dirtyTop(), atlas.dirtyBottom());
}

}  // namespace
}  // namespace bv
