#include "frontends/desktop/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bv {

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {}

std::shared_ptr<const Samples> Mixer::clip(const std::string& name, float length) {
    // One clip per name and length: a scene that gives "waste" 2.5 s hears 2.5 s.
    const std::string key = name + "@" + std::to_string(length);
    auto& slot = clips_[key];
    if (!slot) slot = synthesizeClip(name, length, rate_);
    return slot;
}

Mixer::Voice Mixer::voice(std::uint64_t source, bool own, std::shared_ptr<const Samples> samples,
                          float volume, bool loop, bool pausesWithGame) {
    Voice v;
    v.source = source;
    v.own = own;
    v.samples = std::move(samples);
    v.volume = volume;
    v.loop = loop;
    v.pausesWithGame = pausesWithGame;
    return v;
}

void Mixer::add(Voice voice) {
    voices_.push_back(std::move(voice));
    added_ = Clock::now();
    firstMixed_ = {};
}

void Mixer::apply(const AudioEvent& e) {
    using Type = AudioEvent::Type;
    std::lock_guard lock(mutex_);
    auto ofSource = [&](auto&& f) {
        for (Voice& v : voices_)
            if (v.source == e.source) f(v);
    };
    switch (e.type) {
        case Type::Play:
            std::erase_if(voices_, [&](const Voice& v) { return v.source == e.source && v.own; });
            add(voice(e.source, true, clip(e.clip, e.length), e.volume, e.loop, e.pausesWithGame));
            break;
        case Type::PlayOnce:
            add(voice(e.source, false, clip(e.clip, e.length), e.volume, false, e.pausesWithGame));
            break;
        case Type::Stop:
            std::erase_if(voices_, [&](const Voice& v) { return v.source == e.source; });
            break;
        case Type::Pause:
            ofSource([](Voice& v) { v.paused = true; });
            break;
        case Type::UnPause:
            ofSource([](Voice& v) { v.paused = false; });
            break;
        case Type::Loop:
            ofSource([&](Voice& v) {
                if (v.own) v.loop = e.loop;
            });
            break;
    }
}

void Mixer::playCue(const std::string& name, float volume, bool pausesWithGame) {
    std::lock_guard lock(mutex_);
    add(voice(0, false, clip(name, 0), volume, false, pausesWithGame));
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setGamePaused(bool paused) {
    std::lock_guard lock(mutex_);
    gamePaused_ = paused;
}

void Mixer::setEngineNote(bool on, float pitchHz, float volume) {
    std::lock_guard lock(mutex_);
    noteOn_ = on;
    noteTarget_ = pitchHz;
    if (notePitch_ <= 0) notePitch_ = pitchHz;
    noteVolume_ = volume;
}

int Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

Mixer::Clock::time_point Mixer::lastVoiceAdded() const {
    std::lock_guard lock(mutex_);
    return added_;
}

Mixer::Clock::time_point Mixer::lastVoiceFirstMixed() const {
    std::lock_guard lock(mutex_);
    return firstMixed_;
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    const float master = master_;
    bool mixedNew = false;
    for (Voice& v : voices_) {
        if (v.paused || (gamePaused_ && v.pausesWithGame)) continue;
        const Samples& s = *v.samples;
        const float gain = v.volume * master;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            const float x = s[v.position] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
            if (++v.position == s.size() && v.loop) v.position = 0;
        }
        if (!v.mixed) v.mixed = mixedNew = true;
    }
    if (mixedNew && firstMixed_ == Clock::time_point{}) firstMixed_ = Clock::now();
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });

    // The engine note: a saw over a rounded wave of the same pitch, gliding to its pitch in about
    // 80 ms and faded in and out in about 10 ms, so that switching it never clicks.
    const float target = noteOn_ && !gamePaused_ ? noteVolume_ : 0.0f;
    const float glide = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(rate_)));
    const float fade = 1.0f - std::exp(-1.0f / (0.01f * static_cast<float>(rate_)));
    for (int i = 0; i < frames; ++i) {
        noteGain_ += (target - noteGain_) * fade;
        notePitch_ += (noteTarget_ - notePitch_) * glide;
        if (noteGain_ < 1e-4f) continue;
        notePhase_ += notePitch_ / static_cast<double>(rate_);
        notePhase_ -= std::floor(notePhase_);
        const float saw = static_cast<float>(2 * notePhase_ - 1);
        const float sub = static_cast<float>(std::sin(3.14159265358979 * notePhase_));
        const float x = (0.25f * saw + 0.35f * sub) * noteGain_ * master;
        out[2 * i] += x;
        out[2 * i + 1] += x;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace bv
