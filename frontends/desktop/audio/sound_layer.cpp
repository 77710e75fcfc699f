#include "frontends/desktop/audio/sound_layer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"

namespace bv {
namespace {

constexpr int kRate = 48000;
// 512 frames: a buffer lasts 10.7 ms, well inside the 25 ms a press may take to be heard.
constexpr int kBufferFrames = 512;

const DesktopLayerRegistration kSound{LayerOrder::Scene - 10, "sound", [](DesktopFrontEnd&) {
                                          return std::make_unique<SoundLayer>();
                                      }};

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

SoundLayer::SoundLayer() {
    const char* stats = std::getenv("BINROVIA_SOUND_STATS");
    stats_ = stats && *stats && *stats != '0';
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(
            fmt::format("sound: no audio device ({}); the game runs silent", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SoundLayer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The mixer makes exactly this format; SDL converts for a device that wants another.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::error(
            fmt::format("sound: no audio device ({}); the game runs silent", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    bufferMs_ = 1000.0 * have.samples / have.freq;
    mixer_ = std::make_unique<Mixer>(kRate);
    // A press sounds from its click, before the work it does (the pickup press syncs the
    // progress store to disk).
    ui::setClickObserver([this](GameObject& button) {
        if (sounds_.clicked(button, *mixer_) && stats_) presses_.push_back({polled_, Clock::now()});
    });
    SDL_PauseAudioDevice(device_, 0);
}

SoundLayer::~SoundLayer() {
    if (device_) {
        ui::setClickObserver({});
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (stats_) printStats();
}

void SoundLayer::callback(void* self, unsigned char* stream, int bytes) {
    auto* layer = static_cast<SoundLayer*>(self);
    const auto now = Clock::now();
    if (layer->lastCallback_ != Clock::time_point{})
        layer->longestGapMs_ = std::max(layer->longestGapMs_, msBetween(layer->lastCallback_, now));
    layer->lastCallback_ = now;
    layer->mixer_->mix(reinterpret_cast<float*>(stream),
                       bytes / static_cast<int>(2 * sizeof(float)));
}

void SoundLayer::beforeFrame(Engine&) {
    polled_ = Clock::now();
}

void SoundLayer::draw(Engine& engine, const DrawTarget&) {
    std::vector<AudioEvent> events = engine.audio().drain();
    if (!mixer_) return;
    // A press of an earlier frame whose cue has been mixed since (before this frame's voices
    // come in and take the mark).
    for (Press& p : presses_) {
        if (!p.waiting) continue;
        const auto mixed = mixer_->lastVoiceFirstMixed();
        if (mixed == Clock::time_point{}) continue;
        p.waiting = false;
        toMixer_.push_back(msBetween(p.polled, p.added));
        toBuffer_.push_back(msBetween(p.polled, mixed));
    }
    mixer_->setMasterVolume(engine.volume());
    mixer_->setGamePaused(engine.timeScale() == 0);
    for (const AudioEvent& e : events) mixer_->apply(e);
    if (sounds_.update(engine, *mixer_) && stats_)
        presses_.push_back({polled_, mixer_->lastVoiceAdded()});
}

void SoundLayer::printStats() const {
    if (!device_) {
        std::printf("sound stats: silent (no audio device)\n");
        return;
    }
    auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    std::printf(
        "sound stats: %zu presses, press to mixer median %.2f ms max %.2f ms, press to first "
        "mixed buffer median %.2f ms max %.2f ms, buffer %.2f ms, longest gap between buffers "
        "%.2f ms\n",
        toMixer_.size(), median(toMixer_), worst(toMixer_), median(toBuffer_), worst(toBuffer_),
        bufferMs_, longestGapMs_);
}

}  // namespace bv
