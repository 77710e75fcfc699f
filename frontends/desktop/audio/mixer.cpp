/*
 * Carries sound from the main thread to the device in two steps: events and cues become commands,
 * and commands become voices that are summed into stereo frames. The main thread finds or makes
 * the clip, packs it into a Command and pushes it; mix() pops what is waiting, in the order sent,
 * into voices_, which belongs to the audio thread. Settings where just the latest value matters
 * cross as relaxed atomics instead. First-mix times come back through a second ring, and the voice
 * count through an atomic.
 */
#include "frontends/desktop/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bv {
namespace {

// Voices sounding at once before the audio thread's list has to grow.
constexpr size_t kVoicesReserved = 256;

}  // namespace

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
    // Room is taken up front so that push_back in run() does not allocate on the audio thread
    // until more than 256 voices sound.
    voices_.reserve(kVoicesReserved);
}

std::shared_ptr<const Samples> Mixer::clip(const std::string& name, float length) {
    // One clip per name and length: a scene that gives "waste" 2.5 s hears 2.5 s. The cache
    // keeps every clip alive, so the audio thread never frees one.
    const std::string key = name + "@" + std::to_string(length);
    auto& slot = clips_[key];
    if (!slot) slot = synthesizeClip(name, length, rate_);
    return slot;
}

void Mixer::send(Command command) {
    // A full ring refuses the command, which is then lost and counted; the main thread does not
    // wait for room.
    if (!commands_.push(std::move(command))) ++dropped_;
}

std::uint64_t Mixer::add(std::uint64_t source, bool own, std::shared_ptr<const Samples> samples,
                         float volume, bool loop, bool pausesWithGame, bool watched) {
    Command c;
    c.kind = Command::Kind::Add;
    Voice& v = c.voice;
    v.serial = nextSerial_++;
    v.source = source;
    v.own = own;
    v.samples = std::move(samples);
    v.volume = volume;
    v.loop = loop;
    v.pausesWithGame = pausesWithGame;
    v.watched = watched;
    // Read before the move below. The number is returned even if the ring refuses the command, and
    // then firstMixes() never reports it.
    const std::uint64_t serial = v.serial;
    send(std::move(c));
    return serial;
}

void Mixer::apply(const AudioEvent& e) {
    using Type = AudioEvent::Type;
    auto ofSource = [&](Command::Kind kind) {
        Command c;
        c.kind = kind;
        c.voice.source = e.source;
        c.loop = e.loop;
        send(std::move(c));
    };
    switch (e.type) {
        case Type::Play:
            add(e.source, true, clip(e.clip, e.length), e.volume, e.loop, e.pausesWithGame, false);
            break;
        case Type::PlayOnce:
            // Not the source's own clip, so a later Play or Loop leaves it alone; the event's loop
            // flag is ignored.
            add(e.source, false, clip(e.clip, e.length), e.volume, false, e.pausesWithGame, false);
            break;
        case Type::Stop: ofSource(Command::Kind::Stop); break;
        case Type::Pause: ofSource(Command::Kind::Pause); break;
        case Type::UnPause: ofSource(Command::Kind::UnPause); break;
        case Type::Loop: ofSource(Command::Kind::Loop); break;
    }
}

std::uint64_t Mixer::playCue(const std::string& name, float volume, bool pausesWithGame,
                             bool watched) {
    return add(0, false, clip(name, 0), volume, false, pausesWithGame, watched);
}

void Mixer::setMasterVolume(float volume) {
    master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::setGamePaused(bool paused) {
    gamePaused_.store(paused, std::memory_order_relaxed);
}

void Mixer::setEngineNote(bool on, float pitchHz, float volume) {
    // Three separate stores, so a buffer may begin with the new pitch and the old volume; the
    // glide and the fade smooth the step.
    noteTarget_.store(pitchHz, std::memory_order_relaxed);
    noteVolume_.store(volume, std::memory_order_relaxed);
    noteOn_.store(on, std::memory_order_relaxed);
}

std::vector<Mixer::FirstMix> Mixer::firstMixes() {
    std::vector<FirstMix> out;
    for (FirstMix m; firstMixes_.pop(m);) out.push_back(m);
    return out;
}

void Mixer::run(Command& c) {
    const std::uint64_t source = c.voice.source;
    auto ofSource = [&](auto&& f) {
        for (Voice& v : voices_)
            if (v.source == source) f(v);
    };
    switch (c.kind) {
        case Command::Kind::Add:
            // Only the source's previous own clip goes, its one-shots stay. This must come before
            // the push, or the new voice would be erased too.
            if (c.voice.own)
                std::erase_if(voices_, [&](const Voice& v) { return v.source == source && v.own; });
            voices_.push_back(std::move(c.voice));
            break;
        case Command::Kind::Stop:
            std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
            break;
        case Command::Kind::Pause: ofSource([](Voice& v) { v.paused = true; }); break;
        case Command::Kind::UnPause: ofSource([](Voice& v) { v.paused = false; }); break;
        case Command::Kind::Loop:
            ofSource([&](Voice& v) {
                if (v.own) v.loop = c.loop;
            });
            break;
    }
}

void Mixer::mix(float* out, int frames) {
    const auto began = Clock::now();
    // The ring is emptied before any mixing, so a Play and a Stop that are both waiting leave
    // nothing to hear.
    for (Command c; commands_.pop(c);) run(c);
    const float master = master_.load(std::memory_order_relaxed);
    const bool gamePaused = gamePaused_.load(std::memory_order_relaxed);

    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        // A skipped voice keeps its position and resumes there. With no frames it must not be
        // marked as mixed below.
        if (frames == 0 || v.paused || (gamePaused && v.pausesWithGame)) continue;
        const Samples& s = *v.samples;
        const float gain = v.volume * master;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            const float x = s[v.position] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
            // Wrapping right at the last sample keeps a looping voice's position below the size,
            // so the cleanup below spares it. With a clip of 3 samples and 5 frames, a loop reads
            // 0, 1, 2, 0, 1 and ends at position 2; a one-shot stops at 3 and is removed.
            if (++v.position == s.size() && v.loop) v.position = 0;
        }
        if (!v.mixed) {
            v.mixed = true;
            if (v.watched) firstMixes_.push({v.serial, began});
        }
    }
    // Done after the first-mix report, so a clip shorter than one buffer is still reported. An
    // empty clip goes here too, even if it loops.
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    voiceCount_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);

    mixEngineNote(out, frames, master, gamePaused);
    // Voices add up without limit: 0.7 and 0.6 make 1.3, which is cut to 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// A saw over a rounded wave of the same pitch, gliding to its pitch in about 80 ms and faded in
// and out in about 10 ms, so that switching it never clicks.
void Mixer::mixEngineNote(float* out, int frames, float master, bool gamePaused) {
    const float pitch = noteTarget_.load(std::memory_order_relaxed);
    const float target = noteOn_.load(std::memory_order_relaxed) && !gamePaused
                             ? noteVolume_.load(std::memory_order_relaxed)
                             : 0.0f;
    // The first pitch is taken as it is, so the note does not glide up from zero.
    if (notePitch_ <= 0) notePitch_ = pitch;
    // The share of the remaining distance covered per sample. At 48000 Hz, 0.08 s is 3840 samples,
    // after which about 63% of the way is done.
    const float glide = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(rate_)));
    const float fade = 1.0f - std::exp(-1.0f / (0.01f * static_cast<float>(rate_)));
    for (int i = 0; i < frames; ++i) {
        noteGain_ += (target - noteGain_) * fade;
        notePitch_ += (pitch - notePitch_) * glide;
        // Too quiet to hear: the phase stands still, but gain and pitch have already moved on, so
        // the note can rise again.
        if (noteGain_ < 1e-4f) continue;
        notePhase_ += notePitch_ / static_cast<double>(rate_);
        // Keeps the phase from 0 up to 1, so it loses no precision however long the note runs.
        notePhase_ -= std::floor(notePhase_);
        const float saw = static_cast<float>(2 * notePhase_ - 1);
        // Half a sine per cycle, zero at both ends, so it stays continuous where the saw jumps. At
        // phase 0.25 the saw is -0.5 and this is 0.71.
        const float sub = static_cast<float>(std::sin(3.14159265358979 * notePhase_));
        const float x = (0.25f * saw + 0.35f * sub) * noteGain_ * master;
        out[2 * i] += x;
        out[2 * i + 1] += x;
    }
}

}  // namespace bv
