#pragma once
// The static Instance accessors of the game's screens: the stored current instance, or, when none
// is stored (none started, or its scene has gone), a bare one on no object, made now, stored and
// kept until the next one is needed.
#include <memory>

#include "engine/core/binding.h"
#include "engine/core/ref.h"

namespace bv {

template <class T>
T* instanceOrBare(Ref<T>& stored) {
    static std::unique_ptr<Component> bare;  // one per class
    if (!stored) {
        bare = ClassInfo::of<T>().create();
        stored = static_cast<T*>(bare.get());
    }
    return stored.get();
}

}  // namespace bv
