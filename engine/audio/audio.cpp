/*
 * Turns calls on a source into events queued on the current engine. The two playing calls go
 * through record() first, which counts them, then event() fills in type, clip and volume, and
 * emit() adds the source number and the pause rule before pushing. Stop, pause, resume and loop
 * changes send an event without being counted.
 */
#include "engine/audio/audio.h"

#include <atomic>
#include <utility>

#include "engine/audio/audio_events.h"
#include "engine/core/engine.h"
#include "engine/scene/assets.h"

namespace bv {
namespace {
// Counting starts at 1, so no source gets 0, the default of AudioEvent::source.
std::atomic<std::uint64_t> gNextSource{1};
}

void AudioSource::bind(Binding<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
}

AudioSource::AudioSource() : id_(gNextSource++) {}

void AudioSource::emit(AudioEvent event) {
    Engine* engine = Engine::current();
    if (!engine) return;  // a bare source outside any engine has nobody to hear it
    event.source = id_;
    event.pausesWithGame = engine->timeScale() > 0;
    engine->audio().push(std::move(event));
}

void AudioSource::record(AudioClip* c, float v) {
    ++playCount_;
    // With no engine the time is recorded as 0.
    last_ = Play{c, v, Engine::current() ? Engine::current()->time().time : 0};
}

namespace {
AudioEvent event(AudioEvent::Type type, const AudioClip* clip = nullptr, float volume = 1) {
    AudioEvent e;
    e.type = type;
    if (clip) {
        e.clip = clip->name;
        e.length = clip->length;
    }
    e.volume = volume;
    return e;
}
}  // namespace

void AudioSource::play() {
    record(clip, volume);
    if (!clip) return;  // nothing to sound; counted all the same, as the call was made
    AudioEvent e = event(AudioEvent::Type::Play, clip, volume);
    e.loop = loop;
    emit(std::move(e));
}

void AudioSource::playOneShot(AudioClip* c, float v) {
    record(c, v);
    // As in play(), a null clip is counted but sends nothing.
    if (c) emit(event(AudioEvent::Type::PlayOnce, c, v));
}

void AudioSource::stop() {
    emit(event(AudioEvent::Type::Stop));
}
void AudioSource::pause() {
    emit(event(AudioEvent::Type::Pause));
}
void AudioSource::unPause() {
    emit(event(AudioEvent::Type::UnPause));
}

void AudioSource::setLoop(bool on) {
    // Kept in the field too, so that a later play() carries the setting; the event alone reaches
    // only what is sounding now.
    loop = on;
    AudioEvent e = event(AudioEvent::Type::Loop);
    e.loop = on;
    emit(std::move(e));
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace bv
