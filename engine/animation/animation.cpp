#include "engine/animation/animation.h"

#include <algorithm>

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
    if (!clip) return false;
    current_ = clip;
    time_ = 0;
    playing_ = clip->name;
    return true;
}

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
        if (c.loop && c.length > 0) {
            while (time_ >= c.length) time_ -= c.length;
        } else {
            apply(c, c.length);
            stop();
            return;
        }
    }
    apply(c, time_);
}

namespace {
Vec3 sample(const std::vector<AnimationClip::Key>& keys, float t, bool step) {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            if (step) return a.value;
            float f = (t - a.time) / std::max(b.time - a.time, 1e-6f);
            return a.value + (b.value - a.value) * f;
        }
    }
    return keys.back().value;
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
    return {path.empty() ? &self : self.find(path), p};
}

// Asked every frame of a playing clip: the check stays small enough to be worked into apply, the
// search is apart.
const std::vector<Animation::Target>& Animation::trackTargets(const AnimationClip& c) {
    const Scene* scene = gameObject()->scene();
    if (!scene || targetsOf_ != &c || targetsAt_ != scene->structure() ||
        targets_.size() != c.tracks.size())
        findTrackTargets(c);
    return targets_;
}

void Animation::findTrackTargets(const AnimationClip& c) {
    GameObject& self = *gameObject();
    const Scene* scene = self.scene();
    targets_.clear();
    for (const auto& track : c.tracks) targets_.push_back(targetOf(self, track.path, track.property));
    targetsOf_ = scene ? &c : nullptr;
    targetsAt_ = scene ? scene->structure() : 0;
}

void Animation::apply(const AnimationClip& c, float t) {
    GameObject& self = *gameObject();
    const std::vector<Target>& targets = trackTargets(c);
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        const auto& track = c.tracks[i];
        // A track that switched an object on may have had objects made: look again then.
        const bool stale = !self.scene() || self.scene()->structure() != targetsAt_;
        const Target target = stale ? targetOf(self, track.path, track.property) : targets[i];
        if (!target.object) continue;
        switch (target.property) {
            case Property::Position:
                target.object->setLocalPosition(sample(track.keys, t, false));
                break;
            case Property::Rotation:
                target.object->setLocalRotation(eulerDegrees(sample(track.keys, t, false)));
                break;
            case Property::Scale:
                target.object->setLocalScale(sample(track.keys, t, false));
                break;
            case Property::Active:
                target.object->setActive(sample(track.keys, t, true).x != 0);
                break;
            case Property::None:
                break;
        }
    }
}

}  // namespace bv
