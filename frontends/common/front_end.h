#pragma once
// The seam between the game's frame and whatever shows it. A front end feeds the frame its input
// before it runs and shows it once it has run; the headless front end has no devices and prints
// the toasts, the desktop one polls a window, draws, plays the frame's sounds and measures time.
// Every way of running the game (the plain loop, console scripts, autoplay) steps frames through
// stepFrame(), so all of them see the same frame.
#include <filesystem>
#include <string>

namespace bv {

class Engine;

// The longest frame a front end that measures the wall clock hands the engine: a stall (a dragged
// window, a debugger) must not turn into one huge step of game time. Fixed steps (--fps) are
// exact and not capped.
inline constexpr float kMaxFrameDelta = 1.0f / 3.0f;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Before the frame: hands the engine what the devices did since the last one (keys, pointer
    // events, axes).
    virtual void pollInput(Engine& engine) = 0;
    // The coming frame's length in unscaled seconds.
    virtual float frameDelta() = 0;
    // After the frame: shows it (draws, plays its audio events, takes the toasts off the board).
    virtual void present(Engine& engine) = 0;
    // Presses the pickup action's key on the front end's own device, as a player does, so that the
    // press goes the whole way a player's press goes; false where the front end leaves that to
    // the caller (who clicks the button instead).
    virtual bool pressPickup() { return false; }
    // True once the player closed the window; never for the headless front end.
    virtual bool closed() const { return false; }
    // Writes the frame last shown as a PNG; false with `error` set when there is nothing to take
    // a picture of (the headless front end draws nothing).
    virtual bool saveScreenshot(const std::filesystem::path& file, std::string& error) {
        error = "no window to take a screenshot of (" + file.string() + " not written)";
        return false;
    }
};

// One frame, as every front end runs it: its input, Engine::frame, the frame shown.
void stepFrame(Engine& engine, FrontEnd& frontEnd);

}  // namespace bv
