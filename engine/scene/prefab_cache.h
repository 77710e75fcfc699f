#pragma once
// Prefab files by name, parsed once per process and again only when their text changed, so
// reloading a scene (a retry, the next level) does not parse its prefabs again.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace bv {

// One per scene load; the parsed files live in a cache shared by every load of the process.
class PrefabCache {
public:
    explicit PrefabCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The prefab `name` from the folder; a fault throws SceneLoadError.
    const nlohmann::json& get(const std::string& name);

private:
    std::filesystem::path dir_;
    std::map<std::string, const nlohmann::json*, std::less<>> thisLoad_;
};

}  // namespace bv
