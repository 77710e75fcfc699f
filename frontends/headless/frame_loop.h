#pragma once
// The headless front end without scripts: frames of a fixed delta, one after another.
#include <functional>
#include <optional>

namespace bv {

class Engine;
class FrontEnd;

// Runs frames of 1/fps s through `frontEnd` until `stop` answers true after a frame (the game
// quit, a signal): with `frames`, at most that many as fast as they go; without, paced to the wall
// clock so that game time passes as real time does. Returns the number of frames run.
long long runFrameLoop(Engine& engine, FrontEnd& frontEnd, int fps, std::optional<long long> frames,
                       const std::function<bool()>& stop);

}  // namespace bv
