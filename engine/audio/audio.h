#pragma once
// Audio sources as state: what was played, when and how loud. The desktop front end sounds them;
// the global volume lives in the engine.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

struct AudioClip;

class AudioSource : public Component {
public:
    static constexpr const char* kClassName = "AudioSource";
    static void bind(Binding<AudioSource>& b);

    struct Play {
        AudioClip* clip;
        float volume;
        double time;
    };
    // Plays the source's own clip.
    void play();
    // Plays `clip` once at `volume` over whatever plays.
    void playOneShot(AudioClip* clip, float volume = 1);
    const std::vector<Play>& plays() const { return plays_; }

    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

private:
    void record(AudioClip* c, float v);
    std::vector<Play> plays_;
};

}  // namespace bv
