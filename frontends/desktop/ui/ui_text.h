#pragma once
// Texts laid into their rectangles: wrapped at spaces when a line is too wide, made smaller
// (down to a third of the size asked) until they fit, aligned as the Text says, and drawn over a
// soft shadow of the opposite brightness so they read over any background.
#include <string>

#include "engine/math/maths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace bv {

class GlyphAtlas;
class UiBatch;

// `text` as the Text component gives it, in `color` (the component's, dimmed or not).
void drawText(UiBatch& batch, GlyphAtlas& atlas, const Text& text, Color color, const ScreenRect& r,
              float scale);

}  // namespace bv
