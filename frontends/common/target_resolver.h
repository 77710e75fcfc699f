#pragma once
// Naming objects and components in console lines. Every failure throws CommandError saying which
// part of the name led nowhere.
//
//   TARGET, a component:  Class            the only one of that class in the scene
//                         Class#N          the N-th of that class in scene order, from 0
//                         OBJECT:Class     the one on that object (OBJECT:Class#N: the N-th there)
//                         TARGET.field     the component a component-reference field holds
//   OBJECT, an object:    /path/of/names
//                         TARGET.field     the object a reference field holds
//                         TARGET.field[I]  entry I of a list of references
//                         TARGET           the object that carries the component
//
// Reference fields chain: `collidescript.trash.lastpoint` is the object held by `lastpoint` of
// the component held by `trash` of the only `collidescript`.
#include <string_view>

namespace bv {

class Component;
class GameObject;
class Scene;

// The object `name` leads to in `scene`.
GameObject& resolveObject(const Scene& scene, std::string_view name);
// The component `name` leads to in `scene`.
Component& resolveTarget(const Scene& scene, std::string_view name);

// Whether a field of this type (FieldInfo::typeName) refers to objects or components; for a list
// type, whether its entries do.
bool isReferenceType(std::string_view typeName);

}  // namespace bv
