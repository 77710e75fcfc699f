#pragma once
// Prefab files by name for one scene load, each looked up once however many instances it has;
// the parsed files themselves are kept for the process (parsed_file_cache.h), and so are the
// copies that instances' parameters made, while those files stay the same.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bv {

// One per scene load.
class PrefabCache {
public:
    explicit PrefabCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The prefab `name` from the folder; a fault throws SceneLoadError.
    const nlohmann::json& get(const std::string& name);
    // The prefab `name` with `params` put in (prefab_params.h). The same prefab with the same
    // parameters, in this load or a later one, is the copy made the first time; a fault throws
    // SceneLoadError. The value stays valid while this cache lives.
    const nlohmann::json& withParams(const std::string& name, const nlohmann::json& params);

private:
    std::filesystem::path dir_;
    std::map<std::string, const nlohmann::json*, std::less<>> thisLoad_;
    // The copies this load used, kept even if a file parsed since replaces them for later loads.
    std::vector<std::shared_ptr<const nlohmann::json>> used_;
};

}  // namespace bv
