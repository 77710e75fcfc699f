#pragma once
// Sound in the window: an SDL audio device whose callback runs the mixer on SDL's audio thread.
// After each frame the layer hands the mixer the engine's audio events, the global volume, the
// pause state and the game's cues. With no audio device the game runs silent and says so once.
//
// BINROVIA_SOUND_STATS=1 prints at exit how long a pickup press took to reach the mixer and its
// first mixed buffer, and the longest gap between two buffers (the benchmark reads it).
#include <chrono>
#include <memory>
#include <vector>

#include "frontends/desktop/audio/game_sounds.h"
#include "frontends/desktop/audio/mixer.h"
#include "frontends/desktop/desktop_layer.h"

namespace bv {

class SoundLayer final : public DesktopLayer {
  public:
    SoundLayer();
    ~SoundLayer() override;
    SoundLayer(const SoundLayer&) = delete;
    SoundLayer& operator=(const SoundLayer&) = delete;

    void beforeFrame(Engine& engine) override;
    void draw(Engine& engine, const DrawTarget& target) override;

  private:
    using Clock = std::chrono::steady_clock;
    struct Press {
        Clock::time_point polled, added;
        bool waiting = true;
    };
    static void callback(void* self, unsigned char* stream, int bytes);
    void printStats() const;

    unsigned device_ = 0;  // 0: silent
    std::unique_ptr<Mixer> mixer_;
    GameSounds sounds_;
    Clock::time_point polled_{};
    std::vector<Press> presses_;
    std::vector<double> toMixer_, toBuffer_;
    bool stats_ = false;
    double bufferMs_ = 0;
    // Written by the audio thread only.
    Clock::time_point lastCallback_{};
    double longestGapMs_ = 0;
};

}  // namespace bv
