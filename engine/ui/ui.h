#pragma once
// State models of the UI widgets: texts, images, buttons with bound operations, toggles with a
// value-change operation, and pointer-down/up handlers. The desktop front end draws them; the
// console and the front ends drive them through the functions at the end.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/math/maths.h"

namespace bv {

class GameObject;

// Where a widget holds on when the window is not 1280 x 720: the point of the window its offset
// is kept from (a corner, the middle of an edge, or the centre), or the whole window (stretch: a
// backdrop, which scales with each side of the window on its own).
enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Stretch };
template <>
struct EnumNames<Anchor> {
    static constexpr const char* typeName = "anchor";
    static constexpr std::string_view names[] = {"center",   "top",       "bottom",
                                                 "left",     "right",     "top-left",
                                                 "top-right", "bottom-left", "bottom-right",
                                                 "stretch"};
};

class Text : public Component {
public:
    static constexpr const char* kClassName = "Text";
    static void bind(Binding<Text>& b);
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    Anchor alignment = Anchor::Center;  // where the text sits in its rectangle
};

class Image : public Component {
public:
    static constexpr const char* kClassName = "Image";
    static void bind(Binding<Image>& b);
    Color color{1, 1, 1, 1};
    std::string sprite;  // an icon drawn over the colour: "arrow-left", "gear", "lock", ...
    // The image takes pointer presses (and so hides what lies under it from them); off for a
    // badge drawn over a button.
    bool raycastTarget = true;
};

// A rectangle of the screen canvas, in pixels of a 1280 x 720 reference screen (x right, y down),
// given by its centre. The canvas (engine/ui/canvas.h) scales it to the window and keeps it at
// its anchor; the object's scale scales it about its pivot (0 0 the top-left corner, 0.5 0.5 the
// centre, 0 0.5 the middle of the left edge: a bar that fills from the left). Widgets draw in
// scene order, a higher `order` above a lower one.
class RectTransform : public Component {
public:
    static constexpr const char* kClassName = "RectTransform";
    static void bind(Binding<RectTransform>& b);
    Vec2 center{640, 360};
    Vec2 size{100, 100};
    Anchor anchor = Anchor::Center;
    Vec2 pivot{0.5f, 0.5f};
    int order = 0;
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
// Called with each button about to be clicked, before its operations run (a front end's press
// sound starts before whatever work the press does); empty = nobody. Main thread.
void setClickObserver(std::function<void(GameObject&)> observer);
// What a pointer released over `object` does: clicks its button, else flips its toggle.
bool tap(GameObject& object);
// Sets the toggle on `object` and runs its value-change operations when the value changed.
bool toggle(GameObject& object, bool on);
// A pointer event on `object`: its event triggers and components' pointer handlers run.
bool pointer(GameObject& object, bool down);
}  // namespace ui

}  // namespace bv
