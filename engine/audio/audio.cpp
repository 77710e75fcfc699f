#include "engine/audio/audio.h"

#include "engine/core/engine.h"
#include "engine/scene/assets.h"

namespace bv {

void AudioSource::bind(Binding<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::record(AudioClip* c, float v) {
    plays_.push_back(Play{c, v, Engine::current() ? Engine::current()->time().time : 0});
}

void AudioSource::play() { record(clip, volume); }

void AudioSource::playOneShot(AudioClip* c, float v) { record(c, v); }

}  // namespace bv
