/*
 * Plays keyframe clips on a game object and the objects below it. A play call picks the clip and
 * rewinds its time; animate then advances that time and hands it to apply, which samples each
 * track and writes the value to the object the track's path names. Those objects are looked up
 * once and kept, parallel to the clip's tracks, until the clip, its tracks or the scene's
 * structure change. Animator only binds its fields here.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"

namespace bv {

void Animation::bind(Binding<Animation>& b) {
    b.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("playing", &Animation::playing_, Access::Private)
        .field("time", &Animation::time_, Access::Private);
}

void Animator::bind(Binding<Animator>& b) {
    b.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

void Animation::start() {
    if (playAutomatically) play();
}

bool Animation::play() {
    // With no default clip, whatever is playing carries on untouched.
    if (!clip) return false;
    current_ = clip;
    time_ = 0;
    playing_ = clip->name;
    return true;
}

// The list is searched before the default clip; a match restarts from 0 even if it is already
// playing, and an unknown name leaves playback as it was.
bool Animation::play(std::string_view clipName) {
    for (AnimationClip* c : clips)
        if (c && c->name == clipName) {
            current_ = c;
            time_ = 0;
            playing_ = c->name;
            return true;
        }
    if (clip && clip->name == clipName) return play();
    return false;
}

void Animation::stop() {
    current_ = nullptr;
    playing_.clear();
}

void Animation::animate(float dt) {
    if (!current_) return;
    time_ += dt;
    const AnimationClip& c = *current_;
    if (time_ >= c.length) {
        // The length test keeps a zero-length looping clip out of the subtraction below, which
        // would never end. With length 0.6, a time of 0.65 wraps to 0.05, so the overshoot is
        // kept.
        if (c.loop && c.length > 0) {
            while (time_ >= c.length) time_ -= c.length;
        } else {
            // A step rarely lands on the end exactly, so the final pose is written before
            // stopping.
            apply(c, c.length);
            stop();
            return;
        }
    }
    apply(c, time_);
}

namespace {
// Inlined at its one call: a frame of a walker's clip is mostly this search over three keys.
inline Vec3 sample(const std::vector<AnimationClip::Key>& keys, float t, bool step) {
    const size_t n = keys.size();
    if (n == 0) return {0, 0, 0};
    const AnimationClip::Key* k = keys.data();
    // Keys must be in ascending time. Before the first key and after the last, the end values
    // hold.
    if (t <= k[0].time) return k[0].value;
    for (size_t i = 1; i < n; ++i) {
        if (t < k[i].time) {
            const auto& a = k[i - 1];
            const auto& b = k[i];
            if (step) return a.value;
            // Keys of 0 at 0 s and 10 at 1 s give 2.5 at 0.25 s. The floor bounds the divisor when
            // two keys nearly coincide.
            float f = (t - a.time) / std::max(b.time - a.time, 1e-6f);
            return a.value + (b.value - a.value) * f;
        }
    }
    return k[n - 1].value;
}
}  // namespace

Animation::Target Animation::targetOf(GameObject& self, const std::string& path,
                                      const std::string& property) {
    Property p = Property::None;
    if (property == "position")
        p = Property::Position;
    else if (property == "rotation")
        p = Property::Rotation;
    else if (property == "scale")
        p = Property::Scale;
    else if (property == "active")
        p = Property::Active;
    // An empty path means the animated object itself.
    return {path.empty() ? &self : self.find(path), p};
}

void Animation::findTrackTargets(const AnimationClip& c) {
    GameObject& self = *gameObject();
    const Scene* scene = self.scene();
    targets_.clear();
    // Tracks that resolve to nothing still get an entry, so targets and tracks stay in step by
    // index.
    for (const auto& track : c.tracks) targets_.push_back(targetOf(self, track.path, track.property));
    // Without a scene there is no structure number to compare, so null forces a new lookup next
    // time.
    targetsOf_ = scene ? &c : nullptr;
    targetsAt_ = scene ? scene->structure() : 0;
    tracksFrom_ = c.tracks.data();
    tracksTo_ = std::to_address(c.tracks.end());
}

void Animation::apply(const AnimationClip& c, float t) {
    GameObject& self = *gameObject();
    const Scene* scene = self.scene();
    const AnimationClip::Track* track = c.tracks.data();
    const AnimationClip::Track* const end = std::to_address(c.tracks.end());
    // What the tracks write is found by path once while the scene's objects and the clip's tracks
    // stay the same; the test is in line with the frame's writes.
    if (!scene || targetsOf_ != &c || targetsAt_ != scene->structure() || tracksFrom_ != track ||
        tracksTo_ != end)
        findTrackTargets(c);
    const Target* bound = targets_.data();
    for (; track != end; ++track, ++bound) {
        // A track that switched an object on may have had objects made: look again then.
        const bool stale = !scene || scene->structure() != targetsAt_;
        // targetsAt_ is left old here, so the next apply rebuilds the whole list.
        const Target target = stale ? targetOf(self, track->path, track->property) : *bound;
        if (!target.object || target.property == Property::None) continue;
        // One sampling site, so the search is worked in line.
        const Vec3 v = sample(track->keys, t, target.property == Property::Active);
        switch (target.property) {
            case Property::Position:
                target.object->setLocalPosition(v);
                break;
            case Property::Rotation:
                // Angles are blended per axis before conversion: halfway from 350 to 10 is 180,
                // not 0.
                target.object->setLocalRotation(eulerDegrees(v));
                break;
            case Property::Scale:
                target.object->setLocalScale(v);
                break;
            case Property::Active:
                // Stepped sampling matters here: blending from 0 to 1 would switch the object on
                // just after the first key.
                target.object->setActive(v.x != 0);
                break;
            case Property::None:
                break;
        }
    }
}

}  // namespace bv
