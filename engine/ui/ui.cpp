/*
 * Binds the widgets' fields to names and turns presses into their bound operations. A tap goes to
 * click when the object has a Button, otherwise to toggle with the opposite value; click, toggle
 * and pointer act only on running components and pass their call lists to runAll. The state shared
 * between calls is one click observer, which setClickObserver replaces and click reads.
 */
#include "engine/ui/ui.h"

#include "engine/core/game_object.h"

namespace bv {

void Text::bind(Binding<Text>& b) {
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
}
void Image::bind(Binding<Image>& b) {
    b.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("raycastTarget", &Image::raycastTarget);
}
void RectTransform::bind(Binding<RectTransform>& b) {
    b.field("center", &RectTransform::center)
        .field("size", &RectTransform::size)
        .field("anchor", &RectTransform::anchor)
        .field("pivot", &RectTransform::pivot)
        .field("order", &RectTransform::order);
}
void Button::bind(Binding<Button>& b) {
    b.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
}
void Toggle::bind(Binding<Toggle>& b) {
    b.field("isOn", &Toggle::isOn).field("onValueChanged", &Toggle::onValueChanged);
}
void EventTrigger::bind(Binding<EventTrigger>& b) {
    b.field("onPointerDown", &EventTrigger::onPointerDown)
        .field("onPointerUp", &EventTrigger::onPointerUp);
}

namespace {
void runAll(const std::vector<BoundCall>& calls) {
    // Copy: a handler may change the list's owner (a scene request does not, a destroy might).
    auto copy = calls;
    for (auto& c : copy) c();
}
}  // namespace

namespace ui {

// The static is built on first use, and the returned reference lets the setter replace it in
// place.
std::function<void(GameObject&)>& clickObserver() {
    static std::function<void(GameObject&)> observer;
    return observer;
}

void setClickObserver(std::function<void(GameObject&)> observer) {
    clickObserver() = std::move(observer);
}

bool click(GameObject& object) {
    auto* button = object.getComponent<Button>();
    if (!button || !button->running() || !button->interactable) return false;
    if (clickObserver()) clickObserver()(object);
    runAll(button->onClick);
    return true;
}

// A Button takes precedence: on an object with both, the toggle stays as it is even when click
// refuses the press.
bool tap(GameObject& object) {
    if (object.getComponent<Button>()) return click(object);
    auto* t = object.getComponent<Toggle>();
    return t && toggle(object, !t->isOn);
}

bool toggle(GameObject& object, bool on) {
    auto* t = object.getComponent<Toggle>();
    if (!t || !t->running()) return false;
    if (t->isOn == on) return true;
    // Stored before the calls run, so a handler sees the new value, and one that sets the same
    // value again stops at the check above.
    t->isOn = on;
    runAll(t->onValueChanged);
    return true;
}

bool pointer(GameObject& object, bool down) {
    bool handled = false;
    std::vector<Ref<Component>> targets;
    // Handlers may add or remove components, so the loop walks its own list of Refs and resolves
    // each just before use.
    for (auto& c : object.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->running()) continue;
        if (auto* trigger = dynamic_cast<EventTrigger*>(c)) {
            runAll(down ? trigger->onPointerDown : trigger->onPointerUp);
            // Counts as handled even when the trigger's list is empty.
            handled = true;
        } else if (c->classInfo().has(HookPointer)) {
            down ? c->onPointerDown() : c->onPointerUp();
            handled = true;
        }
    }
    return handled;
}

}  // namespace ui
}  // namespace bv
