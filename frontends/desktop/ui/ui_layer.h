#pragma once
// The UI layer of the window: every running widget of the canvas drawn over the 3D scene in
// canvas order, scaled to the window (images as coloured shapes or icons, texts in the UI font,
// toggles as switches, buttons lit while hovered and pressed); the mouse and each finger routed
// to the topmost widget under them as pointer down, up and click.
//
// With BINROVIA_UI_LISTING set to a file, the layer writes there, whenever it changes, the scene's
// name, the truck's position and heading, and the canvas listing (the console's "dump ui"), so a
// test can click the real buttons and see the truck move.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/maths.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/render/gl_program.h"
#include "frontends/desktop/ui/glyph_atlas.h"
#include "frontends/desktop/ui/ui_batch.h"

namespace bv {

class DesktopFrontEnd;
class UiPointers;

class UiLayer final : public DesktopLayer {
public:
    explicit UiLayer(DesktopFrontEnd& frontEnd);
    ~UiLayer() override;
    bool handleEvent(const SDL_Event& event, Engine& engine) override;
    void beforeFrame(Engine& engine) override;
    void draw(Engine& engine, const DrawTarget& target) override;
    // A plain opaque fill over the whole window (a screen's backdrop): what lies under it, the
    // 3D view and the widgets before it, is not drawn.
    bool coversWindow(Engine& engine, const DrawTarget& target) const override;

private:
    Vec2 toDrawable(float x, float y) const;  // window coordinates to drawable pixels
    void upload(const DrawTarget& target);
    void warmUp();
    void writeListing(Engine& engine);

    DesktopFrontEnd& frontEnd_;
    GlyphAtlas atlas_;
    UiBatch batch_;
    Vec2 mouse_{-1, -1};
    bool mouseInside_ = false;
    bool fontErrorShown_ = false;
    GlProgram solid_, blended_;  // fills (blended when see-through); glyphs
    unsigned vao_ = 0, vbo_ = 0, texture_ = 0;
    int solidViewport_ = -1, blendedViewport_ = -1;
    std::filesystem::path listingFile_;
    std::string lastListing_;
};

}  // namespace bv
