#pragma once
// The mixer: the voices that sound, mixed into the device's buffer on the audio thread. The main
// thread hands it the engine's audio events and the front end's own cues as commands through a
// lock-free ring, and the volume, the freeze and the engine note as plain values; the audio
// thread reads them all at the start of every buffer and mixes from its own state, so neither
// thread ever waits for the other and the mixing never depends on how long the game's frames
// take. Clips are made on the main thread, before their voice is handed over.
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
#include <string>
#include <vector>

#include "engine/audio/audio_events.h"
#include "frontends/desktop/audio/clip_synth.h"
#include "frontends/desktop/audio/spsc_queue.h"

namespace bv {

class Mixer {
  public:
    using Clock = std::chrono::steady_clock;
    explicit Mixer(int sampleRate);

    // --- main thread ---
    void apply(const AudioEvent& event);
    // A sound of the front end's own (its cues), once, not tied to any source. Returns the voice's
    // number; a `watched` voice's first buffer is reported by firstMixes().
    std::uint64_t playCue(const std::string& clip, float volume, bool pausesWithGame,
                          bool watched = false);
    void setMasterVolume(float volume);
    void setGamePaused(bool paused);
    // The engine note: off, or on at `pitchHz` and `volume`; the pitch glides there.
    void setEngineNote(bool on, float pitchHz, float volume);
    // How many clip voices sounded in the last buffer mixed (paused ones included); commands
    // handed over since are counted from the next one.
    int voices() const { return voiceCount_.load(std::memory_order_relaxed); }
    // Commands lost because the audio thread had not read the ring for a thousand of them.
    int dropped() const { return dropped_; }

    // The watched voices first mixed since the last call: the voice and when the buffer that
    // first mixed it began.
    struct FirstMix {
        std::uint64_t voice = 0;
        Clock::time_point at{};
    };
    std::vector<FirstMix> firstMixes();

    // --- audio thread ---
    // Reads the commands handed over, then fills `frames` stereo frames (none: only the reading).
    void mix(float* out, int frames);
    int sampleRate() const { return rate_; }

  private:
    struct Voice {
        std::uint64_t serial = 0;
        std::uint64_t source = 0;  // 0: a cue
        bool own = false;          // the source's own clip (Play), not a one-shot
        std::shared_ptr<const Samples> samples;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;  // by its source
        bool pausesWithGame = true;
        bool watched = false;
        bool mixed = false;
    };
    struct Command {
        enum class Kind { Add, Stop, Pause, UnPause, Loop } kind = Kind::Add;
        Voice voice;  // Add; its source for the others
        bool loop = false;
    };
    std::shared_ptr<const Samples> clip(const std::string& name, float length);
    std::uint64_t add(std::uint64_t source, bool own, std::shared_ptr<const Samples> samples,
                      float volume, bool loop, bool pausesWithGame, bool watched);
    void send(Command command);
    void run(Command& command);
    void mixEngineNote(float* out, int frames, float master, bool gamePaused);

    const int rate_;
    // Main thread.
    std::map<std::string, std::shared_ptr<const Samples>> clips_;
    std::uint64_t nextSerial_ = 1;
    int dropped_ = 0;
    // Main thread to audio thread.
    SpscQueue<Command, 1024> commands_;
    std::atomic<float> master_{1};
    std::atomic<bool> gamePaused_{false};
    std::atomic<bool> noteOn_{false};
    std::atomic<float> noteTarget_{0}, noteVolume_{0};
    // Audio thread to main thread.
    SpscQueue<FirstMix, 256> firstMixes_;
    std::atomic<int> voiceCount_{0};
    // Audio thread.
    std::vector<Voice> voices_;
    float notePitch_ = 0, noteGain_ = 0;
    double notePhase_ = 0;
};

}  // namespace bv
