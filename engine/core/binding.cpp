/*
 * Holds the parts of the binding tables that need no template: lookup by name, creation of
 * components, and the reading and printing of reference fields. A scene value reaches a field
 * through the read function of its FieldInfo, which ends in a FieldTraits read here for assets,
 * objects and bound calls. These return an error text, empty on success, and ask the SceneResolver
 * to turn names into pointers.
 */
#include "engine/core/binding.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/scene/assets.h"

namespace bv {

// Values that are neither numbers nor arrays pass, and range() then hands them to the field's own
// read. Arrays are searched in depth and the first bad number is reported: [1, [2, 9]] with limits
// 0 to 5 gives "9 is outside the range 0 to 5".
std::string outOfRange(const nlohmann::json& value, double lo, double hi) {
    if (value.is_number()) {
        const double v = value.get<double>();
        // Both limits are allowed values. A NaN fails both comparisons and so is refused.
        if (v >= lo && v <= hi) return {};
        return fmt::format("{:g} is outside the range {:g} to {:g}", v, lo, hi);
    }
    if (value.is_array())
        for (const auto& item : value)
            if (std::string e = outOfRange(item, lo, hi); !e.empty()) return e;
    return {};
}

const FieldInfo* ClassInfo::field(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// The result points into the table's own vector, which bind() fills before the table is handed
// out, so delayed calls and BoundCall can keep it.
const OpInfo* ClassInfo::op(std::string_view name) const {
    for (auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

std::unique_ptr<Component> ClassInfo::create() const {
    // ClassInfo::of sets no factory for a class that is abstract or has no default constructor.
    if (!factory_) return nullptr;
    auto c = factory_();
    // Set only after the constructor has run, so a constructor can't use its table yet:
    // className() still gives "Component" there and invoke() finds no operation.
    c->info_ = this;
    return c;
}

ClassRegistry& ClassRegistry::instance() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialization.
    static ClassRegistry registry;
    return registry;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = classes_.find(std::string(name));
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, info] : classes_) out.push_back(name);
    // The map has no fixed order; sorting makes the list the same each time.
    std::sort(out.begin(), out.end());
    return out;
}

void BoundCall::operator()() const {
    if (Component* c = target.get(); c && op) op->call(*c, arg);
}

std::string objectPath(const GameObject* object) { return object ? object->path() : "none"; }

std::string componentText(const Component* c) { return c ? c->describe() : "none"; }

namespace {
// Shared by the asset pointer fields: `find` is the resolver's lookup for the kind and `what` its
// word in messages. A JSON null clears the field, while an error leaves `v` as it was.
template <class A>
std::string readAsset(const nlohmann::json& j, A*& v, A* (SceneResolver::*find)(std::string_view),
                      SceneResolver& r, const char* what) {
    if (j.is_null()) {
        v = nullptr;
        return {};
    }
    if (!j.is_string()) return fmt::format("expected the name of a {}", what);
    A* a = (r.*find)(j.get<std::string>());
    if (!a) return fmt::format("no {} named \"{}\" in the scene's assets", what, j.get<std::string>());
    v = a;
    return {};
}
}  // namespace

std::string FieldTraits<Material*>::read(const nlohmann::json& j, Material*& v, SceneResolver& r) {
    return readAsset(j, v, &SceneResolver::material, r, "material");
}
std::string FieldTraits<Material*>::text(Material* const& v) { return v ? v->name : "none"; }
std::string FieldTraits<AudioClip*>::read(const nlohmann::json& j, AudioClip*& v, SceneResolver& r) {
    return readAsset(j, v, &SceneResolver::audioClip, r, "audio clip");
}
std::string FieldTraits<AudioClip*>::text(AudioClip* const& v) { return v ? v->name : "none"; }
std::string FieldTraits<AnimationClip*>::read(const nlohmann::json& j, AnimationClip*& v,
                                              SceneResolver& r) {
    return readAsset(j, v, &SceneResolver::animationClip, r, "clip");
}
std::string FieldTraits<AnimationClip*>::text(AnimationClip* const& v) {
    return v ? v->name : "none";
}

std::string FieldTraits<Mesh*>::read(const nlohmann::json& j, Mesh*& v, SceneResolver& r) {
    return readAsset(j, v, &SceneResolver::mesh, r, "mesh");
}
std::string FieldTraits<Mesh*>::text(Mesh* const& v) { return v ? v->name : "none"; }

std::string FieldTraits<Ref<GameObject>>::read(const nlohmann::json& j, Ref<GameObject>& v,
                                               SceneResolver& r) {
    // Null is a valid value here and clears the reference; a path that finds no object is an error
    // and keeps the old one.
    if (j.is_null()) {
        v = nullptr;
        return {};
    }
    if (!j.is_string()) return "expected an object path such as \"/gameplay/ui/timer\"";
    GameObject* o = r.object(j.get<std::string>());
    if (!o) return fmt::format("no object at \"{}\"", j.get<std::string>());
    v = o;
    return {};
}
std::string FieldTraits<Ref<GameObject>>::text(const Ref<GameObject>& v) {
    return objectPath(v.get());
}
GameObject* FieldTraits<Ref<GameObject>>::object(const Ref<GameObject>& v, int) { return v.get(); }

std::string FieldTraits<BoundCall>::read(const nlohmann::json& j, BoundCall& v, SceneResolver& r) {
    std::string error;
    if (!r.boundCall(j, v, error)) return error;
    return {};
}
std::string FieldTraits<BoundCall>::text(const BoundCall& v) {
    return fmt::format("{}.{}", componentText(v.target.get()), v.op ? v.op->name : "?");
}

}  // namespace bv
