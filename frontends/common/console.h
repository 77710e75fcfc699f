#pragma once
// The console: runs console scripts against the engine, one command between frames,
// counts the expectations and reports each failure as "FILE:LINE: expected ..., got ...".
// The commands are listed in README.md ("Console scripts").
#include <functional>
#include <memory>
#include <vector>

#include "frontends/common/console_script.h"

namespace bv {

class Engine;
class ConsoleSession;
class FrontEnd;

class Console {
  public:
    // Frames run through `frontEnd` (stepFrame); `fps` is what `seconds S` counts frames by;
    // `stop` is asked after every frame (the game quit, a signal) and may be empty.
    Console(Engine& engine, FrontEnd& frontEnd, int fps, std::function<bool()> stop = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Runs the scripts in order and prints the closing line "N passed, N failed" on stdout.
    // Returns the exit status: 0 when none failed, 1 when some did, 2 when a line could not be run
    // (then "FILE:LINE: reason" on stderr, the rest is not run and there is no closing line).
    int run(const std::vector<ConsoleScript>& scripts);

    int passed() const;
    int failed() const;

  private:
    // Prints the closing line; returns 0 or 1.
    int close() const;
    std::unique_ptr<ConsoleSession> session_;
};

}  // namespace bv
