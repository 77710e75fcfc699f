#pragma once
// A desktop layer: one part of what the window shows and reads (the 3D scene, the UI, the
// overlays). The front end keeps its layers in order: it offers each window event to them from
// the top down (overlays first) until one takes it, calls beforeFrame on each before the engine's
// frame, and afterFrame on each and then draws them from the bottom up after it.
//
// A part plugs in from its own file, without touching the front end:
//
//   namespace { const DesktopLayerRegistration kUi{LayerOrder::Ui, "ui",
//       [](DesktopFrontEnd& fe) { return std::make_unique<UiLayer>(fe); }}; }
#include <functional>
#include <memory>
#include <vector>

union SDL_Event;

namespace bv {

class DesktopFrontEnd;
class Engine;

// Where a layer sits: lower draws first and sees events last. Parts of one kind may use values in
// between (Ui + 10).
namespace LayerOrder {
inline constexpr int Scene = 100;    // the 3D scene from the running camera
inline constexpr int Ui = 200;       // the screens' widgets over it
inline constexpr int Overlay = 300;  // ads, toasts, the in-window console
}  // namespace LayerOrder

// What a layer draws into: the window's drawable size in pixels (the GL viewport is set to it).
struct DrawTarget {
    int width = 0;
    int height = 0;
    // Adds to the frame's draw-call count (--frame-stats); each layer counts its own.
    std::function<void(int)> countDrawCalls;
    // False for the frames of a console script run as fast as it goes, which nobody watches: a
    // costly layer may leave those out. Screenshots and --frame-stats frames are watched.
    bool watched = true;
    // The share of the window's width and height that the 3D view is drawn at (the render
    // scale); the UI is drawn at the whole size whatever it is.
    float renderScale = 1;
    // Called by the layer that drew the 3D view at renderScale: the frame's cost then tells the
    // render scale what that scale costs.
    std::function<void()> scaledViewDrawn = [] {};
};

class DesktopLayer {
  public:
    virtual ~DesktopLayer() = default;
    // A window event; true when the layer took it (layers below do not see it).
    virtual bool handleEvent(const SDL_Event&, Engine&) { return false; }
    // After the events, before the engine's frame: hand the engine this layer's input.
    virtual void beforeFrame(Engine&) {}
    // After the engine's frame, before any layer draws: take the frame's outputs that are not
    // drawn (its sounds).
    virtual void afterFrame(Engine&) {}
    // True when this frame's draw will cover every pixel of the window with opaque colour: the
    // window is then not cleared first, nor are the layers under it drawn (a software renderer
    // pays for each pixel drawn over).
    virtual bool coversWindow(Engine&, const DrawTarget&) const { return false; }
    // After the engine's frame, with the GL context current: draw from the engine's outputs.
    virtual void draw(Engine&, const DrawTarget&) {}
};

using DesktopLayerFactory = std::function<std::unique_ptr<DesktopLayer>(DesktopFrontEnd&)>;

struct DesktopLayerEntry {
    int order = 0;
    const char* name = "";
    DesktopLayerFactory make;
};

// Registers a layer kind at static initialisation; every desktop front end opened later makes one.
struct DesktopLayerRegistration {
    DesktopLayerRegistration(int order, const char* name, DesktopLayerFactory make);
};

// The registered layer kinds, in order (ties in registration order).
std::vector<DesktopLayerEntry> registeredDesktopLayers();

}  // namespace bv
