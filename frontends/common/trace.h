#pragma once
// --trace: prints each scene change, each delayed call as it runs and each key stored, with the
// frame number and the game clock, on stdout between the game's own lines:
//   trace: frame 12, 0.200 s: scene "gameplay"
//   trace: frame 30, 0.500 s: call /gameplay:LevelManager.showwatchvideo
//   trace: frame 31, 0.517 s: key "levels" = 3
namespace bv {

class Engine;
class PrefsStore;

// Installs the trace on the engine's scene changes and delayed calls and on the store's keys
// (`prefs` may be null). Call before the first scene is loaded, so that it is traced too.
void installTrace(Engine& engine, PrefsStore* prefs);

}  // namespace bv
