#pragma once
// SmoothFollow: a camera that follows its target from behind and above, turning with it, as a
// driving camera does; it starts in place and then eases toward where it should be.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace bv {

class GameObject;

class SmoothFollow : public Component {
public:
    static constexpr const char* kClassName = "SmoothFollow";
    static void bind(Binding<SmoothFollow>& b);
    void start() override;
    void update() override;

    Ref<GameObject> target;
    float distance = 12;        // m behind the target
    float height = 5;           // m above it
    float lookHeight = 1.5f;    // m above the target's origin, where the camera looks
    float damping = 4;          // per second: how fast the camera closes on its place

private:
    void follow(float blend);
};

}  // namespace bv
