#pragma once
// Audio sources. Each call becomes an audio event of the engine (audio_events.h) that a front end
// sounds; the source keeps only how many times it played and its last play, for the console and
// tests. A source that stops running (disabled, its object switched off, its scene gone) falls
// silent; one set to play on awake plays its clip each time it starts running.
#include <cstdint>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

struct AudioClip;
struct AudioEvent;

class AudioSource : public Component {
  public:
    static constexpr const char* kClassName = "AudioSource";
    static void bind(Binding<AudioSource>& b);

    AudioSource();

    struct Play {
        AudioClip* clip = nullptr;
        float volume = 0;
        double time = 0;  // game clock
    };
    // Plays the source's own clip at the source's volume, replacing what it played.
    void play();
    // Plays `clip` once at `volume` over whatever plays.
    void playOneShot(AudioClip* clip, float volume = 1);
    // Silences everything the source plays.
    void stop();
    void pause();
    void unPause();
    // The source's own clip loops from now on (or plays out).
    void setLoop(bool on);

    // Plays and one-shots so far, and the last of them.
    long long playCount() const { return playCount_; }
    const Play& lastPlay() const { return last_; }
    // The number that names this source in audio events.
    std::uint64_t id() const { return id_; }

    void onEnable() override;
    void onDisable() override;

    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

  private:
    void record(AudioClip* c, float v);
    void emit(AudioEvent event);

    std::uint64_t id_;
    long long playCount_ = 0;
    Play last_;
};

}  // namespace bv
