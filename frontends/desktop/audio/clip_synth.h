#pragma once
// The game's sounds, made in code when the mixer starts: the project ships no sound files. Each
// clip is mono float samples in -1..1 at the mixer's rate. The game's own clips are known by the
// names its scenes give them ("click", "brake", "waste"); the front end's cues add the pickup and
// dump machinery, the countdown's ticks, the win and the fail.
#include <memory>
#include <string_view>
#include <vector>

namespace bv {

using Samples = std::vector<float>;

// The clip called `name`, `length` seconds long where the clip has no length of its own (0:
// its natural length); an unknown name gets a short neutral blip, so a clip a scene adds later is
// heard at all.
std::shared_ptr<const Samples> synthesizeClip(std::string_view name, float length, int sampleRate);

// The truck's engine note, its pitch in Hz for a speed (km/h, either way) and a load (bins on
// board); rising with both.
float engineNotePitch(float speedKmh, int load);

}  // namespace bv
