#pragma once
// A physics-world action that runs a function once inside the next physics step, after
// integration: where a NaN from the solver first shows, before the step's other actions (those
// added after it) and before the state is written back.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <utility>

namespace bv::test {

struct InStep : btActionInterface {
    std::function<void()> once;
    void updateAction(btCollisionWorld*, btScalar) override {
        if (once) std::exchange(once, nullptr)();
    }
    void debugDraw(btIDebugDraw*) override {}
};

}  // namespace bv::test
