/*
 * Resolves a console name to an object or a component by reading it from left to right. resolve()
 * picks the start, which is either an object path or a class in the scene, and then loops over the
 * ':' and '.' steps that follow. Each step cuts its own text off the front of a shared view and
 * replaces the Named it was given, so steps chain in whatever order the name has them. The two
 * public lookups share this walk and differ in the end they accept: resolveObject turns a
 * component into its object, while resolveTarget refuses a bare object.
 */
#include "frontends/common/target_resolver.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "frontends/common/console_values.h"

namespace bv {
namespace {

// What a name has led to so far: an object or a component, and the text that led there.
struct Named {
    // After a successful step exactly one of the two pointers is set. carrier() dereferences
    // `object` when there is no component, so it must not be called on a default-built Named.
    GameObject* object = nullptr;
    Component* component = nullptr;
    // The start of the typed name up to the last step taken, copied so that messages can quote it.
    std::string text;
    GameObject& carrier() const { return component ? *component->gameObject() : *object; }
};

bool isDelimiter(char c) {
    return c == '.' || c == ':';
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::vector<std::string> childNames(const GameObject& o) {
    std::vector<std::string> names;
    for (auto& c : o.children()) names.push_back(c->name());
    return names;
}

std::vector<std::string> componentNames(const GameObject& o) {
    std::vector<std::string> names;
    for (auto& c : o.components()) names.emplace_back(c->className());
    return names;
}

// Says how far a path leads before it stops, and what was there to take.
[[noreturn]] void noObjectAt(const Scene& scene, std::string_view path) {
    std::vector<std::string> parts;
    // Skips the leading slash. The path passed in starts with one, so it is never empty here.
    std::string_view rest = path.substr(1);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        parts.emplace_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    std::string prefix;
    const GameObject* at = nullptr;
    // Extends the prefix one name at a time until the lookup fails. With only /town present,
    // /town/bins/x stops at /town, and the message lists the children of /town.
    for (const auto& part : parts) {
        const GameObject* next = scene.find(prefix + "/" + part);
        if (!next) break;
        prefix += "/" + part;
        at = next;
    }
    // Not even the first name matched, so the roots are the useful choices to show.
    if (!at) {
        std::vector<std::string> roots;
        for (auto& r : scene.roots()) roots.push_back("/" + r->name());
        throw CommandError(fmt::format("no object at {} in scene \"{}\" (its roots: {})", path,
                                       scene.name(), joinNames(roots)));
    }
    throw CommandError(fmt::format("no object at {}: {} has the children {}", path, prefix,
                                   joinNames(childNames(*at))));
}

// Reads "Name" or "Name#N" from the front of `rest`; `index` stays -1 without "#N".
std::string takeName(std::string_view& rest, int& index, std::string_view whole) {
    // Stops before a delimiter, '#' or '[' and leaves that character in `rest` for the caller.
    // "Bin#2.next" gives the name "Bin", index 2 and the rest ".next".
    size_t end = 0;
    while (end < rest.size() && !isDelimiter(rest[end]) && rest[end] != '#' && rest[end] != '[')
        ++end;
    std::string name(rest.substr(0, end));
    rest.remove_prefix(end);
    index = -1;
    if (!rest.empty() && rest.front() == '#') {
        size_t digits = 1;
        while (digits < rest.size() && !isDelimiter(rest[digits])) ++digits;
        index = static_cast<int>(parseWhole(rest.substr(1, digits - 1),
                                            fmt::format("the number after # in {}", whole), 0,
                                            1'000'000));
        rest.remove_prefix(digits);
    }
    // Checked after the number has been read, so "#3" alone also ends here. An empty name never
    // reaches a caller.
    if (name.empty()) throw CommandError(fmt::format("{}: a name is missing", inQuotes(whole)));
    return name;
}

[[noreturn]] void noSuchClass(const Scene& scene, const std::string& cls) {
    // A registered class that has no component here gets a different message from a word that is
    // no class at all.
    if (ClassRegistry::instance().find(cls))
        throw CommandError(fmt::format("no {} in scene \"{}\"", cls, scene.name()));
    // The word may be an object's name typed without its path, so the hint offers that path.
    std::string hint;
    if (const GameObject* o = scene.findByName(cls))
        hint = fmt::format(" (an object is named by its path: {})", o->path());
    throw CommandError(fmt::format("no class named \"{}\"{}", cls, hint));
}

// Expects `rest` to be the whole name still, and leaves it at the first step after the class.
Named classBase(const Scene& scene, std::string_view& rest, std::string_view whole) {
    int index = -1;
    std::string cls = takeName(rest, index, whole);
    std::vector<Component*> found;
    for (Component* c : scene.components())
        if (c->className() == cls) found.push_back(c);
    if (found.empty()) noSuchClass(scene, cls);
    // Several matches without #N are refused rather than settled by taking the first, and the
    // message lists the objects that carry them. An explicit #0 is accepted.
    if (index < 0 && found.size() > 1) {
        std::vector<std::string> where;
        for (Component* c : found) where.push_back(c->gameObject()->path());
        throw CommandError(
            fmt::format("{} components of class {} in scene \"{}\" (on {}): write {}#N or /path:{}",
                        found.size(), cls, scene.name(), joinNames(where), cls, cls));
    }
    // Three matches allow 0 to 2. The size is cast to int because comparing an index of -1 as
    // unsigned would make it huge and fail this test.
    if (index >= static_cast<int>(found.size()))
        throw CommandError(fmt::format("{}#{}: the scene has only {} of class {} (from #0)", cls,
                                       index, found.size(), cls));
    Component* c = found[static_cast<size_t>(index < 0 ? 0 : index)];
    // The consumed text is the whole minus what is left: "Bin#2.next" with ".next" remaining gives
    // "Bin#2".
    return Named{nullptr, c, std::string(whole.substr(0, whole.size() - rest.size()))};
}

// ":Class" or ":Class#N" on what was named so far.
void applyClass(Named& at, std::string_view& rest, std::string_view whole) {
    rest.remove_prefix(1);
    int index = -1;
    std::string cls = takeName(rest, index, whole);
    // Going through the carrier lets ":Class" follow a component as well, where it selects among
    // the components of the same object.
    GameObject& object = at.carrier();
    int seen = 0;
    for (auto& c : object.components()) {
        if (c->className() != cls) continue;
        // Counts only components of this class, so #1 is the second match whatever lies between.
        // Without a number the first match is taken, even if the object has several.
        if (seen++ == (index < 0 ? 0 : index)) {
            at = Named{nullptr, c.get(), std::string(whole.substr(0, whole.size() - rest.size()))};
            return;
        }
    }
    if (seen == 0)
        throw CommandError(fmt::format("{} has no {} (its components: {})", object.path(), cls,
                                       joinNames(componentNames(object))));
    throw CommandError(fmt::format("{} has only {} of class {} (from #0), not #{}", object.path(),
                                   seen, cls, index));
}

// ".field" or ".field[I]" on a component.
void applyField(Named& at, std::string_view& rest, std::string_view whole) {
    rest.remove_prefix(1);
    int unused = -1;
    std::string name = takeName(rest, unused, whole);
    if (!at.component)
        throw CommandError(
            fmt::format("{} is an object; a field belongs to a component: write "
                        "{}:Class.{}",
                        at.text, at.text, name));
    const Component& c = *at.component;
    const FieldInfo* field = c.classInfo().field(name);
    if (!field) {
        std::vector<std::string> names;
        for (auto& f : c.classInfo().fields()) names.push_back(f.name);
        throw CommandError(fmt::format("{} has no field \"{}\" (its fields: {})", c.className(),
                                       name, joinNames(names)));
    }
    // The label leaves out any index, because messages about the field as a whole use it. `text`
    // below includes the index.
    const std::string label = fmt::format("{}.{}", at.text, name);
    if (!isReferenceType(field->typeName))
        throw CommandError(
            fmt::format("{} is a {}, not a reference to an object", label, field->typeName));
    const bool isList = field->typeName.starts_with("list of ");
    int index = -1;
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        if (close == std::string_view::npos)
            throw CommandError(fmt::format("{}: a ] is missing", inQuotes(whole)));
        if (!isList)
            throw CommandError(fmt::format("{} is a {}, not a list", label, field->typeName));
        // The view starts at '[', so for "[3]" `close` is 2, the digits are one character long and
        // three characters are removed.
        index = static_cast<int>(parseWhole(rest.substr(1, close - 1),
                                            fmt::format("the index in {}", whole), 0, 1'000'000));
        rest.remove_prefix(close + 1);
    } else if (isList) {
        throw CommandError(
            fmt::format("{} is a {}: name an entry, {}[0]", label, field->typeName, label));
    }
    const std::string text(whole.substr(0, whole.size() - rest.size()));
    // A single reference is tried as a component first, which keeps a following ".field" possible.
    // List entries skip this and are looked up as objects.
    if (index < 0)
        if (Component* held = field->component(c)) {
            at = Named{nullptr, held, text};
            return;
        }
    if (GameObject* held = field->object(c, index)) {
        at = Named{held, nullptr, text};
        return;
    }
    // Nothing came back for this index, so the entry count decides whether it lies past the end or
    // names an entry that holds nothing.
    if (index >= 0) {
        auto size = field->number(c).value_or(0);
        if (index >= size)
            throw CommandError(fmt::format("{} has {} entries, so there is no [{}]", label,
                                           numberText(size), index));
        throw CommandError(fmt::format("{} holds none", text));
    }
    throw CommandError(fmt::format("{} holds none", label));
}

Named resolve(const Scene& scene, std::string_view whole) {
    if (whole.empty()) throw CommandError("an object or component name is empty");
    Named at;
    std::string_view rest = whole;
    if (whole.front() == '/') {
        // The full text is tried before any splitting, so an object whose own name contains a dot
        // or colon is found directly.
        if (GameObject* o = scene.find(whole)) return Named{o, nullptr, std::string(whole)};
        // The longest prefix that is an object; names may hold dots or colons themselves.
        for (size_t pos = whole.size() - 1; pos > 0 && !at.object; --pos)
            if (isDelimiter(whole[pos]))
                if (GameObject* o = scene.find(whole.substr(0, pos))) {
                    // The scan runs from the end, so for "/town/bin.v2:Truck" the prefix
                    // "/town/bin.v2" is tried before "/town/bin".
                    at = Named{o, nullptr, std::string(whole.substr(0, pos))};
                    // The delimiter stays at the front, since the loop below chooses the step by
                    // it.
                    rest = whole.substr(pos);
                }
        if (!at.object) {
            // Without a matching prefix, the report covers the text before the first delimiter:
            // "/a/b:Truck" is explained as "/a/b".
            size_t end = whole.find_first_of(".:");
            noObjectAt(scene, whole.substr(0, end));
        }
    } else {
        at = classBase(scene, rest, whole);
    }
    // Each step removes at least its delimiter or throws, so the loop ends. Text such as "[0]"
    // straight after a class name matches neither step and is rejected.
    while (!rest.empty()) {
        if (rest.front() == ':')
            applyClass(at, rest, whole);
        else if (rest.front() == '.')
            applyField(at, rest, whole);
        else
            throw CommandError(fmt::format("{}: cannot read \"{}\"", inQuotes(whole), rest));
    }
    return at;
}

}  // namespace

bool isReferenceType(std::string_view type) {
    // Removes the eight characters of the prefix, so "list of int" is judged as "int".
    if (type.starts_with("list of ")) type.remove_prefix(8);
    static constexpr std::string_view plain[] = {
        "bool",   "int",      "float",      "string", "vector", "vector2",        "rotation",
        "colour", "material", "audio clip", "clip",   "mesh",   "bound operation"};
    for (auto p : plain)
        if (type == p) return false;
    // Whatever the table does not list counts as a reference, so a new plain type has to be added
    // there or applyField will try to follow it.
    return true;
}

GameObject& resolveObject(const Scene& scene, std::string_view name) {
    return resolve(scene, name).carrier();
}

Component& resolveTarget(const Scene& scene, std::string_view name) {
    Named at = resolve(scene, name);
    // With no component set, `object` is non-null, which the message relies on.
    if (!at.component)
        throw CommandError(fmt::format("{} is an object, not a component: add :Class (it has {})",
                                       at.text, joinNames(componentNames(*at.object))));
    return *at.component;
}

}  // namespace bv
