#pragma once
// How the autopilot finds its way round a scene without knowing the game's classes: components by
// class name, fields through their binding tables, and buttons by the operation they are bound
// to (the level selection's button for level 3 is the one bound to levelselection.levelselect 3),
// so scene layouts may change without the autopilot changing.
#include <optional>
#include <string_view>

namespace bv {

class Button;
class Component;
class GameObject;
class Scene;

// The first component of class `className` in scene order (running or not), or null.
Component* findComponent(const Scene& scene, std::string_view className);
// The value of a number or bool field, by name; none when there is no such field.
std::optional<double> numberField(const Component& c, std::string_view field);
// The object a reference field holds (entry `index` of a list), or null.
GameObject* objectField(const Component& c, std::string_view field, int index = -1);
// The first object whose Button calls `className`.`op` (with `arg`, when given), or null.
GameObject* buttonFor(const Scene& scene, std::string_view className, std::string_view op,
                      std::optional<int> arg = std::nullopt);
// Whether a click on `object` would run its button now: running and interactable.
bool clickable(const GameObject* object);
// The same for a button already found (an object's first Button, which stays its first).
bool clickable(const Button* button);
// Whether `object` is there and active in the scene.
bool shown(const GameObject* object);

}  // namespace bv
