#include "engine/scene/scene_file.h"

#include <fmt/format.h>

#include "engine/core/message_text.h"
#include "engine/scene/json_text.h"
#include "engine/scene/load_error.h"
#include "engine/scene/prefab_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_builder.h"

namespace bv {

std::unique_ptr<Scene> readSceneText(std::string_view text, const std::string& label,
                                     const std::filesystem::path& prefabDir,
                                     const std::string& name, int buildIndex, std::string& error) {
    using json = nlohmann::json;
    try {
        json root = parseJsonText(text, label);
        if (!root.is_object())
            throw SceneLoadError{fmt::format("{}: a scene file is one JSON object", label)};
        PrefabCache prefabs(prefabDir);
        auto scene = std::make_unique<Scene>(name, buildIndex);
        buildScene(*scene, root, label, prefabs);
        return scene;
    } catch (const SceneLoadError& e) {
        error = shortMessage(e.message);
    } catch (const json::exception& e) {
        error = shortMessage(fmt::format("{}: {}", label, e.what()));
    }
    return nullptr;
}

std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, const std::string& name,
                                     int buildIndex, std::string& error) {
    std::string text;
    try {
        text = readSceneInput(file);
    } catch (const SceneLoadError& e) {
        error = oneLine(e.message);
        return nullptr;
    }
    return readSceneText(text, file.string(), file.parent_path() / "prefabs", name, buildIndex, error);
}

}  // namespace bv
