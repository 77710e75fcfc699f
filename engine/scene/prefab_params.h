#pragma once
// A prefab instance's parameters: "${KEY}" in the prefab's strings and keys takes the value the
// instance gives for KEY.
#include <string>

#include <nlohmann/json.hpp>

namespace bv {

// Replaces the parameters in `node` in place; a parameter the instance does not give throws
// SceneLoadError naming `prefab`.
void substitutePrefabParams(nlohmann::json& node, const nlohmann::json& params,
                            const std::string& prefab);

}  // namespace bv
