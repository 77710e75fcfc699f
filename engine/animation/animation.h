#pragma once
// Clip players and state-machine animators. A clip player plays a named clip of its list,
// advancing in the animation phase by scaled time and writing its tracks; it runs only while
// enabled. An animator is a state machine whose content is the scene's; the game only switches
// it on and off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

struct AnimationClip;

class Animation : public Component {
public:
    static constexpr const char* kClassName = "Animation";
    static void bind(Binding<Animation>& b);

    void start() override;
    void animate(float scaledDelta) override;

    // Plays the clip of this name from its start; false when the list has none of that name.
    bool play(std::string_view clipName);
    // Plays the default clip.
    bool play();
    void stop();
    bool isPlaying() const { return current_ != nullptr; }
    const AnimationClip* currentClip() const { return current_; }
    float clipTime() const { return time_; }

    std::vector<AnimationClip*> clips;
    AnimationClip* clip = nullptr;  // the default clip
    bool playAutomatically = false;

private:
    void apply(const AnimationClip& c, float t);
    enum class Property : std::uint8_t { Position, Rotation, Scale, Active, None };
    struct Target {
        GameObject* object;
        Property property;
    };
    // What the current clip's tracks write, found by path once while the scene's objects and
    // the clip's tracks stay the same.
    void findTrackTargets(const AnimationClip& c);
    static Target targetOf(GameObject& self, const std::string& path, const std::string& property);
    AnimationClip* current_ = nullptr;
    std::vector<Target> targets_;
    const AnimationClip* targetsOf_ = nullptr;
    std::uint64_t targetsAt_ = 0;
    const void* tracksFrom_ = nullptr;  // the clip's tracks the targets were found for
    const void* tracksTo_ = nullptr;
    float time_ = 0;
    std::string playing_;  // name, for the console
};

class Animator : public Component {
public:
    static constexpr const char* kClassName = "Animator";
    static void bind(Binding<Animator>& b);
    std::string controller;
    float speed = 1;
};

}  // namespace bv
