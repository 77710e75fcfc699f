#pragma once
// State models of the UI widgets: texts, images, buttons with bound operations, toggles with a
// value-change operation, and pointer-down/up handlers. The desktop front end draws them; the
// console and the front ends drive them through the functions at the end.
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/math/maths.h"

namespace bv {

class GameObject;

class Text : public Component {
public:
    static constexpr const char* kClassName = "Text";
    static void bind(Binding<Text>& b);
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
};

class Image : public Component {
public:
    static constexpr const char* kClassName = "Image";
    static void bind(Binding<Image>& b);
    Color color{1, 1, 1, 1};
    std::string sprite;
};

// A rectangle of the screen canvas, in pixels of a 1280 x 720 reference screen, anchored by its
// centre; the desktop front end draws and hit-tests by it.
class RectTransform : public Component {
public:
    static constexpr const char* kClassName = "RectTransform";
    static void bind(Binding<RectTransform>& b);
    Vec2 center{640, 360};
    Vec2 size{100, 100};
};

class Button : public Component {
public:
    static constexpr const char* kClassName = "Button";
    static void bind(Binding<Button>& b);
    std::vector<BoundCall> onClick;
    bool interactable = true;
};

class Toggle : public Component {
public:
    static constexpr const char* kClassName = "Toggle";
    static void bind(Binding<Toggle>& b);
    bool isOn = true;
    std::vector<BoundCall> onValueChanged;
};

// Bound operations run on pointer down and up over its object.
class EventTrigger : public Component {
public:
    static constexpr const char* kClassName = "EventTrigger";
    static void bind(Binding<EventTrigger>& b);
    std::vector<BoundCall> onPointerDown;
    std::vector<BoundCall> onPointerUp;
};

namespace ui {
// Clicks the button on `object`: its bound operations run in order. False when there is no
// running, interactable button there.
bool click(GameObject& object);
// Sets the toggle on `object` and runs its value-change operations when the value changed.
bool toggle(GameObject& object, bool on);
// A pointer event on `object`: its event triggers and components' pointer handlers run.
bool pointer(GameObject& object, bool down);
}  // namespace ui

}  // namespace bv
