#pragma once
// Building a scene's objects, components and assets from its parsed JSON: prefab instances
// expanded, every field set once all objects exist so that references may point anywhere.
#include <string>

#include <nlohmann/json.hpp>

namespace bv {

class PrefabCache;
class Scene;

// Fills `scene` from `root` (a scene file's object); a fault throws SceneLoadError that names
// `label` and where in the file.
void buildScene(Scene& scene, const nlohmann::json& root, const std::string& label,
                PrefabCache& prefabs);

}  // namespace bv
