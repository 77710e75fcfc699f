#pragma once
// The icons the screens need, drawn in code (the game ships no image files): an image whose
// sprite names one is drawn as that shape in the image's colour instead of a filled rectangle.
#include <string_view>

#include "engine/math/maths.h"
#include "engine/ui/canvas.h"

namespace bv {

class UiBatch;

// Draws icon `name` fitted into `r`, turned by `degrees` clockwise about its centre. False when
// there is no icon of that name (the image is then drawn as a plain rectangle).
bool drawIcon(UiBatch& batch, std::string_view name, const ScreenRect& r, float degrees, Color color);

}  // namespace bv
