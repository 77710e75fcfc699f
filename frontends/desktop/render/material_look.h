#pragma once
// How a material looks in the shader: its colour and a pattern made from its name, since the
// game ships no image files. A material's "pattern" float, when set, picks the pattern instead.
#include <string_view>

namespace bv {

struct Material;

enum class Pattern : int {
    Plain = 0,
    Asphalt = 1,   // grain, dashed centre line and solid edge lines along the street
    Kerb = 2,      // stripes of the kerb's colour and white along it
    Grass = 3,
    Brick = 4,     // walls of brick courses with windows, a flat roof
    Plaster = 5,   // rendered walls with framed windows
    Glass = 6,     // a curtain wall of glass panes and mullions
    Stone = 7,     // large blocks with windows
    Pavement = 8,  // square slabs
    Wheel = 9,     // a tyre with spokes on its sides, so that it is seen to turn
    Metal = 10,    // ribbed panels (the truck's hopper and body sides)
    Glow = 11,     // lamps: lit by themselves
};

Pattern patternOf(const Material& material);

}  // namespace bv
