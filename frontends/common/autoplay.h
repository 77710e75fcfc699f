#pragma once
// Autoplay: `binrovia --autoplay N` (headless or in the window) plays the game from the start-up
// scene the way a player would, on the store given by --data-dir (fresh for a first play), until
// level N is won: through the main menu's play button, level selection's level button, the
// store's select button and the loading screens, then the level on the autopilot, and on through
// the win dialog's next button for levels 1 to N - 1, which unlock N. It prints a timeline with
// game time stamps: scene changes, each click, each point's pickup and collection, the dump, the
// win dialog with the time left, and any time the truck got stuck.
//
//   [   25.10] scene gameplay
//   [   25.12] level 1: steering with the arrow buttons, 160 s on the clock
#include <cstdio>
#include <functional>

namespace bv {

class Engine;
class FrontEnd;

struct AutoplayOptions {
    int level = 1;               // the level to win, 1..8
    FrontEnd* frontEnd = nullptr;  // steps the frames (stepFrame); required
    int fps = 60;                // frames per game second: the stall limits count frames by it
    std::FILE* out = stdout;     // where the timeline goes
    std::function<bool()> stop;  // asked after every frame: true ends the run (a signal)
};

// Runs frames on `engine` (its build list, store and start scene already set up) until level
// `options.level` is won or the game is lost or stalls. Returns 0 when it was won, 1 otherwise.
int runAutoplay(Engine& engine, const AutoplayOptions& options);

}  // namespace bv
