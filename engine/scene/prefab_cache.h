#pragma once
// Prefab files by name for one scene load, each looked up once however many instances it has;
// the parsed files themselves are kept for the process (parsed_file_cache.h).
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace bv {

// One per scene load.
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
