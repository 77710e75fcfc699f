#pragma once
// Sound in the window: an SDL audio device whose callback runs the mixer on SDL's audio thread.
// Right after each frame (before anything is drawn) the layer hands the mixer the engine's audio
// events, the global volume, the pause state and the game's cues; a press of a button sounds
// from its click, inside the frame. With no audio device the game runs silent and says so once.
//
// BINROVIA_SOUND_STATS=1 prints at exit how long the pickup presses took from the SDL time stamp
// of their input event to the frame's poll that read it, to the click that hands the cue to the
// mixer, and to the start of the first callback that mixed it, with the callbacks' underruns
// (underrun_watch.h); the benchmark reads it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frontends/desktop/audio/game_sounds.h"
#include "frontends/desktop/audio/mixer.h"
#include "frontends/desktop/audio/underrun_watch.h"
#include "frontends/desktop/desktop_layer.h"

namespace bv {

// Whether BINROVIA_SOUND_STATS asks for the sound figures.
bool soundStatsWanted();

class SoundLayer final : public DesktopLayer {
  public:
    explicit SoundLayer(const DesktopFrontEnd& frontEnd);
    ~SoundLayer() override;
    SoundLayer(const SoundLayer&) = delete;
    SoundLayer& operator=(const SoundLayer&) = delete;

    void afterFrame(Engine& engine) override;

  private:
    using Clock = std::chrono::steady_clock;
    struct Press {
        std::uint64_t voice = 0;
        Clock::time_point pressed, polled, clicked;
    };
    static void callback(void* self, unsigned char* stream, int bytes);
    void clicked(GameObject& button);
    void timePresses();
    void printStats() const;

    const DesktopFrontEnd& frontEnd_;
    unsigned device_ = 0;  // 0: silent
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<UnderrunWatch> underruns_;
    GameSounds sounds_;
    bool stats_ = false;
    int bufferFrames_ = 0;
    double bufferMs_ = 0;
    std::vector<Press> waiting_;
    std::vector<double> toPoll_, toMixer_, toBuffer_;
};

}  // namespace bv
