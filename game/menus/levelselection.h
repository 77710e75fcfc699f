#pragma once
// Level selection: the "levelselection" scene's screen.
#include "binding.h"
#include "component.h"

namespace bv {

class levelselection : public Component {
public:
    static constexpr const char* kClassName = "levelselection";
    static void bind(Binding<levelselection>& b);

    // Set to 1 by the level manager when level 1 starts; read by nobody.
    static int num;
};

}  // namespace bv
