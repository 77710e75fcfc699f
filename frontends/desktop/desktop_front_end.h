#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 core context, drawn by its layers
// (desktop_layer.h). Frames are measured on the wall clock (capped at kMaxFrameDelta) or, for
// scripts and autoplay, of a fixed length; they are paced to the display: vsync where the driver
// gives it, else the wall clock. F11 toggles fullscreen, F12 saves a screenshot into the
// pictures folder.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/front_end.h"
#include "frontends/desktop/frame_log.h"
#include "frontends/desktop/frame_pacer.h"
#include "frontends/desktop/frame_stats.h"
#include "frontends/desktop/input/queued_key_press.h"
#include "frontends/desktop/render_scale_governor.h"

struct SDL_Window;

namespace bv {

class DesktopLayer;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    // Frames of this many seconds instead of measured ones (console scripts, autoplay, --fps).
    std::optional<float> fixedDelta;
    // Wait for the display between frames; off, frames run as fast as they go, and the frames
    // between screenshots are not watched (DrawTarget::watched) unless frame statistics are.
    bool paced = true;
    bool frameStats = false;
    // The 3D view's render scale pinned (0.25..1); none: it follows what the frames cost.
    std::optional<float> renderScale;
    // The autopilot presses the pickup button with the Space key, put into SDL's event queue at a
    // random moment within the coming display period (BINROVIA_SOUND_STATS: the sound
    // benchmark times a press the whole way, as a person's goes).
    bool pickupByKey = false;
    // When the process started, for the time to the first drawn frame (--frame-stats).
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
};

class DesktopFrontEnd final : public FrontEnd {
  public:
    // Opens the window and its GL context and makes the registered layers; null with `error` set
    // when there is no display or no GL 3.3.
    static std::unique_ptr<DesktopFrontEnd> open(const DesktopOptions& options, std::string& error);
    ~DesktopFrontEnd() override;
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    void pollInput(Engine& engine) override;
    float frameDelta() override;
    void present(Engine& engine) override;
    bool closed() const override { return closed_; }
    bool pressPickup() override;
    // Draws the last frame again and writes it as a PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

    // For layers that need the window itself (the in-window console, text input).
    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }
    // The drawable size in pixels, and the window's size in screen coordinates.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    int windowWidth() const;
    int windowHeight() const;
    bool vsync() const { return vsync_; }
    // The SDL time stamp (ms) of the newest key, button or touch press that this frame's input
    // brought, or none.
    std::optional<unsigned> pressPolled() const { return pressPolled_; }
    // When this frame's input was polled.
    std::chrono::steady_clock::time_point polledAt() const { return frameStart_; }
    void toggleFullscreen();
    const FrameStats& stats() const { return stats_; }
    float renderScale() const { return renderScale_.scale(); }
    const DesktopOptions& options() const { return options_; }
    // A person's session: frames measured and paced (no script, autoplay, fixed --fps or
    // screenshot run), the one that the desktop preferences shape.
    bool interactive() const { return options_.paced && !options_.fixedDelta; }

  private:
    explicit DesktopFrontEnd(const DesktopOptions& options);
    void makeLayers();
    void updateDrawableSize();
    struct DrawnFrame {
        int drawCalls = 0;
        bool scaledView = false;  // the 3D view was drawn at the render scale
    };
    // Draws every layer into the back buffer.
    DrawnFrame drawLayers(Engine& engine, bool watched);
    void pace();

    using Clock = std::chrono::steady_clock;
    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::vector<std::unique_ptr<DesktopLayer>> layers_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool closed_ = false;
    bool vsync_ = false;
    bool screenshotWanted_ = false;
    std::optional<unsigned> pressPolled_;
    QueuedKeyPress queuedPress_;  // F12 went down: saved after the next frame is drawn
    Engine* lastEngine_ = nullptr;
    Clock::time_point lastFrame_{};
    Clock::time_point frameStart_{};
    Clock::time_point lastPresent_{};
    FramePacer pacer_;
    FrameStats stats_;
    RenderScaleGovernor renderScale_;
    std::unique_ptr<FrameLog> frameLog_;  // BINROVIA_FRAME_LOG
};

}  // namespace bv
