#pragma once
// A scene helper: runs its bound calls once, `delay` s of game time after it starts, on the
// targets that are running by then (a disabled one is skipped). The gameplay scene uses it to
// call freemodepoints.freemoed after the level manager has switched that component on or off,
// so the free-mode objects appear in free-mode runs only.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class StartCalls : public Component {
public:
    static constexpr const char* kClassName = "StartCalls";
    static void bind(Binding<StartCalls>& b);

    // Schedules fire after `delay`.
    void start() override;
    // Delayed call: runs every call whose target is running.
    void fire();

    float delay = 0;
    std::vector<BoundCall> calls;
};

}  // namespace bv
