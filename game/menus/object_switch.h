#pragma once
// A scene helper for buttons: deactivates or activates a list of objects, e.g. the store's next
// and select buttons, which hide themselves when pressed (the store itself only ever shows them).
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bv {

class ObjectSwitch : public Component {
public:
    static constexpr const char* kClassName = "ObjectSwitch";
    static void bind(Binding<ObjectSwitch>& b);

    // Bound to a control: every object of `targets` off / on.
    void deactivate();
    void activate();

    std::vector<Ref<GameObject>> targets;

private:
    void setAll(bool active);
};

}  // namespace bv
