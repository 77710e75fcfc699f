/*
 * Draws a number and switches on that many objects from the front of the list. It never switches
 * one off, so a second call with a smaller draw hides nothing.
 */
#include "game/menus/free_mode_points.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void freemodepoints::bind(Binding<freemodepoints>& b) {
    b.field("lockimges", &freemodepoints::lockimges)
        .field("flag", &freemodepoints::flag, Access::Private)
        .op("freemoed", &freemodepoints::freemoed);
}

void freemodepoints::freemoed() {
    if (PreferencesStore::read(keys::freemodepoints) != 1) return;
    // The upper bound is exclusive, so the draw is 1 to 7.
    flag = engine().random().range(kMinObjects, kPastMaxObjects);
    Log::debug("number" + std::to_string(flag));
    for (int i = 0; i < flag; ++i) {
        // With 5 drawn and 3 in the list, entries 0 to 2 are shown, then the fault is reported at
        // i = 3.
        if (static_cast<size_t>(i) >= lockimges.size()) {
            setupFault("lockimges", fmt::format("{} objects drawn, the list holds {}", flag,
                                                lockimges.size()));
            return;
        }
        GameObject* object = lockimges[static_cast<size_t>(i)].get();
        if (!object) {
            setupFault("lockimges", fmt::format("entry {} is empty", i));
            continue;
        }
        object->setActive(true);
        Log::debug("loop is runnningggggggggggggggg" + std::to_string(i));
    }
}

}  // namespace bv
