#include "engine/scene/prefab_cache.h"

#include <fmt/format.h>

#include "engine/scene/load_error.h"
#include "engine/scene/parsed_file_cache.h"
#include "engine/scene/plain_name.h"
#include "engine/scene/prefab_params.h"

namespace bv {
namespace {

// A prefab with an instance's parameters put in: a scene built again (each level, each retry)
// has the same instances, and copying and substituting a level's prefab is most of building it.
struct Substituted {
    const nlohmann::json* base = nullptr;  // the parsed prefab it was made from
    std::uint64_t generation = 0;          // parsedFilesGeneration() when it was made
    std::shared_ptr<const nlohmann::json> value;
};

std::map<std::string, Substituted, std::less<>>& substituted() {
    static std::map<std::string, Substituted, std::less<>> made;
    return made;
}

}  // namespace

const nlohmann::json& PrefabCache::get(const std::string& name) {
    if (!isPlainName(name))
        throw SceneLoadError{fmt::format("prefab name \"{}\" is not a plain name", name)};
    // Within one load each prefab is looked at once, however many instances it has.
    if (auto it = thisLoad_.find(name); it != thisLoad_.end()) return *it->second;
    auto file = dir_ / (name + ".json");
    const nlohmann::json& value = parsedFile(file, fmt::format("prefab \"{}\" ", name));
    if (!value.is_object())
        throw SceneLoadError{fmt::format("{}: a prefab is one object", file.string())};
    thisLoad_.emplace(name, &value);
    return value;
}

const nlohmann::json& PrefabCache::withParams(const std::string& name, const nlohmann::json& params) {
    const nlohmann::json& base = get(name);
    std::string key = dir_.string();
    key += '\n';
    key += name;
    key += '\n';
    key += params.dump();
    Substituted& entry = substituted()[key];
    const std::uint64_t generation = parsedFilesGeneration();
    if (!entry.value || entry.base != &base || entry.generation != generation) {
        auto made = std::make_shared<nlohmann::json>(base);
        substitutePrefabParams(*made, params, name);
        entry = Substituted{&base, generation, std::move(made)};
    }
    used_.push_back(entry.value);
    return *entry.value;
}

}  // namespace bv
