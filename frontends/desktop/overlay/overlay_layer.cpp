/*
 * Draws the overlays over the game and decides which input events are kept from it. Events come in
 * through handleEvent; beforeFrame runs the console's entered lines and, while an ad card waits, a
 * loop of its own; draw puts the other parts on screen in one ImGui frame. Both drawing paths go
 * through imguiFrame, which keeps the order the ImGui backends need. Key releases held back in
 * handleEvent are passed on at the end of draw, so these two share keysDown_ and deferred_.
 */
#include "frontends/desktop/overlay/overlay_layer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/desktop/input/ui_focus.h"
#include "frontends/desktop/overlay/ad_cards.h"
#include "frontends/desktop/overlay/console_panel.h"
#include "frontends/desktop/overlay/stats_panel.h"
#include "frontends/desktop/overlay/toasts.h"
#include "frontends/desktop/screenshot.h"

namespace bv {
namespace {

// Gives the desktop front end a factory for this layer; the ImGui context comes into being when
// the factory is called, not at program start.
const DesktopLayerRegistration kOverlay{LayerOrder::Overlay, "overlays", [](DesktopFrontEnd& fe) {
                                            return std::make_unique<OverlayLayer>(fe);
                                        }};

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One clock for toasts, ad cards and drawing. Its zero point is arbitrary, so only differences
// between two readings mean anything.
double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool keyboardEvent(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
           e.type == SDL_TEXTEDITING;
}

bool pointerEvent(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
}

}  // namespace

OverlayLayer::OverlayLayer(DesktopFrontEnd& frontEnd)
    : frontEnd_(frontEnd),
      console_(std::make_unique<ConsolePanel>(frontEnd)),
      stats_(std::make_unique<StatsPanel>()),
      toasts_(std::make_unique<Toasts>()) {
    // Made in the body rather than the initialiser list: ads_ is declared before toasts_, so there
    // it would be initialised while toasts_ was still empty.
    ads_ = std::make_unique<AdCards>(*toasts_, &seconds);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the overlays is kept between runs
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    std::error_code ec;
    // Loaded at 36 px and shown at half that, so the glyphs are not stretched until the window
    // passes twice the reference canvas. Without the file ImGui falls back to its built-in font.
    if (std::filesystem::exists(kFont, ec)) io.Fonts->AddFontFromFileTTF(kFont, 36.0f);
    io.FontGlobalScale = 0.5f;
    ImGui_ImplSDL2_InitForOpenGL(frontEnd.window(), frontEnd.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

OverlayLayer::~OverlayLayer() {
    // The ad cards hold a reference to the toasts, and members are destroyed in reverse order of
    // declaration, toasts_ first. Dropping the cards here keeps that reference valid for their
    // whole life.
    ads_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

template <class Body>
void OverlayLayer::imguiFrame(Body&& body) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Sits between the two calls on purpose: the SDL backend has just set DisplaySize, and
    // ImGui::NewFrame takes up the font scale for the frame.
    scaleFonts();
    ImGui::NewFrame();
    body();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void OverlayLayer::scaleFonts() {
    // The console and the stats read at 18 px on the 1280 x 720 canvas, larger in a larger window.
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const float s = d.x / 1280.0f < d.y / 720.0f ? d.x / 1280.0f : d.y / 720.0f;
    // Halves the 36 px font: 1280 x 720 gives 0.5 and 18 px, 2560 x 1440 gives 1.0 and 36 px. The
    // floor of 0.5 on the window's scale stops the text from shrinking below 9 px.
    ImGui::GetIO().FontGlobalScale = (s > 0.5f ? s : 0.5f) * 0.5f;
}

bool OverlayLayer::handleEvent(const SDL_Event& e, Engine&) {
    // This ImGui reads keys as held or not once per frame: a key let go in the frame it went down
    // (a quick tap, xdotool) would never have been down. Its release waits for the next frame.
    if (e.type == SDL_KEYDOWN) keysDown_.push_back(e.key.keysym.scancode);
    if (e.type == SDL_KEYUP &&
        std::find(keysDown_.begin(), keysDown_.end(), e.key.keysym.scancode) != keysDown_.end())
        deferred_.push_back(e);
    else
        ImGui_ImplSDL2_ProcessEvent(&e);
    // Key repeats are left out, or holding the key down would flip the panel open and shut.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_BACKQUOTE) {
            console_->toggle();
            return true;
        }
        if (e.key.keysym.sym == SDLK_F3) {
            stats_->toggle();
            return true;
        }
    }
    // The grave key's own character never lands in the console's line.
    if (e.type == SDL_TEXTINPUT && e.text.text[0] == '`' && e.text.text[1] == '\0') return true;
    // With the console closed the game gets what is left. With it open, keys stay here whatever
    // has the focus, while mouse events are kept only when ImGui wants them, so clicks beside the
    // console still reach the game.
    if (!console_->open()) return false;
    if (keyboardEvent(e)) return true;
    return pointerEvent(e) && ImGui::GetIO().WantCaptureMouse;
}

void OverlayLayer::beforeFrame(Engine& engine) {
    console_->runPending(engine);
    if (!ads_->cardWaiting()) return;
    // The full-screen ad: the game's frames wait until its close control is used.
    ads_->beginCard(engine.time().frameCount);
    bool quit = false;
    // This loop does the work of the normal frame loop while the card is up: it polls events,
    // draws and swaps. Events go to ImGui and the card but not through handleEvent, so the console
    // and stats keys do nothing here. Toasts already shown run on; those on the board wait for
    // draw.
    while (ads_->cardWaiting()) {
        bool screenshot = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) screenshot = true;
            ads_->handle(e);
        }
        if (quit) break;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(frontEnd_.window(), &w, &h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double now = seconds();
        imguiFrame([&] {
            ads_->drawCard();
            toasts_->draw(now);
        });
        // Taken before the swap, since the back buffer's contents are undefined after it.
        if (screenshot) {
            std::string error;
            const auto folder = screenshotFolder();
            const auto file = folder.empty() ? folder : newScreenshotFile(folder);
            if (!file.empty() && writeFramebufferPng(w, h, file, error))
                std::printf("screenshot: %s\n", file.string().c_str());
            else
                Log::error(error.empty() ? "screenshot: no pictures folder (HOME is not set)"
                                         : error);
            std::fflush(stdout);
        }
        SDL_GL_SwapWindow(frontEnd_.window());
        SDL_Delay(10);
    }
    if (quit) {
        // The window closes under the card: the frame loop hears of it next.
        SDL_Event q{};
        q.type = SDL_QUIT;
        SDL_PushEvent(&q);
    }
}

void OverlayLayer::drawFocusRing(const Engine& engine) {
    const UiFocus* focus = UiFocus::current();
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const auto ring = focus ? focus->ring(engine, {d.x, d.y}) : std::nullopt;
    if (!ring) return;
    // Yellow with a dark edge, so that it reads on light and dark buttons alike.
    const float s = d.x / 1280.0f < d.y / 720.0f ? d.x / 1280.0f : d.y / 720.0f;
    const ImVec2 a(ring->x - 6 * s, ring->y - 6 * s),
        b(ring->x + ring->w + 6 * s, ring->y + ring->h + 6 * s);
    // The background list lies behind ImGui's windows, so an open console covers the ring. Both
    // strokes follow the same outline: 9 wide in dark, then 5 in yellow, which leaves 2 canvas
    // pixels of dark on either side.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRect(a, b, IM_COL32(20, 24, 30, 255), 8 * s, 0, 9 * s);
    list->AddRect(a, b, IM_COL32(255, 200, 40, 255), 8 * s, 0, 5 * s);
}

void OverlayLayer::draw(Engine& engine, const DrawTarget& target) {
    const double now = seconds();
    // Before the drawing, so that a toast fetched now appears in this very frame.
    toasts_->takeFromBoard(now);
    keysDown_.clear();
    imguiFrame([&] {
        ads_->drawBanner();
        drawFocusRing(engine);
        toasts_->draw(now);
        console_->draw();
        stats_->draw(engine, frontEnd_);
    });
    // The frame above has seen these keys as down, so their releases can go in now and take effect
    // in the next one.
    for (SDL_Event& e : deferred_) ImGui_ImplSDL2_ProcessEvent(&e);
    deferred_.clear();
    if (target.countDrawCalls) {
        int calls = 0;
        // The draw data stays valid until the next ImGui::NewFrame, so it can still be counted
        // after rendering.
        if (ImDrawData* data = ImGui::GetDrawData())
            for (int i = 0; i < data->CmdListsCount; ++i)
                calls += data->CmdLists[i]->CmdBuffer.Size;
        target.countDrawCalls(calls);
    }
}

}  // namespace bv
