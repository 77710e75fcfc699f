#pragma once
// Bindings by name: one table per component class, built once from the class's static
// `bind(Binding<T>&)` and its `kClassName`. Scene files set fields by these names; delayed calls,
// UI controls and animation events name the operations; the console reads every field.
//
//   class LevelManager : public Component {
//   public:
//       static constexpr const char* kClassName = "LevelManager";
//       static void bind(Binding<LevelManager>& b);
//   };
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"

namespace bv {

enum class Access { Public, Private };

enum Hook : unsigned {
    HookStart = 1u << 0,
    HookUpdate = 1u << 1,
    HookFixedUpdate = 1u << 2,
    HookTriggerEnter = 1u << 3,
    HookTriggerExit = 1u << 4,
    HookPointer = 1u << 5,
    HookEnableDisable = 1u << 6,
    HookAnimate = 1u << 7,
};

struct FieldInfo {
    std::string name;
    Access access = Access::Public;
    std::string typeName;
    // Sets the field from a scene file value; returns an error text, empty when it worked.
    std::function<std::string(Component&, const nlohmann::json&, SceneResolver&)> read;
    // The value as text (console `expect field` and `dump`).
    std::function<std::string(const Component&)> text;
    // The value as a number, for numbers and bools (true = 1).
    std::function<std::optional<double>(const Component&)> number;
    // For reference fields: the object held (index into a list field, or -1).
    std::function<GameObject*(const Component&, int)> object;
    // For component reference fields: the component held.
    std::function<Component*(const Component&)> component;
    // Optional: run once the whole scene is built, for a value that other objects bound (road
    // nodes on the terrain); an error text, empty when the value holds.
    std::function<std::string(const Component&)> sceneCheck;
};

struct OpInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

class ClassInfo {
public:
    const std::string& name() const { return name_; }
    unsigned hooks() const { return hooks_; }
    bool has(Hook h) const { return (hooks_ & h) != 0; }
    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }
    // A new component of this class, not yet on any object.
    std::unique_ptr<Component> create() const;

    // The table of T, built on first use.
    template <class T>
    static const ClassInfo& of();

private:
    template <class T>
    friend class Binding;
    std::string name_;
    unsigned hooks_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::function<std::unique_ptr<Component>()> factory_;
};

// Empty when every number in `value` (itself, or inside its arrays) lies from `lo` to `hi`; else
// which one does not, and the range.
std::string outOfRange(const nlohmann::json& value, double lo, double hi);

template <class T>
class Binding {
public:
    explicit Binding(ClassInfo& info) : info_(info) {}

    template <class V>
    Binding& field(std::string name, V T::*member, Access access = Access::Public) {
        using Traits = FieldTraits<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.access = access;
        f.typeName = Traits::typeName();
        f.read = [member](Component& c, const nlohmann::json& j, SceneResolver& r) {
            return Traits::read(j, static_cast<T&>(c).*member, r);
        };
        f.text = [member](const Component& c) {
            return Traits::text(static_cast<const T&>(c).*member);
        };
        f.number = [member](const Component& c) {
            return Traits::number(static_cast<const T&>(c).*member);
        };
        f.object = [member](const Component& c, int index) {
            return Traits::object(static_cast<const T&>(c).*member, index);
        };
        f.component = [member](const Component& c) {
            return Traits::component(static_cast<const T&>(c).*member);
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // The last field takes from scene files only numbers from `lo` to `hi` (each number of a
    // vector or a list): a physical value the simulation cannot hold (a wheel 1e30 m long, a
    // gear ratio of 3e38) is refused when the scene loads, naming the value and the range.
    Binding& range(double lo, double hi) {
        FieldInfo& f = info_.fields_.back();
        f.read = [read = std::move(f.read), lo, hi](Component& c, const nlohmann::json& j,
                                                    SceneResolver& r) {
            std::string e = outOfRange(j, lo, hi);
            return e.empty() ? read(c, j, r) : e;
        };
        return *this;
    }

    // The last field is checked once the whole scene is built, by `check` (an error text, empty
    // when the value holds), and the scene refused as for a value out of its range.
    Binding& sceneCheck(std::string (*check)(const T&)) {
        info_.fields_.back().sceneCheck = [check](const Component& c) { return check(static_cast<const T&>(c)); };
        return *this;
    }

    // A static field, readable by the console (never set by scene files).
    template <class V>
    Binding& staticField(std::string name, V* variable) {
        using Traits = FieldTraits<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.access = Access::Private;
        f.typeName = Traits::typeName();
        f.read = [](Component&, const nlohmann::json&, SceneResolver&) {
            return std::string("is static and cannot be set from a scene");
        };
        f.text = [variable](const Component&) { return Traits::text(*variable); };
        f.number = [variable](const Component&) { return Traits::number(*variable); };
        f.object = [variable](const Component&, int index) {
            return Traits::object(*variable, index);
        };
        f.component = [variable](const Component&) { return Traits::component(*variable); };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    Binding& op(std::string name, void (T::*fn)()) {
        info_.ops_.push_back(
            OpInfo{std::move(name), false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    Binding& op(std::string name, void (T::*fn)(int)) {
        info_.ops_.push_back(
            OpInfo{std::move(name), true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }

private:
    ClassInfo& info_;
};

namespace detail {
// A hook counts as overridden when T (or a class between T and Component) declares it.
template <class T>
unsigned overriddenHooks() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) h |= HookStart;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        h |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter),
                                  void (Component::*)(const Collider&)>)
        h |= HookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit),
                                  void (Component::*)(const Collider&)>)
        h |= HookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::onPointerDown), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::onPointerUp), void (Component::*)()>)
        h |= HookPointer;
    if constexpr (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::onDisable), void (Component::*)()>)
        h |= HookEnableDisable;
    if constexpr (!std::is_same_v<decltype(&T::animate), void (Component::*)(float)>)
        h |= HookAnimate;
    return h;
}
}  // namespace detail

template <class T>
const ClassInfo& ClassInfo::of() {
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name_ = T::kClassName;
        i.hooks_ = detail::overriddenHooks<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.factory_ = [] { return std::unique_ptr<Component>(new T()); };
        Binding<T> b(i);
        T::bind(b);
        return i;
    }();
    return info;
}

// Every class that scene files may name, by its class name.
class ClassRegistry {
public:
    static ClassRegistry& instance();
    template <class T>
    void add() {
        const ClassInfo& info = ClassInfo::of<T>();
        classes_[info.name()] = &info;
    }
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, const ClassInfo*> classes_;
};

// A bound operation with its optional int argument, as buttons, toggles and pointer handlers hold
// them. Calling it on a target that has died does nothing.
struct BoundCall {
    Ref<Component> target;
    const OpInfo* op = nullptr;
    int arg = 0;
    void operator()() const;
};

}  // namespace bv
