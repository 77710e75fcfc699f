#pragma once
// The canvas as text: each running widget, in draw order, with its rectangle in window pixels
// and what it is. The console's "dump ui" prints it; the desktop front end writes it to a file
// for tests that click the real buttons.
#include <string>

namespace bv {

class CanvasLayout;
class Component;
class Scene;

// A component as a person looks for it: its class, then its text in quotes, a toggle's on/off,
// an image's sprite, "(not interactable)", "(disabled)".
std::string componentLine(const Component& c);

// Lines "  /Mainmenu/canvas/menupanel/play  480 305 320 110  Button \"PLAY\"": the object's
// path, x, y, width and height (whole pixels), then its widgets.
std::string uiListing(const Scene& scene, const CanvasLayout& layout);

}  // namespace bv
