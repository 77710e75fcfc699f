/*
 * Maps the C++ type of a field to a set of static functions, chosen at compile time by template
 * specialisation. A read checks the JSON value first and writes the field last, so the reads with
 * bodies here leave the old value in place when they return an error. References are handed as
 * text to a SceneResolver, which keeps the lookup of names out of the traits. Lists pass their
 * entries to the traits of the element type, so lists can nest. The other functions go the
 * opposite way, from a field's value to text, a number, an object or a component.
 */
#pragma once
// How each field type is read from a scene file value and shown to the console. A read returns an
// error text naming what was expected, or an empty string.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

// Declarations are enough here, because the traits handle these types through pointers, references
// and Ref.
class Component;
class GameObject;
struct Material;
struct AudioClip;
struct AnimationClip;
struct Mesh;
struct BoundCall;

// What a scene file value may point at; the scene loader implements it.
class SceneResolver {
public:
    virtual ~SceneResolver() = default;
    // The object at a path inside the scene ("/gameplay/ui/timer"), or null.
    virtual GameObject* object(std::string_view path) = 0;
    // The component named by "path:Class" (or "path" plus a test for the wanted type), or null
    // with `error` set.
    virtual Component* component(std::string_view reference, bool (*accepts)(Component*),
                                 std::string& error) = 0;
    // Unlike component() and boundCall(), these four lookups have no error parameter, so the
    // returned pointer is the caller's only sign of failure.
    virtual Material* material(std::string_view name) = 0;
    virtual AudioClip* audioClip(std::string_view name) = 0;
    virtual AnimationClip* animationClip(std::string_view name) = 0;
    virtual Mesh* mesh(std::string_view name) = 0;
    // A bound call {"target": "path:Class", "op": "name", "arg": 3}; error set when it fails.
    virtual bool boundCall(const nlohmann::json& j, BoundCall& out, std::string& error) = 0;
};

std::string objectPath(const GameObject* object);
std::string componentText(const Component* c);

// Left undefined on purpose of the language rule: a field type with no specialisation fails to
// compile instead of being skipped. Enable stays void and exists so that whole families, such as
// integers or enums, can be matched with enable_if.
template <class V, class Enable = void>
struct FieldTraits;

// Fallbacks for types that have no number, object or component to offer. Nothing is virtual: a
// specialisation replaces one by declaring a function of the same name, which hides this one. The
// int given to object() is an entry index, which only lists use.
template <class V>
struct FieldTraitsBase {
    static std::optional<double> number(const V&) { return std::nullopt; }
    static GameObject* object(const V&, int) { return nullptr; }
    static Component* component(const V&) { return nullptr; }
};

template <>
struct FieldTraits<bool> : FieldTraitsBase<bool> {
    static const char* typeName() { return "bool"; }
    static std::string read(const nlohmann::json& j, bool& v, SceneResolver&) {
        if (!j.is_boolean()) return "expected a bool";
        v = j.get<bool>();
        return {};
    }
    static std::string text(bool v) { return v ? "yes" : "no"; }
    static std::optional<double> number(bool v) { return v ? 1.0 : 0.0; }
};

// The range check uses std::in_range, which takes the integer types proper, so a field of a
// character type such as char does not compile.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : FieldTraitsBase<V> {
    static const char* typeName() { return "int"; }
    static std::string read(const nlohmann::json& j, V& v, SceneResolver&) {
        // The JSON library keeps 3.0 as a floating-point value, so it is refused here although it
        // is whole.
        if (!j.is_number_integer()) return "expected a whole number";
        // A number beyond the field's range would wrap to a wrong value.
        bool fits = j.is_number_unsigned() ? std::in_range<V>(j.get<std::uint64_t>())
                                           : std::in_range<V>(j.get<std::int64_t>());
        // The value was fetched in its own signedness, so a huge unsigned number is not mistaken
        // for a negative one. For a std::int16_t field, 40000 stops here with "expected a whole
        // number from -32768 to 32767".
        if (!fits)
            return fmt::format("expected a whole number from {} to {}",
                               std::numeric_limits<V>::min(), std::numeric_limits<V>::max());
        v = j.get<V>();
        return {};
    }
    static std::string text(V v) { return std::to_string(v); }
    // A double holds whole numbers exactly up to 2^53; larger 64-bit values are rounded.
    static std::optional<double> number(V v) { return static_cast<double>(v); }
};

namespace detail {
// A JSON number as a V; false for anything else, and for a number beyond V's range, which would
// become an infinity and spread through every transform and sum it reaches.
template <class V>
bool finiteNumber(const nlohmann::json& j, V& out) {
    if (!j.is_number()) return false;
    // Read as a double first, so that 1e39 meant for a float can still be compared with the float
    // limit of about 3.4e38 before it is narrowed.
    const double d = j.get<double>();
    // Written as a negated <= because comparisons with NaN are false: NaN is refused too, which a
    // plain > would let through.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<V>::max()))) return false;
    out = static_cast<V>(d);
    return true;
}
}  // namespace detail

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> : FieldTraitsBase<V> {
    static const char* typeName() { return "float"; }
    static std::string read(const nlohmann::json& j, V& v, SceneResolver&) {
        if (!detail::finiteNumber(j, v))
            return fmt::format("expected a number from {} to {}", std::numeric_limits<V>::lowest(),
                               std::numeric_limits<V>::max());
        return {};
    }
    // With no precision given, fmt prints the shortest text that reads back as the same value, so
    // 0.1f shows as 0.1.
    static std::string text(V v) { return fmt::format("{}", v); }
    static std::optional<double> number(V v) { return static_cast<double>(v); }
};

template <>
struct FieldTraits<std::string> : FieldTraitsBase<std::string> {
    static const char* typeName() { return "string"; }
    static std::string read(const nlohmann::json& j, std::string& v, SceneResolver&) {
        if (!j.is_string()) return "expected a string";
        v = j.get<std::string>();
        return {};
    }
    static std::string text(const std::string& v) { return v; }
};

// An enum written by its name in scene files. The enum's header specialises EnumNames with a
// type name and the names in value order.
template <class E>
struct EnumNames;

// The position of a name is the enum's value, so the values must run 0, 1, 2 and so on without
// gaps, in the order of the names.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> : FieldTraitsBase<V> {
    static const char* typeName() { return EnumNames<V>::typeName; }
    static std::string read(const nlohmann::json& j, V& v, SceneResolver&) {
        const auto& names = EnumNames<V>::names;
        // A value that is not a string skips the search and ends in the same error as an unknown
        // name. The comparison is exact, including case.
        if (j.is_string())
            for (size_t i = 0; i < std::size(names); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<V>(i);
                    return {};
                }
        // Lists the choices as a sentence: names A, B and C give: expected "A", "B" or "C". A
        // single name gets no separator.
        std::string list;
        for (size_t i = 0; i < std::size(names); ++i)
            list += fmt::format("{}\"{}\"", i == 0 ? "" : i + 1 == std::size(names) ? " or " : ", ",
                                names[i]);
        return "expected " + list;
    }
    static std::string text(V v) {
        // A negative value turns into a very large index here, so the one bound check below covers
        // both ends.
        const auto i = static_cast<size_t>(v);
        return i < std::size(EnumNames<V>::names) ? std::string(EnumNames<V>::names[i]) : "?";
    }
};

namespace detail {
// Accepts between n - optional and n numbers; optional must not exceed n, or the unsigned
// subtraction wraps. Entries left out keep what the caller put in out. A bad entry can leave out
// partly written, which is why callers read into a local array and copy it only on success.
inline std::string readFloats(const nlohmann::json& j, float* out, size_t n, size_t optional) {
    if (!j.is_array() || j.size() < n - optional || j.size() > n)
        return fmt::format("expected an array of {} numbers", n);
    for (size_t i = 0; i < j.size(); ++i)
        if (!finiteNumber(j[i], out[i]))
            return fmt::format("expected an array of {} numbers within a float's range", n);
    return {};
}
}  // namespace detail

template <>
struct FieldTraits<Vec3> : FieldTraitsBase<Vec3> {
    static const char* typeName() { return "vector"; }
    static std::string read(const nlohmann::json& j, Vec3& v, SceneResolver&) {
        // May stay uninitialised: with no optional entries, an empty error means that all three
        // were written.
        float f[3];
        auto e = detail::readFloats(j, f, 3, 0);
        if (e.empty()) v = {f[0], f[1], f[2]};
        return e;
    }
    static std::string text(const Vec3& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); }
};

template <>
struct FieldTraits<Vec2> : FieldTraitsBase<Vec2> {
    static const char* typeName() { return "vector2"; }
    static std::string read(const nlohmann::json& j, Vec2& v, SceneResolver&) {
        float f[2];
        auto e = detail::readFloats(j, f, 2, 0);
        if (e.empty()) v = {f[0], f[1]};
        return e;
    }
    static std::string text(const Vec2& v) { return fmt::format("{} {}", v.x, v.y); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> : FieldTraitsBase<Quat> {
    static const char* typeName() { return "rotation"; }
    static std::string read(const nlohmann::json& j, Quat& v, SceneResolver&) {
        float f[3];
        auto e = detail::readFloats(j, f, 3, 0);
        if (e.empty()) v = eulerDegrees({f[0], f[1], f[2]});
        return e;
    }
    static std::string text(const Quat& q) {
        // The quaternion does not keep the angles it was made from, so the console may show an
        // equivalent set: 370 degrees about one axis is the same rotation as 10.
        Vec3 e = toEulerDegrees(q);
        return fmt::format("{} {} {}", e.x, e.y, e.z);
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> : FieldTraitsBase<Color> {
    static const char* typeName() { return "colour"; }
    static std::string read(const nlohmann::json& j, Color& v, SceneResolver&) {
        // The preset supplies alpha when it is left out: [0.2, 0.4, 0.6] becomes 0.2 0.4 0.6 1.
        float f[4] = {1, 1, 1, 1};
        auto e = detail::readFloats(j, f, 4, 1);
        // Replaces the helper's text, which would ask for 4 numbers and hide that three are
        // enough.
        if (!e.empty()) return "expected a colour [r, g, b] or [r, g, b, a]";
        v = {f[0], f[1], f[2], f[3]};
        return {};
    }
    static std::string text(const Color& c) {
        return fmt::format("{} {} {} {}", c.r, c.g, c.b, c.a);
    }
};

// As a full specialisation this is chosen without testing the Ref<C> template below, whose
// is_base_of condition needs a complete class; GameObject can therefore stay only declared here.
template <>
struct FieldTraits<Ref<GameObject>> : FieldTraitsBase<Ref<GameObject>> {
    static const char* typeName() { return "object reference"; }
    static std::string read(const nlohmann::json& j, Ref<GameObject>& v, SceneResolver& r);
    static std::string text(const Ref<GameObject>& v);
    static GameObject* object(const Ref<GameObject>& v, int);
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>
    : FieldTraitsBase<Ref<C>> {
    static const char* typeName() {
        // Uses the class's own name where there is one; a kClassName inherited from a base class
        // counts as well.
        if constexpr (requires { C::kClassName; })
            return C::kClassName;
        else
            return "component reference";
    }
    // Passed to the resolver as a plain function pointer, so that a virtual function, which cannot
    // be a template, can still test for C.
    static bool accepts(Component* c) { return dynamic_cast<C*>(c) != nullptr; }
    static std::string read(const nlohmann::json& j, Ref<C>& v, SceneResolver& r) {
        // An explicit null clears the reference and is not an error.
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected a component reference \"/path:Class\"";
        std::string error;
        Component* c = r.component(j.get<std::string>(), &accepts, error);
        // Relies on the resolver setting error whenever it returns null: an empty text would count
        // as success to the caller, with the field unchanged.
        if (!c) return error;
        // A reference that names its class may find a component that is not a C, so the type is
        // checked again before the assignment.
        auto* typed = dynamic_cast<C*>(c);
        if (!typed) return fmt::format("\"{}\" is not a {}", j.get<std::string>(), typeName());
        v = typed;
        return {};
    }
    static std::string text(const Ref<C>& v) { return componentText(v.get()); }
    static GameObject* object(const Ref<C>& v, int) { return v ? v->gameObject() : nullptr; }
    static Component* component(const Ref<C>& v) { return v.get(); }
};

template <>
struct FieldTraits<Material*> : FieldTraitsBase<Material*> {
    static const char* typeName() { return "material"; }
    static std::string read(const nlohmann::json& j, Material*& v, SceneResolver& r);
    // For a pointer type, const V& is spelled this way: the pointer is const, not the material.
    static std::string text(Material* const& v);
};
template <>
struct FieldTraits<AudioClip*> : FieldTraitsBase<AudioClip*> {
    static const char* typeName() { return "audio clip"; }
    static std::string read(const nlohmann::json& j, AudioClip*& v, SceneResolver& r);
    static std::string text(AudioClip* const& v);
};
template <>
struct FieldTraits<AnimationClip*> : FieldTraitsBase<AnimationClip*> {
    static const char* typeName() { return "clip"; }
    static std::string read(const nlohmann::json& j, AnimationClip*& v, SceneResolver& r);
    static std::string text(AnimationClip* const& v);
};

template <>
struct FieldTraits<Mesh*> : FieldTraitsBase<Mesh*> {
    static const char* typeName() { return "mesh"; }
    static std::string read(const nlohmann::json& j, Mesh*& v, SceneResolver& r);
    static std::string text(Mesh* const& v);
};

template <>
struct FieldTraits<BoundCall> : FieldTraitsBase<BoundCall> {
    static const char* typeName() { return "bound operation"; }
    static std::string read(const nlohmann::json& j, BoundCall& v, SceneResolver& r);
    static std::string text(const BoundCall& v);
};

// V must be default constructible, since the entries are made first and then filled in. It cannot
// be bool, because std::vector<bool> yields proxies that do not bind to the bool& of the element's
// read.
template <class V>
struct FieldTraits<std::vector<V>> : FieldTraitsBase<std::vector<V>> {
    static std::string typeNameText() { return std::string("list of ") + FieldTraits<V>::typeName(); }
    static const char* typeName() {
        // The static string keeps the returned pointer valid after the call; there is one per
        // element type, built on first use.
        static const std::string n = typeNameText();
        return n.c_str();
    }
    static std::string read(const nlohmann::json& j, std::vector<V>& v, SceneResolver& r) {
        if (!j.is_array()) return fmt::format("expected a list of {}", FieldTraits<V>::typeName());
        // Filled apart from the field, so a bad entry in the middle does not leave a half-read
        // list behind.
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto e = FieldTraits<V>::read(j[i], out[i], r);
            // Positions count from 0 and pile up in nested lists, as in "entry 1: entry 0:
            // expected a bool".
            if (!e.empty()) return fmt::format("entry {}: {}", i, e);
        }
        v = std::move(out);
        return {};
    }
    static std::string text(const std::vector<V>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += FieldTraits<V>::text(v[i]);
        }
        return s + "]";
    }
    // A list counts as its length, so an empty one gives 0, not nullopt.
    static std::optional<double> number(const std::vector<V>& v) {
        return static_cast<double>(v.size());
    }
    static GameObject* object(const std::vector<V>& v, int index) {
        // The sign is tested before the cast, which would turn -1 into a huge index. An index
        // outside the list gives null.
        if (index < 0 || static_cast<size_t>(index) >= v.size()) return nullptr;
        // Passes -1 because the index is used up at this level: for a list of lists the inner call
        // therefore returns null.
        return FieldTraits<V>::object(v[static_cast<size_t>(index)], -1);
    }
};

}  // namespace bv
