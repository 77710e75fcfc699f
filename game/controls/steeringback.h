#pragma once
// steeringback: the two copies of the on-screen steering-wheel image. While an image's turning
// animation is stopped it turns back towards the rest rotation and hands over to the other copy,
// so that with both stopped the left copy is the one shown from the second frame on. It only
// reads whether the animation players are enabled, never switches them.
#include "engine/core/binding.h"
#include "engine/core/cached_component.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class Animation;

class steeringback : public Component {
public:
    static constexpr const char* kClassName = "steeringback";
    static void bind(Binding<steeringback>& b);

    // temp = the world rotation of RightSt.
    void start() override;
    // The return and swap of both images.
    void update() override;

    Ref<GameObject> LeftSt, RightSt;

private:
    // True when `image` is active in the scene and its animation player is disabled; reports a
    // missing player once.
    bool resting(const Ref<GameObject>& image, CachedComponent<Animation>& players,
                 const char* field) const;
    void turnBack(GameObject& image, float factor) const;

    Quat temp{1, 0, 0, 0};
    bool first = false;
    // The images' animation players, looked at every frame.
    mutable CachedComponent<Animation> leftPlayer_, rightPlayer_;
};

}  // namespace bv
