/*
 * Waits for a set delay and then runs a list of bound calls, skipping targets that are not running
 * at that moment.
 */
#include "game/menus/start_calls.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"

namespace bv {

void StartCalls::bind(Binding<StartCalls>& b) {
    b.field("delay", &StartCalls::delay).field("calls", &StartCalls::calls).op("fire", &StartCalls::fire);
}

void StartCalls::start() { invoke("fire", delay); }

void StartCalls::fire() {
    for (size_t i = 0; i < calls.size(); ++i) {
        Component* target = calls[i].target.get();
        if (!target) {
            setupFault("calls", fmt::format("entry {} has no target", i));
            continue;
        }
        // Tested here and not in start, so switching a component during the delay still counts.
        if (target->running()) calls[i]();
    }
}

}  // namespace bv
