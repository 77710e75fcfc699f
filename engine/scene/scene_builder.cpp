/*
 * Turns a parsed scene file into live assets, objects and components in two phases, so that a
 * reference may name an object that comes later in the file. In the first phase assets are read,
 * and the object tree is walked depth first, with prefab instances merged into their prefab and
 * each component noted in a pending list with its JSON. In the second, that list is walked to set
 * fields, then again for the checks that need the finished scene. The builder also serves as the
 * resolver that fields use to look up objects, components and assets. A fault throws at once and
 * leaves the scene half filled, for the caller to discard.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/core/message_text.h"
#include "engine/scene/assets.h"
#include "engine/scene/load_error.h"
#include "engine/scene/prefab_cache.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

using json = nlohmann::json;
using LoadError = SceneLoadError;

// More objects than any scene of the game holds by far: prefabs that hold several copies of the
// next, a few levels deep, would otherwise multiply until memory runs out.
constexpr int kMaxObjects = 20000;

// --- building ---

struct PendingComponent {
    // Neither pointer owns anything: the game object holds the component, and the JSON belongs to
    // the scene file's tree or to the prefab cache. Both must stay in place until setFields has
    // run.
    Component* component;
    const json* data;
    // Where it sits, for a message: written out only when one is needed.
    std::string path() const { return component->gameObject()->path(); }
};

// A place in the file for a message: text, or what writes it when a fault needs it (most
// objects never fail, and writing their paths would be most of the work of building them).
inline std::string placeText(const std::string& where) { return where; }
// Takes callables; a std::string argument goes to the plain overload above, because a non-template
// function wins when both match equally well.
template <class Where>
std::string placeText(const Where& where) {
    return where();
}

// The order of calls matters: assets and all root objects first, then setFields, then checkFields.
// Looking up a name earlier could miss something that is not built yet.
class Builder final : public SceneResolver {
public:
    Builder(Scene& scene, std::string label, PrefabCache& prefabs)
        : scene_(scene), label_(std::move(label)), prefabs_(prefabs) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LoadError{fmt::format("{}: {}: {}", label_, where, what)};
    }

    // A null "assets" counts as none, while any other value that is not an object is a fault.
    void assets(const json& a) {
        if (a.is_null()) return;
        if (!a.is_object()) fail("assets", "expected an object");
        // Gives a list by reference, so the missing-key case needs a static empty array that
        // outlives the call. The contains test must come first, since indexing a const json with
        // an absent key is undefined.
        auto list = [&](const char* key) -> const json& {
            static const json empty = json::array();
            if (!a.contains(key)) return empty;
            if (!a[key].is_array()) fail(fmt::format("assets.{}", key), "expected a list");
            return a[key];
        };
        for (auto& m : list("materials")) {
            auto mat = std::make_unique<Material>();
            // str also fails when the entry is not an object, so the contains and index calls
            // after it can rely on having one.
            mat->name = str(m, "name", "assets.materials");
            if (m.contains("color")) mat->color = colour(m["color"], "assets.materials." + mat->name);
            mat->texture = optional<std::string>(m, "texture", "", "assets.materials." + mat->name);
            // Entries that are not numbers are passed over without a fault, but a number beyond a
            // float's range still stops the load.
            if (m.contains("floats"))
                for (auto& [k, v] : m["floats"].items())
                    if (v.is_number())
                        mat->floats[k] = number(v, "assets.materials." + mat->name + "." + k);
            scene_.assets().materials.push_back(std::move(mat));
        }
        for (auto& c : list("audio")) {
            auto clip = std::make_unique<AudioClip>();
            clip->name = str(c, "name", "assets.audio");
            clip->length = optional<float>(c, "length", 1.0f, "assets.audio." + clip->name);
            clip->file = optional<std::string>(c, "file", "", "assets.audio." + clip->name);
            scene_.assets().audioClips.push_back(std::move(clip));
        }
        for (auto& c : list("clips")) scene_.assets().clips.push_back(clip(c));
        for (auto& m : list("meshes")) {
            auto mesh = std::make_unique<Mesh>();
            mesh->name = str(m, "name", "assets.meshes");
            mesh->shape = optional<std::string>(m, "shape", "box", "assets.meshes." + mesh->name);
            // Without "size" the mesh keeps the size it was constructed with.
            if (m.contains("size")) mesh->size = vec3(m["size"], "assets.meshes." + mesh->name);
            scene_.assets().meshes.push_back(std::move(mesh));
        }
    }

    // An object of the file, or a prefab instance: the prefab's object (read from the cache, copied
    // only when parameters change it) under the instance's own name, tag, active flag and
    // transform where it gives them, with the instance's components and children after its own.
    void object(const json& node, GameObject* parent, int prefabDepth = 0) {
        // Counted once for each node of the expanded tree: an instance goes straight on to build,
        // so it and its prefab's root count as one. The 20000th object passes and the next one
        // throws.
        if (++objects_ > kMaxObjects)
            failPlain(fmt::format("more than {} objects once prefabs are expanded", kMaxObjects));
        // A node that is not an object also goes to build, which reports it under its parent's
        // path.
        if (!node.is_object() || !node.contains(std::string_view("prefab"))) return build(node, nullptr, parent, prefabDepth);
        // Depth counts instances nested in one another, not siblings. One in the scene file has
        // depth 0 and what it holds is built at depth 1, so sixteen levels (0 to 15) pass and the
        // seventeenth fails. This is what ends the recursion of a prefab that contains itself.
        if (prefabDepth >= 16) failPlain("prefabs nest more than 16 deep (a prefab that holds itself?)");
        if (!node["prefab"].is_string()) failPlain("\"prefab\" must be a prefab name");
        const std::string name = node["prefab"].get<std::string>();
        static const json kNoParams = json::object();
        const json& params = node.contains("params") ? node["params"] : kNoParams;
        if (!params.is_object())
            failPlain(fmt::format("prefab \"{}\": \"params\" must be an object", name));
        const json* base = nullptr;
        try {
            // Either call gives a reference whose address ends up in the pending list through the
            // components' JSON. The cache must therefore keep earlier results where they are while
            // later prefabs are loaded.
            base = params.empty() ? &prefabs_.get(name) : &prefabs_.withParams(name, params);
        } catch (const LoadError& e) {
            // Thrown again so that the message starts with this scene's label, ahead of what the
            // cache reported.
            failPlain(e.message);
        }
        // Only a prefab's root is barred from being an instance; its children may be instances,
        // since they come back through object().
        if (base->contains("prefab"))
            failPlain(fmt::format("prefab \"{}\" is itself a prefab instance", name));
        build(*base, &node, parent, prefabDepth + 1);
    }

    // Must run after the whole tree is built, since reading a field may look up any object,
    // component or asset through this builder.
    void setFields() {
        for (auto& p : pending_) {
            const ClassInfo& info = p.component->classInfo();
            for (auto& item : p.data->items()) {
                const std::string& key = item.key();  // a structured binding: clang 14 cannot
                const json& value = item.value();     // capture it in the lambda below
                // Both keys were used when the component was made, so they are not looked up as
                // fields.
                if (key == "class" || key == "enabled") continue;
                auto where = [&] { return fmt::format("{}: {}.{}", p.path(), info.name(), key); };
                const FieldInfo* f = info.field(key);
                if (!f) fail(fmt::format("{}: {}", p.path(), info.name()),
                             fmt::format("unknown field \"{}\"", key));
                if (f->access != Access::Public) fail(where(), "is not a public field");
                // The reader returns an empty string on success and otherwise the reason, to which
                // the place is added here. Passing *this lets it resolve references.
                std::string e = f->read(*p.component, value, *this);
                if (!e.empty()) fail(where(), e);
            }
        }
    }

    // Values that other objects bound, once every object and field is in place.
    void checkFields() const {
        // Walks the fields the class declares rather than the keys in the file, so a field that
        // the scene left out is checked too.
        for (const auto& p : pending_) {
            const ClassInfo& info = p.component->classInfo();
            for (const FieldInfo& f : info.fields()) {
                if (!f.sceneCheck) continue;
                if (std::string e = f.sceneCheck(*p.component); !e.empty())
                    fail(fmt::format("{}: {}.{}", p.path(), info.name(), f.name), e);
            }
        }
    }

    // Makes one object from `node` and, for a prefab instance, from `instance` laid over it. A
    // plain object passes null for `instance`, which leaves every entry of `given` null. The
    // object is created as soon as its name is known, so that later faults can give its path.
    void build(const json& node, const json* instance, GameObject* parent, int prefabDepth) {
        // Used before the object exists: a nameless child of "/Room" is reported as "/Room/?".
        auto unnamed = [&] { return parent ? parent->path() + "/?" : std::string("/?"); };
        if (!node.is_object()) fail(unnamed(), "an object must be a JSON object");
        const ObjectKeys own = readKeys(node, false);
        const ObjectKeys given = instance ? readKeys(*instance, true) : ObjectKeys{};
        // The instance's own value of a key wins over the prefab's.
        auto value = [&](ObjectKeys::Key key) {
            // What counts is whether the key is there, not what it holds: an instance with "tag":
            // null hides the prefab's tag and then fails the string check, rather than falling
            // back.
            return given.values[key] ? given.values[key] : own.values[key];
        };
        const json* nameValue = value(ObjectKeys::Name);
        if (!nameValue || !nameValue->is_string()) fail(unnamed(), "needs \"name\" (a string)");
        GameObject* o = parent ? parent->addChild(nameValue->get<std::string>())
                               : scene_.addRoot(nameValue->get<std::string>());
        // Returns a callable, so the path is put together only if vec3 fails. It captures the
        // pointer `o` by value and the literal's address, both still valid when it is called.
        auto at = [o](const char* what) { return [o, what] { return o->path() + what; }; };
        if (const json* tag = value(ObjectKeys::Tag)) {
            if (!tag->is_string()) fail(o->path() + ": tag", "expected a string");
            o->setTag(tag->get<std::string>());
        }
        if (const json* v = value(ObjectKeys::Position))
            o->setLocalPosition(vec3(*v, at(": position")));
        // The file gives rotation as three angles in degrees, converted here to the form the
        // object stores.
        if (const json* v = value(ObjectKeys::Rotation))
            o->setLocalRotation(eulerDegrees(vec3(*v, at(": rotation"))));
        if (const json* v = value(ObjectKeys::Scale)) o->setLocalScale(vec3(*v, at(": scale")));
        if (const json* v = value(ObjectKeys::Active)) {
            if (!v->is_boolean()) fail(o->path(), "\"active\" must be true or false");
            o->setActive(v->get<bool>());
        }
        for (const ObjectKeys* part : {&own, &given})
            if (part->unknown)
                fail(o->path(), fmt::format("unknown key \"{}\" on an object", *part->unknown));
        // Unlike the keys above, components and children add up instead of replacing: the prefab's
        // come first, then the instance's. All of an object's components are attached before its
        // first child is made, so the pending list runs from parent to child.
        for (const ObjectKeys* part : {&own, &given})
            if (const json* list = part->values[ObjectKeys::Components]) {
                if (!list->is_array()) fail(o->path(), "\"components\" must be a list");
                for (auto& c : *list) component(c, *o);
            }
        for (const ObjectKeys* part : {&own, &given})
            if (const json* list = part->values[ObjectKeys::Children]) {
                if (!list->is_array()) fail(o->path(), "\"children\" must be a list");
                // The instance's own children get the same depth as the prefab's, so they count
                // towards the nesting limit too.
                for (auto& child : *list) object(child, o, prefabDepth);
            }
    }

    // An object's keys in one pass over its map: the values of those it knows, and the first
    // (in the map's order) it has no use for, faulted once the object exists to name it.
    struct ObjectKeys {
        // Used as indices into `values`, so the order must match the `known` names in readKeys. A
        // new key needs an entry at the same position in both.
        enum Key { Name, Tag, Active, Position, Rotation, Scale, Components, Children, kCount };
        // Null means the key is absent. Otherwise the pointer leads into the JSON tree, which must
        // outlive this struct.
        std::array<const json*, kCount> values{};
        std::optional<std::string> unknown;
    };
    // With `instance` set, "prefab" and "params" are accepted as well. Without it they are unknown
    // keys, so a plain object that has "params" but no "prefab" is a fault.
    static ObjectKeys readKeys(const json& part, bool instance) {
        static constexpr std::string_view known[] = {"name",     "tag",   "active",     "position",
                                                     "rotation", "scale", "components", "children"};
        ObjectKeys keys;
        for (auto it = part.begin(); it != part.end(); ++it) {
            const std::string_view key = it.key();
            // The position found is the enum value: "scale" is at index 5, which is
            // ObjectKeys::Scale.
            const auto* found = std::find(std::begin(known), std::end(known), key);
            if (found != std::end(known))
                keys.values[static_cast<size_t>(found - std::begin(known))] = &*it;
            else if (!(instance && (key == "prefab" || key == "params")) && !keys.unknown)
                keys.unknown = std::string(key);
        }
        return keys;
    }

    // A fault that names no object (prefab expansion): "file: what".
    [[noreturn]] void failPlain(const std::string& what) const {
        throw LoadError{fmt::format("{}: {}", label_, what)};
    }

    // --- SceneResolver ---
    GameObject* object(std::string_view path) override { return scene_.find(path); }

    // Resolves "path:Class" or just "path", splitting at the last colon: "/Door:Button" gives the
    // path "/Door" and the class "Button". Without a class the first component that `accepts`
    // approves is taken, or simply the first one when `accepts` is null. On failure it sets
    // `error` and returns null rather than throwing, so the caller can add the place.
    Component* component(std::string_view reference, bool (*accepts)(Component*),
                         std::string& error) override {
        size_t colon = reference.rfind(':');
        std::string_view path = colon == std::string_view::npos ? reference : reference.substr(0, colon);
        std::string_view cls = colon == std::string_view::npos ? std::string_view() : reference.substr(colon + 1);
        GameObject* o = scene_.find(path);
        if (!o) {
            error = fmt::format("no object at \"{}\"", path);
            return nullptr;
        }
        // Tells a class name that exists nowhere from a known class that this object lacks; the
        // latter is reported after the loop.
        if (!cls.empty() && !ClassRegistry::instance().find(cls)) {
            error = fmt::format("unknown class \"{}\" in \"{}\"", cls, reference);
            return nullptr;
        }
        for (auto& c : o->components()) {
            // A named class is taken as named; the field's own type check then speaks.
            if (!cls.empty() ? c->className() != cls : (accepts && !accepts(c.get()))) continue;
            return c.get();
        }
        error = cls.empty() ? fmt::format("no suitable component on \"{}\"", path)
                            : fmt::format("no {} on \"{}\"", cls, path);
        return nullptr;
    }

    Material* material(std::string_view n) override { return scene_.assets().material(n); }
    AudioClip* audioClip(std::string_view n) override { return scene_.assets().audioClip(n); }
    AnimationClip* animationClip(std::string_view n) override { return scene_.assets().clip(n); }
    Mesh* mesh(std::string_view n) override { return scene_.assets().mesh(n); }

    // Reads a target, an operation and an optional integer argument. `out` is written at the very
    // end, so a failure leaves it as it was.
    bool boundCall(const json& j, BoundCall& out, std::string& error) override {
        if (!j.is_object() || !j.contains("target") || !j["target"].is_string() ||
            !j.contains("op") || !j["op"].is_string()) {
            error = "expected {\"target\": \"/path:Class\", \"op\": \"name\"}";
            return false;
        }
        // No type filter is passed, so a target without a class means the object's first
        // component, and the operation is then sought on that one alone.
        Component* target = component(j["target"].get<std::string>(), nullptr, error);
        if (!target) return false;
        std::string op = j["op"].get<std::string>();
        const OpInfo* info = target->classInfo().op(op);
        if (!info) {
            error = fmt::format("{} has no operation \"{}\"", target->className(), op);
            return false;
        }
        // Stays 0 when "arg" is missing, even for an operation that takes an integer.
        int arg = 0;
        if (j.contains("arg")) {
            if (!info->takesInt) {
                error = fmt::format("{}.{} takes no argument", target->className(), op);
                return false;
            }
            if (std::string e = FieldTraits<int>::read(j["arg"], arg, *this); !e.empty()) {
                error = "\"arg\": " + e;
                return false;
            }
        }
        out = BoundCall{Ref<Component>(target), info, arg};
        return true;
    }

private:
    // Makes the component and attaches it, but leaves its fields for setFields, since they may
    // refer to objects not yet built.
    void component(const json& c, GameObject& o) {
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
            fail(o.path(), "a component needs \"class\"");
        std::string cls = c["class"].get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        if (!info) fail(o.path(), fmt::format("unknown class \"{}\"", cls));
        // A class can be registered and still give nothing here, which is reported apart from an
        // unknown name.
        auto made = info->create();
        if (!made) fail(o.path(), fmt::format("class \"{}\" cannot be made from a scene", cls));
        // Ownership passes to the object; the raw pointer returned is what the pending list keeps.
        Component* comp = o.addComponent(std::move(made));
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                fail(fmt::format("{}: {}.enabled", o.path(), cls), "expected a bool");
            comp->setEnabled(c["enabled"].get<bool>());
        }
        // Stores the address of the JSON element, not a copy, so `c` must be a reference into the
        // tree and never a temporary.
        pending_.push_back(PendingComponent{comp, &c});
    }

    std::string str(const json& j, const char* key, const std::string& where) const {
        if (!j.is_object() || !j.contains(key) || !j[key].is_string())
            fail(where, fmt::format("needs \"{}\" (a string)", key));
        return j[key].get<std::string>();
    }
    // A number within a float's range (a larger one would reach the game as an infinity).
    float number(const json& j, const std::string& where) const {
        float f = 0;
        if (!detail::finiteNumber(j, f)) fail(where, "expected a number within a float's range");
        return f;
    }
    // An optional string, bool or number: `def` when `key` is missing, else a value of that type.
    template <class T>
    T optional(const json& j, const char* key, T def, const std::string& where) const {
        // A parent that is not an object also yields the default, so it goes unnoticed here;
        // callers find that fault through str, which demands an object.
        if (!j.is_object() || !j.contains(key)) return def;
        const json& v = j[key];
        if constexpr (std::is_same_v<T, float>) {
            return number(v, fmt::format("{}: \"{}\"", where, key));
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) fail(where, fmt::format("\"{}\" must be true or false", key));
            return v.get<bool>();
        } else {
            if (!v.is_string()) fail(where, fmt::format("\"{}\" must be a string", key));
            return v.get<std::string>();
        }
    }
    template <class Where>
    Vec3 vec3(const json& j, const Where& where) const {
        // The reader's own message is dropped for one that shows the expected form. placeText runs
        // on failure alone, which keeps the usual case free of string building.
        float f[3];
        if (!detail::readFloats(j, f, 3, 0).empty())
            fail(placeText(where), "expected [x, y, z] within a float's range");
        return {f[0], f[1], f[2]};
    }
    Color colour(const json& j, const std::string& where) const {
        // Filled with ones so that alpha is 1 when the list has three numbers: [1, 0, 0] becomes
        // opaque red.
        float f[4] = {1, 1, 1, 1};
        if (!detail::readFloats(j, f, 4, 1).empty())
            fail(where, "expected [r, g, b(, a)] within a float's range");
        return {f[0], f[1], f[2], f[3]};
    }
    // Reads one animation clip. Tracks and keys keep the file's order, and any fault is reported
    // under the clip's name.
    std::unique_ptr<AnimationClip> clip(const json& c) {
        auto out = std::make_unique<AnimationClip>();
        out->name = str(c, "name", "assets.clips");
        std::string where = "assets.clips." + out->name;
        out->length = optional<float>(c, "length", 1.0f, where);
        out->loop = optional<bool>(c, "loop", false, where);
        if (c.contains("tracks")) {
            if (!c["tracks"].is_array()) fail(where, "\"tracks\" must be a list");
            for (auto& t : c["tracks"]) {
                AnimationClip::Track track;
                track.path = optional<std::string>(t, "path", "", where);
                track.property = str(t, "property", where);
                // Checked at load, so a misspelt property stops the scene here instead of leaving
                // a track with a name nothing matches.
                if (track.property != "position" && track.property != "rotation" &&
                    track.property != "scale" && track.property != "active")
                    fail(where, fmt::format("unknown track property \"{}\"", track.property));
                if (!t.contains("keys") || !t["keys"].is_array()) fail(where, "a track needs \"keys\"");
                for (auto& k : t["keys"]) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                        fail(where, "a key is [time, value]");
                    AnimationClip::Key key;
                    key.time = number(k[0], where);
                    // Each kind of value is stored as a Vec3, with a single number or a boolean in
                    // x and zeros after it: [0.5, true] gives time 0.5 and value {1, 0, 0}.
                    // Anything else must be a list of three numbers.
                    if (k[1].is_number())
                        key.value = Vec3{number(k[1], where), 0, 0};
                    else if (k[1].is_boolean())
                        key.value = Vec3{k[1].get<bool>() ? 1.0f : 0.0f, 0, 0};
                    else
                        key.value = vec3(k[1], where);
                    track.keys.push_back(key);
                }
                out->tracks.push_back(std::move(track));
            }
        }
        return out;
    }

    // The scene and the cache are held by reference, so both must outlive the builder.
    Scene& scene_;
    std::string label_;
    PrefabCache& prefabs_;
    // Filled while objects are built, then walked by setFields and checkFields in that same order.
    std::vector<PendingComponent> pending_;
    // Runs over the whole scene and is not reset between roots or prefabs.
    int objects_ = 0;
};

}  // namespace

void buildScene(Scene& scene, const json& root, const std::string& label, PrefabCache& prefabs) {
    // A misspelt "objects" would otherwise load an empty scene without a word.
    for (const auto& item : root.items())
        if (item.key() != "objects" && item.key() != "assets")
            throw LoadError{fmt::format("{}: unknown top-level key {} (a scene file holds "
                                        "\"objects\" and \"assets\")",
                                        label, quotedPrefix(item.key()))};
    // A file without "objects" is accepted and gives a scene with no objects; the static array
    // lets `list` refer to something that lives on.
    static const json kNoObjects = json::array();
    const auto objects = root.find("objects");
    const json& list = objects == root.end() ? kNoObjects : *objects;
    if (!list.is_array()) throw LoadError{fmt::format("{}: \"objects\" must be a list", label)};
    Builder builder(scene, label, prefabs);
    // Assets must be in place before setFields, where fields look them up by name.
    if (const auto assets = root.find("assets"); assets != root.end()) builder.assets(*assets);
    for (const auto& o : list) builder.object(o, nullptr);
    builder.setFields();
    builder.checkFields();
}

}  // namespace bv
