/*
 * Builds sound clips from sine waves, exponential decays and noise. synthesizeClip() chooses a
 * recipe by name, and each recipe passes render() a formula over time, which it samples, fades at
 * the ends and clamps. Some recipes keep a noise source or a running phase outside their formula,
 * so they depend on render() calling it exactly once per sample, in order.
 */
#include "frontends/desktop/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace bv {
namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source, so the clips are the same on every run.
class Noise {
  public:
    float next() {
        // The unsigned state wraps modulo 2^32. Its top 24 bits fit a float exactly, and dividing
        // by 2^23 and subtracting 1 gives values from -1 up to just below 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_ = 12345u;
};

// `seconds` of samples from `f(t, i)`, with 5 ms fades at both ends so nothing clicks.
Samples render(float seconds, int rate, const std::function<float(float)>& f) {
    // At least one sample is made even for a tiny length; half a second at 48000 Hz gives 24000.
    const size_t n = static_cast<size_t>(std::max(1.0f, seconds * static_cast<float>(rate)));
    Samples out(n);
    const float fade = 0.005f * static_cast<float>(rate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The smaller of the two ramps wins, so the first and last samples are zero. At 48000 Hz a
        // fade spans 240 samples, and sample 120 is at half strength.
        const float edge =
            std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(n - 1 - i) / fade});
        out[i] = std::clamp(f(t) * edge, -1.0f, 1.0f);
    }
    return out;
}

float tone(float hz, float t) {
    return std::sin(kTau * hz * t);
}
float decay(float t, float rate) {
    return std::exp(-t * rate);
}

Samples click(int rate) {
    return render(0.06f, rate, [](float t) { return 0.6f * tone(1800, t) * decay(t, 90); });
}

Samples brake(float length, int rate) {
    // A squeal over a hiss of air, fading out.
    Noise noise;
    return render(length, rate, [&, length](float t) {
        const float fade = 1 - t / length;
        return fade * (0.25f * tone(2300 + 40 * tone(7, t), t) + 0.2f * noise.next());
    });
}

Samples waste(float length, int rate) {
    // The bin thrown in: a thump, then rubbish sliding down.
    Noise noise;
    return render(length, rate, [&](float t) {
        // The thump dies much faster than the rattle: after half a second about 2% of its level is
        // left, against 29%.
        const float thump = 0.8f * tone(70, t) * decay(t, 8);
        const float rattle = 0.3f * noise.next() * decay(t, 2.5f) * (0.6f + 0.4f * tone(11, t));
        return thump + rattle;
    });
}

Samples machinery(float length, float baseHz, int rate) {
    // A hydraulic whine rising and settling, over a low motor.
    Noise noise;
    // Summed sample by sample because the pitch moves; multiplying a changing pitch by the total
    // time would also shift the phase already passed.
    float phase = 0;
    return render(length, rate, [&, length, baseHz](float t) {
        // Half a sine over the clip: a base of 180 Hz climbs to 270 Hz in the middle and returns.
        const float hz = baseHz * (1 + 0.5f * std::sin(3.14159f * t / length));
        phase += kTau * hz / static_cast<float>(rate);
        return 0.3f * std::sin(phase) + 0.15f * std::sin(phase * 0.5f) + 0.06f * noise.next();
    });
}

Samples tick(float hz, int rate) {
    return render(0.12f, rate, [hz](float t) { return 0.5f * tone(hz, t) * decay(t, 30); });
}

Samples arpeggio(const std::vector<float>& notes, float step, int rate) {
    // Leaves 0.4 s after the last step for the final note to ring: four notes at 0.12 s make 0.88
    // s.
    const float length = step * static_cast<float>(notes.size()) + 0.4f;
    return render(length, rate, [&notes, step](float t) {
        float s = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            const float at = t - step * static_cast<float>(k);
            // Notes that have started keep sounding under later ones, so their levels add up and
            // render() clamps the sum.
            if (at >= 0) s += 0.3f * tone(notes[k], at) * decay(at, 3);
        }
        return s;
    });
}

Samples blip(int rate) {
    return render(0.1f, rate, [](float t) { return 0.3f * tone(660, t) * decay(t, 25); });
}

}  // namespace

std::shared_ptr<const Samples> synthesizeClip(std::string_view name, float length, int rate) {
    auto out = [](Samples s) { return std::make_shared<const Samples>(std::move(s)); };
    // A zero or negative length selects the natural one. Clicks, ticks, jingles and the blip
    // ignore the requested length.
    auto len = [length](float natural) { return length > 0 ? length : natural; };
    if (name == "click") return out(click(rate));
    if (name == "brake") return out(brake(len(0.8f), rate));
    if (name == "waste" || name == "bin") return out(waste(len(2.5f), rate));
    if (name == "pickup") return out(machinery(len(2.0f), 180, rate));
    if (name == "dump") return out(machinery(len(3.0f), 120, rate));
    if (name == "countdown") return out(tick(880, rate));
    if (name == "countdown_last") return out(tick(1320, rate));
    if (name == "win") return out(arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.12f, rate));
    if (name == "fail") return out(arpeggio({392.0f, 349.23f, 311.13f, 261.63f}, 0.2f, rate));
    return out(blip(rate));
}

float engineNotePitch(float speedKmh, int load) {
    // At 50 km/h with 3 bins this is 45 + 80 + 9 = 134 Hz. Speed counts up to 80 and load up to
    // 10, so the pitch peaks at 203 Hz.
    return 45.0f + 1.6f * std::min(std::abs(speedKmh), 80.0f) +
           3.0f * static_cast<float>(std::clamp(load, 0, 10));
}

}  // namespace bv
