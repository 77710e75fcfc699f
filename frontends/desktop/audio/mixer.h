#pragma once
// The mixer: the voices that sound, mixed into the device's buffer on the audio thread. The main
// thread hands it the engine's audio events after each frame and the front end's own cues; every
// call takes a short lock that the audio thread also takes once per buffer.
//
// - The global volume is the master gain, applied from the next buffer on.
// - While the game is frozen (time scale 0) the voices begun while it ran hold their place and
//   the engine note is silent; voices begun while frozen (menu and dialog clicks) play on.
// - A source's Play replaces the source's own clip; its one-shots sound over it; Stop silences
//   both; Pause holds them.
// Samples are stereo float, interleaved; clips are mono and sound in both channels.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_events.h"
#include "frontends/desktop/audio/clip_synth.h"

namespace bv {

class Mixer {
  public:
    using Clock = std::chrono::steady_clock;
    explicit Mixer(int sampleRate);

    // --- main thread ---
    void apply(const AudioEvent& event);
    // A sound of the front end's own (its cues), once, not tied to any source.
    void playCue(const std::string& clip, float volume, bool pausesWithGame);
    void setMasterVolume(float volume);
    void setGamePaused(bool paused);
    // The engine note: off, or on at `pitchHz` and `volume`; the pitch glides there.
    void setEngineNote(bool on, float pitchHz, float volume);
    // How many clip voices sound now (paused ones included).
    int voices() const;

    // --- audio thread ---
    // Fills `frames` stereo frames.
    void mix(float* out, int frames);

    // When the newest voice was handed to the mixer and when it was first mixed into a buffer
    // (the epoch while not yet); for the latency figure.
    Clock::time_point lastVoiceAdded() const;
    Clock::time_point lastVoiceFirstMixed() const;
    int sampleRate() const { return rate_; }

  private:
    struct Voice {
        std::uint64_t source = 0;  // 0: a cue
        bool own = false;          // the source's own clip (Play), not a one-shot
        std::shared_ptr<const Samples> samples;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;  // by its source
        bool pausesWithGame = true;
        bool mixed = false;
    };
    std::shared_ptr<const Samples> clip(const std::string& name, float length);
    static Voice voice(std::uint64_t source, bool own, std::shared_ptr<const Samples> samples,
                       float volume, bool loop, bool pausesWithGame);
    void add(Voice voice);

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<std::string, std::shared_ptr<const Samples>> clips_;
    float master_ = 1;
    bool gamePaused_ = false;
    bool noteOn_ = false;
    float noteTarget_ = 0, notePitch_ = 0, noteVolume_ = 0, noteGain_ = 0;
    double notePhase_ = 0;
    Clock::time_point added_{}, firstMixed_{};
};

}  // namespace bv
