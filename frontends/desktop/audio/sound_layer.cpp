/*
 * Opens the audio device and connects the game to the mixer from two threads. SDL's audio thread
 * enters through callback(), which mixes a buffer and times itself; the main thread enters through
 * clicked() during a frame and afterFrame() after it. Without a device mixer_ stays null and
 * device_ 0, and the other methods go by these. When figures are wanted, a pickup press waits in
 * waiting_ until the mixer reports the buffer that first held its voice.
 */
#include "frontends/desktop/audio/sound_layer.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "frontends/desktop/desktop_front_end.h"

namespace bv {
namespace {

constexpr int kRate = 48000;
// 256 frames: a buffer lasts 5.3 ms, so a cue waits at most that long for the callback that
// mixes it; the callback is cheap enough to keep up at that rate. A machine too busy to wake the
// audio thread that often can ask for more with BINROVIA_AUDIO_BUFFER.
constexpr int kBufferFrames = 256;

int bufferFrames() {
    const char* asked = std::getenv("BINROVIA_AUDIO_BUFFER");
    if (!asked || !*asked) return kBufferFrames;
    int frames = 0;
    const char* end = asked + std::strlen(asked);
    const auto [at, error] = std::from_chars(asked, end, frames);
    // The whole text must be a number, so "512x" is refused. A power of two shares no bit with the
    // number below it: 512 & 511 is 0, while 500 & 499 is 496.
    if (error == std::errc{} && at == end && frames >= 64 && frames <= 8192 &&
        (frames & (frames - 1)) == 0)
        return frames;
    Log::error(fmt::format("sound: BINROVIA_AUDIO_BUFFER={:.20} is not a power of two from 64 to "
                           "8192 frames; using {}",
                           asked, kBufferFrames));
    return kBufferFrames;
}

const DesktopLayerRegistration kSound{LayerOrder::Scene - 10, "sound", [](DesktopFrontEnd& fe) {
                                          return std::make_unique<SoundLayer>(fe);
                                      }};

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Takes a copy because it sorts. For an even count it gives the upper of the two middle values: 1,
// 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

bool soundStatsWanted() {
    const char* stats = std::getenv("BINROVIA_SOUND_STATS");
    // Unset, empty or starting with 0 means no.
    return stats && *stats && *stats != '0';
}

SoundLayer::SoundLayer(const DesktopFrontEnd& frontEnd)
    : frontEnd_(frontEnd), stats_(soundStatsWanted()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(
            fmt::format("sound: no audio device ({}); the game runs silent", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames());
    want.callback = &SoundLayer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The mixer makes exactly this format; SDL converts for a device that wants another.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::error(
            fmt::format("sound: no audio device ({}); the game runs silent", SDL_GetError()));
        // Undone here because the destructor quits the subsystem only when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    bufferFrames_ = have.samples;
    // 256 frames at 48000 Hz last 5.33 ms.
    bufferMs_ = 1000.0 * have.samples / have.freq;
    mixer_ = std::make_unique<Mixer>(kRate);
    underruns_ = std::make_unique<UnderrunWatch>(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(have.samples) / have.freq)));
    // A press sounds from its click, before the work it does (the pickup press syncs the
    // progress store to disk).
    ui::setClickObserver([this](GameObject& button) { clicked(button); });
    // SDL opens a device paused. The callback uses mixer_ and underruns_ unchecked, so it may
    // start only now that both exist.
    SDL_PauseAudioDevice(device_, 0);
}

SoundLayer::~SoundLayer() {
    if (device_) {
        // The observer holds this pointer, so it goes first. Closing the device then ends the
        // callbacks before the mixer they use is destroyed, and leaves the figures printed below
        // final.
        ui::setClickObserver({});
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (stats_) printStats();
}

void SoundLayer::callback(void* self, unsigned char* stream, int bytes) {
    auto* layer = static_cast<SoundLayer*>(self);
    const auto began = Clock::now();
    // SDL counts in bytes, the mixer in stereo frames of 8 bytes: 2048 bytes are 256 frames.
    layer->mixer_->mix(reinterpret_cast<float*>(stream),
                       bytes / static_cast<int>(2 * sizeof(float)));
    layer->underruns_->callback(began, Clock::now());
}

void SoundLayer::clicked(GameObject& button) {
    // The cue is handed over before any of the timing work, with or without figures.
    const bool pickup = sounds_.clicked(button, *mixer_, stats_);
    const std::optional<unsigned> polled = frontEnd_.pressPolled();
    // Only a press that came as an input event this frame has a time stamp to count from (the
    // autopilot's and a script's clicks have none).
    if (!pickup || !stats_ || !polled) return;
    const auto now = Clock::now();
    // SDL stamps events in its own milliseconds, so the age is taken there and subtracted from the
    // steady clock. The 32-bit difference survives a wrap of the counter: from 4294967290 to 10 is
    // 16 ms.
    const auto age = std::chrono::milliseconds(static_cast<Uint32>(SDL_GetTicks() - *polled));
    waiting_.push_back({sounds_.lastCue(), now - age, frontEnd_.polledAt(), now});
}

// Matches reported voices to waiting presses by number. A report without a press is passed over,
// and a press whose voice is never reported stays waiting and out of the figures.
void SoundLayer::timePresses() {
    for (const Mixer::FirstMix& m : mixer_->firstMixes())
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
            if (it->voice == m.voice) {
                toPoll_.push_back(msBetween(it->pressed, it->polled));
                toMixer_.push_back(msBetween(it->pressed, it->clicked));
                toBuffer_.push_back(msBetween(it->pressed, m.at));
                waiting_.erase(it);
                // The erase made the iterator invalid, so the search must end here.
                break;
            }
}

void SoundLayer::afterFrame(Engine& engine) {
    // Taken before the mixer check, so the engine's events are drained in a silent game too.
    std::vector<AudioEvent> events = engine.audio().drain();
    if (!mixer_) return;
    mixer_->setMasterVolume(engine.volume());
    mixer_->setGamePaused(engine.timeScale() == 0);
    for (const AudioEvent& e : events) mixer_->apply(e);
    sounds_.update(engine, *mixer_);
    // Needed every frame: the mixer's ring of first mixes holds 256 and drops further ones when
    // full.
    if (stats_) timePresses();
}

void SoundLayer::printStats() const {
    // The destructor closes the device but leaves its number set, so this still tells whether
    // there was one.
    if (!device_) {
        std::printf("sound stats: silent (no audio device)\n");
        return;
    }
    std::printf(
        "sound stats: %zu presses, press to poll median %.1f ms max %.1f ms, press to mixer "
        "median %.1f ms max %.1f ms, press to first mixing callback median %.1f ms max %.1f ms, "
        "buffer %d frames (%.2f ms), %d callbacks, %d underruns, longest gap between callbacks "
        "%.2f ms, longest mix %.3f ms, %d commands dropped\n",
        toMixer_.size(), median(toPoll_), worst(toPoll_), median(toMixer_), worst(toMixer_),
        median(toBuffer_), worst(toBuffer_),
        bufferFrames_, bufferMs_, underruns_->callbacks(), underruns_->underruns(),
        underruns_->longestGapMs(), underruns_->longestMixMs(), mixer_->dropped());
}

}  // namespace bv
