/*
 * Turns the scene's canvas widgets into triangles for each frame and draws them with two small GL
 * programs, one for plain fills and one for glyphs. Mouse and touch events become positions in
 * drawable pixels and go to the engine's pointers, whose pressed state comes back as the darker
 * tint in draw. draw gathers shapes and texts in batch_, then upload sends changed atlas rows and
 * the vertices to GL and draws them run by run, and last the optional listing is written.
 * Building, drawing and destroying the layer need a current GL context.
 */
#include "frontends/desktop/ui/ui_layer.h"

#include <epoxy/gl.h>
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "frontends/common/ui_listing.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/desktop/ui/ui_icons.h"
#include "frontends/desktop/ui/ui_text.h"
#include "platform/vehicle_controller.h"

namespace bv {
namespace {

const DesktopLayerRegistration kUiLayer{LayerOrder::Ui, "ui", [](DesktopFrontEnd& fe) {
                                            return std::make_unique<UiLayer>(fe);
                                        }};

constexpr int kMousePointer = 0;
// Fingers get ids of their own above the mouse's.
int fingerPointer(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0xffff); }

// Positions arrive in pixels with the origin at the top left and y down; clip space has y up,
// hence the flipped sign. In an 800x600 viewport (0, 0) becomes (-1, 1) and (800, 600) becomes (1,
// -1). The three locations must match the attribute indices set in the constructor.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 viewport;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = uv;
    vColour = colour;
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0, 0.0, 1.0);
})";

// Fills, opaque or see-through: the colour, nothing read.
const char* kSolidFragmentShader = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
})";

// Glyphs: their coverage in the atlas. A software renderer reads the texel for every pixel,
// whichever way a branch goes, so see-through fills are drawn by the fill shader instead.
const char* kBlendedFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D atlas;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb, vColour.a * texture(atlas, vUv).r);
})";

Color scaled(Color c, float k) {
    return Color{std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}
// Moves each channel the share t of its way to white, so values within 0 to 1 stay there without a
// clamp: 0.5 with t = 0.18 gives 0.59. Alpha is kept.
Color lighter(Color c, float t) {
    return Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Disabled components don't count, so a widget whose only handler is switched off is drawn as a
// plain, lifeless one.
bool takesPointerHandlers(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (dynamic_cast<const EventTrigger*>(c.get()) || c->classInfo().has(HookPointer)))
            return true;
    return false;
}

template <class T>
const T* running(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// A plain fill (no button, toggle or held widget, no icon) of opaque colour over the whole
// window: nothing drawn before it shows.
bool fillsWindow(const CanvasWidget& w, const DrawTarget& target) {
    const GameObject& o = *w.object;
    const auto* image = running<Image>(o);
    // Buttons, toggles and held widgets are drawn with rounded corners, which would let the view
    // behind show through, and a named sprite may draw a shape with gaps. None of them may count
    // as a backdrop.
    if (!image || image->color.a < 1 || !image->sprite.empty() || running<Button>(o) ||
        running<Toggle>(o) || takesPointerHandlers(o))
        return false;
    const ScreenRect& r = w.screen;
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<float>(target.width) &&
           r.y + r.h >= static_cast<float>(target.height);
}

// Where drawing starts: at the last widget that fills the window, else at the first.
std::vector<CanvasWidget>::const_iterator firstShown(const std::vector<CanvasWidget>& widgets,
                                                     const DrawTarget& target) {
    // Searches from the back, since a later backdrop hides an earlier one too.
    const auto last = std::find_if(widgets.rbegin(), widgets.rend(),
                                   [&](const CanvasWidget& w) { return fillsWindow(w, target); });
    // base() of a reverse iterator points one past the element found: with the last backdrop at
    // index 2 it is at index 3, and prev steps back to 2, so the backdrop itself is still drawn.
    return last == widgets.rend() ? widgets.begin() : std::prev(last.base());
}

// Shared by draw and coversWindow so that both judge the widgets by the same rectangles.
CanvasLayout layoutOf(const DrawTarget& target) {
    return CanvasLayout(Vec2{static_cast<float>(target.width), static_cast<float>(target.height)});
}

}  // namespace

UiLayer::UiLayer(DesktopFrontEnd& frontEnd) : frontEnd_(frontEnd) {
    // Unset or empty leaves listingFile_ empty, which turns writeListing off.
    if (const char* f = std::getenv("BINROVIA_UI_LISTING"); f && *f) listingFile_ = f;
    std::string error;
    if (!solid_.build(kVertexShader, kSolidFragmentShader, error) ||
        !blended_.build(kVertexShader, kBlendedFragmentShader, error))
        Log::error("UI shader: " + error);
    solidViewport_ = solid_.uniform("viewport");
    blendedViewport_ = blended_.uniform("viewport");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer stores the buffer bound at the time of the call in the vertex array,
    // so vbo_ has to be bound before the pointers are set. Refilling the same buffer later keeps
    // this layout valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Glyphs are drawn texel for pixel at whole-pixel places: the nearest texel is the exact one.
    setClampedSampling(GL_NEAREST);
    // Null data only reserves storage; upload fills in rows as glyphs arrive. One byte per texel
    // goes into the red channel, the one the glyph shader reads as coverage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    warmUp();
}

void UiLayer::warmUp() {
    // A software renderer makes a program's code for each blend state at its first draw: each
    // way it is drawn, once, with no area, so that no frame waits for that.
    const UiVertex none[3]{};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // These pairs stand for the program and blend states that upload switches between; a new
    // pairing there needs an entry here to be warmed up as well.
    const std::pair<const GlProgram*, bool> ways[] = {{&solid_, false}, {&solid_, true}, {&blended_, true}};
    for (const auto& [program, blend] : ways) {
        glUseProgram(program->id());
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

UiLayer::~UiLayer() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// On a high-density display the drawable has more pixels than the window has units: with a window
// 800 wide and a drawable 1600 wide, x = 100 becomes 200. The lower bound of 1 avoids a division
// by zero for a window without size.
Vec2 UiLayer::toDrawable(float x, float y) const {
    const float sx = static_cast<float>(frontEnd_.drawableWidth()) / static_cast<float>(std::max(frontEnd_.windowWidth(), 1));
    const float sy = static_cast<float>(frontEnd_.drawableHeight()) / static_cast<float>(std::max(frontEnd_.windowHeight(), 1));
    return {x * sx, y * sy};
}

// Left button and finger events answer true whether or not a widget lies under them; mouse motion
// answers false although it is used here.
bool UiLayer::handleEvent(const SDL_Event& e, Engine& engine) {
    UiPointers& pointers = engine.pointers();
    const Vec2 drawable{static_cast<float>(frontEnd_.drawableWidth()), static_cast<float>(frontEnd_.drawableHeight())};
    switch (e.type) {
        // SDL also turns each touch into mouse events; the fingers speak for themselves.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouse_ = toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouseInside_ = true;
            pointers.move(kMousePointer, mouse_);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // A press carries its own position, so mouse_ is right even if no motion came before
            // it.
            mouse_ = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointers.down(kMousePointer, mouse_);
            else
                pointers.up(kMousePointer, mouse_);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window from 0 to 1, so they are
            // multiplied by the drawable size directly instead of going through toDrawable: 0.5 of
            // 1600 is 800.
            const Vec2 at{e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
            // The id keeps the low 16 bits of SDL's finger id plus one, so finger 0 becomes
            // pointer 1 and stays apart from the mouse's 0.
            const int id = fingerPointer(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) pointers.down(id, at);
            else if (e.type == SDL_FINGERUP) pointers.up(id, at);
            else pointers.move(id, at);
            return true;
        }
        case SDL_WINDOWEVENT:
            // mouse_ keeps its last place after the pointer has left, so without this flag the
            // widget there would stay lit.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
            // A release that happens while another window has the focus may not reach this one;
            // without this a held pedal could stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointers.releaseAll();
            return false;
        default:
            return false;
    }
}

void UiLayer::beforeFrame(Engine& engine) {
    // Set in drawable pixels, the same space as the positions handed over in handleEvent, and
    // repeated so that a resize is followed.
    engine.pointers().setWindow(Vec2{static_cast<float>(frontEnd_.drawableWidth()),
                                     static_cast<float>(frontEnd_.drawableHeight())});
}

void UiLayer::draw(Engine& engine, const DrawTarget& target) {
    const Scene* scene = engine.scene();
    if (!scene) return;
    // A font failure is logged once, not on each frame; drawText then draws nothing, while fills
    // and icons still appear.
    if (!atlas_.error().empty() && !fontErrorShown_) {
        Log::error(atlas_.error());
        fontErrorShown_ = true;
    }
    const CanvasLayout layout = layoutOf(target);
    const auto widgets = canvasWidgets(*scene, layout);
    // Only the mouse can hover; fingers never set mouse_.
    const GameObject* hovered = mouseInside_ ? pickAt(widgets, mouse_) : nullptr;
    const UiPointers& pointers = engine.pointers();
    const float s = layout.scale();

    batch_.clear();
    for (auto it = firstShown(widgets, target); it != widgets.end(); ++it) {
        const CanvasWidget& w = *it;
        const GameObject& o = *w.object;
        const ScreenRect& r = w.screen;
        // A widget wholly outside the window costs nothing.
        if (r.w <= 0 || r.h <= 0 || r.x >= static_cast<float>(target.width) || r.y >= static_cast<float>(target.height) ||
            r.x + r.w <= 0 || r.y + r.h <= 0)
            continue;
        const auto* button = running<Button>(o);
        const auto* toggle = running<Toggle>(o);
        // Hold widgets (pedals, arrows, the brake) take pointers without being buttons.
        const bool holds = !button && !toggle && takesPointerHandlers(o);
        // A button that is not interactable is not live, even if it also has pointer handlers,
        // because holds excludes buttons. It then shows neither press nor hover.
        const bool live = (button && button->interactable) || toggle || holds;
        const bool pressed = live && pointers.pressed(o);
        if (const auto* image = running<Image>(o)) {
            Color c = image->color;
            // One tint at most applies, in this order: disabled, pressed, hovered. A pressed
            // widget under the mouse is therefore darkened and not lightened.
            if (button && !button->interactable) c.a *= 0.45f;
            else if (pressed) c = scaled(c, 0.72f);
            else if (live && hovered == &o) c = lighter(c, 0.18f);
            const float turn = toEulerDegrees(o.rotation()).z;
            // Only icons turn with the object; the rectangle used when drawIcon knows no such name
            // stays upright.
            const bool icon = c.a > 0 && !image->sprite.empty() && drawIcon(batch_, image->sprite, r, turn, c);
            if (c.a > 0 && !icon) {
                // A disabled button is not live but keeps its rounded shape. The radius is 18% of
                // the shorter side, 9 pixels for a 200x50 plate.
                if (live || button)
                    batch_.roundedRect(r.x, r.y, r.w, r.h, std::min(r.w, r.h) * 0.18f, c);
                else
                    batch_.rect(r.x, r.y, r.w, r.h, c);
                // A pressed plate sinks; a pressed icon is only darker.
                if (pressed) batch_.roundedRect(r.x, r.y, r.w, r.h, std::min(r.w, r.h) * 0.18f, Color{0, 0, 0, 0.12f});
            }
        }
        if (toggle) {
            // A switch at the right end: green and to the right when on.
            const float h = std::min(r.h * 0.5f, 34 * s), tw = h * 1.8f;
            // For a 400x60 row at x = 0 with s = 1 the switch is 30 high and 54 wide, a gap of 15
            // stays at the right, and it starts at 400 - 54 - 15 = 331.
            const float tx = r.x + r.w - tw - r.h * 0.25f, ty = r.y + (r.h - h) / 2;
            batch_.roundedRect(tx, ty, tw, h, h / 2, toggle->isOn ? Color{0.15f, 0.7f, 0.3f, 1} : Color{0.35f, 0.35f, 0.38f, 1});
            // The knob's centre lies half the height in from either end, so it follows the rounded
            // cap: in the row above at 346 when off and at 370 when on.
            batch_.circle(Vec2{toggle->isOn ? tx + tw - h / 2 : tx + h / 2, ty + h / 2}, h * 0.42f, Color{1, 1, 1, 1});
        }
        if (const auto* text = running<Text>(o)) {
            ScreenRect box = r;
            // This repeats the switch's width and gap from above and must change with them, or the
            // label would run under the switch. In the 400x60 row it leaves 331 for the text.
            if (toggle) box.w -= std::min(r.h * 0.5f, 34 * s) * 1.8f + r.h * 0.25f;  // beside the switch
            Color c = text->color;
            if (button && !button->interactable) c.a *= 0.6f;
            drawText(batch_, atlas_, *text, c, box, s);
        }
    }
    // Comes after the loop because laying out texts may add glyphs to the atlas, and their texels
    // have to be on the GPU before the glyph runs are drawn.
    upload(target);
    writeListing(engine);
}

// Uses the same backdrop test as firstShown, so for an unchanged scene and target it answers true
// just when draw starts at a backdrop.
bool UiLayer::coversWindow(Engine& engine, const DrawTarget& target) const {
    const Scene* scene = engine.scene();
    if (!scene) return false;
    const auto widgets = canvasWidgets(*scene, layoutOf(target));
    return std::any_of(widgets.begin(), widgets.end(),
                       [&](const CanvasWidget& w) { return fillsWindow(w, target); });
}

void UiLayer::upload(const DrawTarget& target) {
    batch_.finish();
    // Nothing to draw; changed atlas rows stay marked and go up with the next batch that has
    // vertices.
    if (batch_.vertices().empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (atlas_.dirtyTop() < atlas_.dirtyBottom()) {
        const int top = atlas_.dirtyTop(), rows = atlas_.dirtyBottom() - top;
        // The atlas rows are packed bytes without padding, while GL by default expects rows to
        // start at multiples of four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Sends the changed band at full width, so the source pointer only has to skip the whole
        // rows above it.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::kSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas_.texels().data() + static_cast<size_t>(top) * GlyphAtlas::kSize);
        atlas_.uploaded();
    }
    // One buffer for the frame, drawn run by run.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices().size() * sizeof(UiVertex)),
                 batch_.vertices().data(), GL_STREAM_DRAW);
    // Widgets overlap by drawing order alone, so depth must not reject them; with culling off the
    // winding of the triangles doesn't matter either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    // A uniform belongs to its program and is set on the one in use, so each program gets the
    // viewport separately.
    glUseProgram(solid_.id());
    glUniform2f(solidViewport_, w, h);
    glUseProgram(blended_.id());
    glUniform2f(blendedViewport_, w, h);
    for (const UiBatch::Run& run : batch_.runs()) {
        run.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glUseProgram(run.textured ? blended_.id() : solid_.id());
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    // Depth test and culling stay off and the last program stays bound; whatever draws next has to
    // set the state it needs.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    target.countDrawCalls(static_cast<int>(batch_.runs().size()));
}

void UiLayer::writeListing(Engine& engine) {
    if (listingFile_.empty() || !engine.scene()) return;
    std::string listing = "scene " + engine.scene()->name() + "\n";
    // Where the truck is, so a test that drives it by real keys can tell that it moved.
    if (const VehicleController* truck = VehicleController::current(); truck && truck->gameObject()) {
        // The heading is 0 along +z and 90 along +x, within -180 to 180.
        const Vec3 p = truck->gameObject()->position(), f = truck->gameObject()->forward();
        listing += fmt::format("truck {:.2f} {:.2f} {:.2f} heading {:.1f}\n", p.x, p.y, p.z,
                               glm::degrees(std::atan2(f.x, f.z)));
    }
    listing += uiListing(*engine.scene(), engine.pointers().layout());
    // Numbers are compared as printed, so a move too small to change the second decimal causes no
    // write.
    if (listing == lastListing_) return;
    lastListing_ = std::move(listing);
    // Written aside and renamed, so a reader never sees half a listing.
    const auto partial = listingFile_.string() + ".part";
    // The temporary stream closes at the end of this statement, so the text has been flushed
    // before the rename.
    std::ofstream(partial) << lastListing_;
    std::error_code ec;
    // The error_code overload reports a failed rename without throwing, so it can't end the frame.
    std::filesystem::rename(partial, listingFile_, ec);
}

}  // namespace bv
