/*
 * Goes through the free-level keys at start and switches the listed entries on for each key that
 * holds 1. It only activates, so an entry the scene already shows stays visible.
 */
#include "game/menus/free_level_selection.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void freelevelselection::bind(Binding<freelevelselection>& b) {
    b.field("freelevel", &freelevelselection::freelevel);
}

void freelevelselection::start() {
    for (const PrefKey& key : keys::freelevel) {
        if (PreferencesStore::read(key) != 1) continue;
        for (int i = 0; i < kEntries; ++i) {
            if (static_cast<size_t>(i) >= freelevel.size()) {
                setupFault("freelevel", fmt::format("{} entries expected, the list holds {}",
                                                    kEntries, freelevel.size()));
                // A short list ends the pass, since later indexes would be outside it too, while
                // an empty entry is skipped and the rest still appear.
                break;
            }
            GameObject* entry = freelevel[static_cast<size_t>(i)].get();
            if (!entry) {
                setupFault("freelevel", fmt::format("entry {} is empty", i));
                continue;
            }
            entry->setActive(true);
            Log::debug("load freee mode levelssssss");
        }
    }
}

}  // namespace bv
