#pragma once
// A component of a type looked up on an object once and kept: components that run every frame
// ask for the same one again and again, and each look costs a type test of every component
// before it on the object.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

// The first component of type T on an object, as `GameObject::getComponent<T>` finds it. Kept
// while both live: components are only ever added after the ones already there, so the first of
// a type stays the first until it is destroyed. An object without one is looked at again each
// time (one may be added).
template <class T>
class CachedComponent {
public:
    T* on(const GameObject& object) {
        if (T* kept = component_.get(); kept && object_.get() == &object) return kept;
        T* found = object.getComponent<T>();
        object_ = const_cast<GameObject*>(&object);
        component_ = found;
        return found;
    }

private:
    Ref<GameObject> object_;
    Ref<T> component_;
};

}  // namespace bv
