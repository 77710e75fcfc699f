/*
 * Reads a scene from a file or from text and turns the exceptions of parsing and building into a
 * null result with a message in `error`. Both entry points obtain a JSON root in their own way and
 * then share one build step. `error` is not touched on success, so callers should judge by the
 * returned pointer.
 */
#include "engine/scene/scene_file.h"

#include <fmt/format.h>

#include "engine/core/message_text.h"
#include "engine/scene/json_text.h"
#include "engine/scene/load_error.h"
#include "engine/scene/parsed_file_cache.h"
#include "engine/scene/prefab_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_builder.h"

namespace bv {
namespace {

using json = nlohmann::json;

// The scene from its parsed file; a fault sets `error` and makes none.
std::unique_ptr<Scene> buildParsed(const json& root, const std::string& label,
                                   const std::filesystem::path& prefabDir, const std::string& name,
                                   int buildIndex, std::string& error) {
    try {
        if (!root.is_object())
            throw SceneLoadError{fmt::format("{}: a scene file is one JSON object", label)};
        // Lives for this one build. That is long enough, because the builder's pointers into it
        // are gone once buildScene returns.
        PrefabCache prefabs(prefabDir);
        // Held by a unique_ptr so that a half-built scene is destroyed when the build throws.
        auto scene = std::make_unique<Scene>(name, buildIndex);
        buildScene(*scene, root, label, prefabs);
        return scene;
    } catch (const SceneLoadError& e) {
        error = shortMessage(e.message);
    } catch (const json::exception& e) {
        // The library's own exceptions know nothing of the file, so the label is added here.
        error = shortMessage(fmt::format("{}: {}", label, e.what()));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Scene> readSceneText(std::string_view text, const std::string& label,
                                     const std::filesystem::path& prefabDir,
                                     const std::string& name, int buildIndex, std::string& error) {
    json root;
    try {
        root = parseJsonText(text, label);
    } catch (const SceneLoadError& e) {
        error = shortMessage(e.message);
        return nullptr;
    }
    return buildParsed(root, label, prefabDir, name, buildIndex, error);
}

std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, const std::string& name,
                                     int buildIndex, std::string& error) {
    // Points at the tree parsedFile returns instead of copying it, so that tree must stay
    // unchanged until the build ends.
    const json* root = nullptr;
    try {
        root = &parsedFile(file);
    } catch (const SceneInputError& e) {
        error = oneLine(e.message);
        return nullptr;
    } catch (const SceneLoadError& e) {
        error = shortMessage(e.message);
        return nullptr;
    }
    return buildParsed(*root, file.string(), file.parent_path() / "prefabs", name, buildIndex,
                       error);
}

}  // namespace bv
