// The UI's frame batch and glyph atlas, without a window: the runs a frame's shapes are drawn in
// (opaque ones ahead of see-through ones they do not cover, glyphs apart from fills), glyphs cut
// to their ink, rows to upload.
#include <gtest/gtest.h>

#include "frontends/desktop/ui/glyph_atlas.h"
#include "frontends/desktop/ui/ui_batch.h"

namespace bv {
namespace {

TEST(UiBatch, OpaqueFillsGoAheadOfSeeThroughOnesTheyDoNotCover) {
    UiBatch batch;
    const Color red{1, 0, 0, 1}, shade{0, 0, 0, 0.5f}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    batch.rect(0, 0, 100, 100, red);                      // under everything
    batch.rect(10, 10, 50, 50, shade);                    // see-through, over the red
    batch.glyph(20, 20, 8, 12, {0, 0}, {0.1f, 0.1f}, Color{1, 1, 1, 1});
    batch.rect(200, 0, 50, 50, green);                    // clear of both: drawn with the red
    batch.rect(40, 40, 50, 50, blue);                     // over the shade: after it
    batch.rect(0, 0, 100, 100, Color{1, 1, 1, 0});        // invisible: nothing
    batch.rect(0, 0, 0, 100, red);                        // no area: nothing
    batch.finish();
    const auto& runs = batch.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].blended);
    EXPECT_EQ(runs[0].count, 12);  // red and green
    // The shade, then the glyph over it: only the glyph's run reads the atlas.
    EXPECT_TRUE(runs[1].blended);
    EXPECT_FALSE(runs[1].textured);
    EXPECT_EQ(runs[1].count, 6);
    EXPECT_TRUE(runs[2].blended);
    EXPECT_TRUE(runs[2].textured);
    EXPECT_EQ(runs[2].count, 6);
    EXPECT_FALSE(runs[3].blended);
    EXPECT_FALSE(runs[3].textured);
    EXPECT_EQ(runs[3].count, 6);   // blue
    const auto& v = batch.vertices();
    ASSERT_EQ(v.size(), 30u);
    EXPECT_EQ(v[6].g, 1.0f) << "green joins the first run";
    EXPECT_EQ(v[24].b, 1.0f) << "blue is drawn last";
    // Fills read no texel; a glyph its patch.
    EXPECT_LT(v[12].u, 0);
    EXPECT_GE(v[18].u, 0);
    batch.clear();
    EXPECT_TRUE(batch.empty());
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
