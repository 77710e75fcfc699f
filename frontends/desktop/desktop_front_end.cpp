#include "frontends/desktop/desktop_front_end.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

#include <epoxy/gl.h>
#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_snapshot.h"
#include "engine/scene/scene.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/screenshot.h"

namespace bv {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The display's frame period; 60 Hz when SDL cannot tell (a virtual display).
Clock::duration displayPeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int hz = 60;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::open(const DesktopOptions& options,
                                                       std::string& error) {
    // Without a display SDL would fall back to its offscreen driver, which draws where nobody
    // sees: that is no window for a player, unless SDL_VIDEODRIVER asks for a driver.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no display to open a window on ({})", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window takes only the 3D view's picture, drawn offscreen with a depth of its own, and
    // the UI over it: it needs no depth or stencil. A software renderer fills plain shapes by a
    // quick path only where none is bound (a full-window fill about 1 ms less at 1280x720).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // A screenshot reads the window's own pixels, so the window keeps no alpha of its own.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    std::unique_ptr<DesktopFrontEnd> fe(new DesktopFrontEnd(options));
    fe->window_ = SDL_CreateWindow("Binrovia", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                       SDL_WINDOW_ALLOW_HIGHDPI);
    if (!fe->window_) {
        error = fmt::format("cannot open a window ({})", SDL_GetError());
        return nullptr;
    }
    fe->context_ = SDL_GL_CreateContext(fe->window_);
    if (!fe->context_) {
        error = fmt::format("cannot make an OpenGL 3.3 core context ({})", SDL_GetError());
        return nullptr;
    }
    fe->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    fe->updateDrawableSize();
    fe->makeLayers();
    return fe;
}

DesktopFrontEnd::DesktopFrontEnd(const DesktopOptions& options)
    : options_(options), renderScale_(options.renderScale), frameLog_(FrameLog::fromEnvironment()) {}

DesktopFrontEnd::~DesktopFrontEnd() {
    // Layers own GL objects: they go while the context is still there.
    layers_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void DesktopFrontEnd::makeLayers() {
    for (auto& entry : registeredDesktopLayers())
        if (auto layer = entry.make(*this)) layers_.push_back(std::move(layer));
}

void DesktopFrontEnd::updateDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

int DesktopFrontEnd::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int DesktopFrontEnd::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void DesktopFrontEnd::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateDrawableSize();
}

void DesktopFrontEnd::pollInput(Engine& engine) {
    engine.setRenderSnapshotWanted(true);
    frameStart_ = Clock::now();
    pressPolled_.reset();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closed_ = true;
        if ((event.type == SDL_KEYDOWN && !event.key.repeat) || event.type == SDL_MOUSEBUTTONDOWN ||
            event.type == SDL_FINGERDOWN || event.type == SDL_CONTROLLERBUTTONDOWN)
            pressPolled_ = event.common.timestamp;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_RESIZED))
            updateDrawableSize();
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (event.key.keysym.sym == SDLK_F11) {
                toggleFullscreen();
                continue;
            }
            if (event.key.keysym.sym == SDLK_F12) {
                screenshotWanted_ = true;
                continue;
            }
        }
        // From the top layer down, until one takes the event.
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if ((*it)->handleEvent(event, engine)) break;
    }
    for (auto& layer : layers_) layer->beforeFrame(engine);
}

float DesktopFrontEnd::frameDelta() {
    if (options_.fixedDelta) return *options_.fixedDelta;
    const auto now = Clock::now();
    // The first frame has no previous one to measure from: one display period.
    float delta = lastFrame_ == Clock::time_point{}
                      ? 1.0f / 60.0f
                      : std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    return std::min(delta, kMaxFrameDelta);
}

DesktopFrontEnd::DrawnFrame DesktopFrontEnd::drawLayers(Engine& engine, bool watched) {
    DrawnFrame drawn;
    DrawTarget target{drawableWidth_, drawableHeight_, [&drawn](int n) { drawn.drawCalls += n; },
                      watched, renderScale_.scale(), [&drawn] { drawn.scaledView = true; }};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    // A layer that covers the window hides the clear and every layer under it (a screen's
    // backdrop the 3D view): they are not drawn.
    const auto covering = std::find_if(layers_.rbegin(), layers_.rend(),
                                       [&](const auto& layer) { return layer->coversWindow(engine, target); });
    if (covering == layers_.rend()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (auto it = covering == layers_.rend() ? layers_.begin() : std::prev(covering.base());
         it != layers_.end(); ++it)
        (*it)->draw(engine, target);
    return drawn;
}

bool DesktopFrontEnd::pressPickup() {
    if (!options_.pickupByKey) return false;
    static std::minstd_rand random(std::random_device{}());
    const auto period = std::chrono::duration_cast<std::chrono::microseconds>(displayPeriod(window_));
    std::uniform_int_distribution<long long> within(0, period.count());
    queuedPress_.press(SDLK_SPACE, std::chrono::microseconds(within(random)));
    return true;
}

void DesktopFrontEnd::present(Engine& engine) {
    lastEngine_ = &engine;
    // Before anything is drawn: the sound hears the frame's events at once.
    for (auto& layer : layers_) layer->afterFrame(engine);
    const bool watched = options_.paced || options_.frameStats || screenshotWanted_;
    const float scale = renderScale_.scale();
    const auto drawStart = Clock::now();
    const DrawnFrame frame = drawLayers(engine, watched);
    const auto drawn = Clock::now();
    // The render scale follows the work up to the finished picture of the view. The swap is no
    // measure of it: where the display paces the window, the swap waits for the display too.
    if (frame.scaledView && !renderScale_.pinned()) {
        glFinish();
        renderScale_.addFrame(millisecondsBetween(frameStart_, Clock::now()));
    }
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        const auto folder = screenshotFolder();
        std::string error;
        if (folder.empty())
            Log::error("screenshot: no pictures folder (HOME is not set)");
        else if (auto file = newScreenshotFile(folder);
                 writeFramebufferPng(drawableWidth_, drawableHeight_, file, error))
            std::printf("screenshot: %s\n", file.string().c_str());
        else
            Log::error(error);
    }
    const auto finished = Clock::now();
    SDL_GL_SwapWindow(window_);
    const auto done = Clock::now();
    if (frameLog_)
        frameLog_->add({engine.renderSnapshot().frame, millisecondsBetween(frameStart_, done),
                        millisecondsBetween(frameStart_, drawStart), millisecondsBetween(drawStart, drawn),
                        millisecondsBetween(drawn, finished), millisecondsBetween(finished, done), scale,
                        frame.drawCalls, engine.scene() ? std::string_view(engine.scene()->name()) : "-"},
                       engine.renderSnapshot().camera);
    stats_.setFirstFrame(millisecondsBetween(options_.processStart, done));
    stats_.addFrame(millisecondsBetween(frameStart_, done), frame.drawCalls, scale);
    pace();
}

// With vsync the swap waited for the display already; without it (or where the driver accepts
// the swap interval but does not wait, as a virtual display does) frames are due one display
// period apart on the wall clock.
void DesktopFrontEnd::pace() {
    if (!options_.paced) return;
    const auto period = displayPeriod(window_);
    const auto now = Clock::now();
    const bool swapWaited = vsync_ && lastPresent_ != Clock::time_point{} &&
                            now - lastPresent_ >= period * 3 / 4;
    lastPresent_ = now;
    if (swapWaited) {
        pacer_.reset();
        return;
    }
    // A swap that waited for the display ends close to the due time; the sleep is then short.
    if (const auto due = pacer_.next(now, period); due > now)
        std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
}

bool DesktopFrontEnd::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!lastEngine_) {
        error = fmt::format("cannot save {}: no frame was drawn yet", file.string());
        return false;
    }
    drawLayers(*lastEngine_, true);
    return writeFramebufferPng(drawableWidth_, drawableHeight_, file, error);
}

}  // namespace bv
