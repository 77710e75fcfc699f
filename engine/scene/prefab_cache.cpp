#include "engine/scene/prefab_cache.h"

#include <fmt/format.h>

#include "engine/scene/load_error.h"
#include "engine/scene/parsed_file_cache.h"
#include "engine/scene/plain_name.h"

namespace bv {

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

}  // namespace bv
