#pragma once
// A scene helper for the free-mode button: stores "load" = 1 before freemode1 opens the loading
// scene, so the loading screen goes on to gameplay as it does after the store's select.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class LoadHandover : public Component {
public:
    static constexpr const char* kClassName = "LoadHandover";
    static void bind(Binding<LoadHandover>& b);

    // Bound first in the free-mode button's click list.
    void toGameplay();
};

}  // namespace bv
