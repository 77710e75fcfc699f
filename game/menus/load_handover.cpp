#include "load_handover.h"

#include "preferences_store.h"
#include "progress/progress_keys.h"

namespace bv {

void LoadHandover::bind(Binding<LoadHandover>& b) {
    b.op("toGameplay", &LoadHandover::toGameplay);
}

void LoadHandover::toGameplay() { PreferencesStore::store(keys::load, 1); }

}  // namespace bv
