#pragma once
// Reading a scene from its JSON file (docs/scene_format.md). A bad file never crashes the game:
// the scene is not made and `error` says what was wrong and where — file:line:column for a JSON
// error; file, object path, component and field for an unknown class, field or operation, a value
// of the wrong type and a reference that leads nowhere.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace bv {

class Scene;

// Reads `file`; prefabs come from the "prefabs" folder beside it.
std::unique_ptr<Scene> readSceneFile(const std::filesystem::path& file, const std::string& name,
                                     int buildIndex, std::string& error);

// The same from text already in memory; `label` names it in messages.
std::unique_ptr<Scene> readSceneText(std::string_view text, const std::string& label,
                                     const std::filesystem::path& prefabDir,
                                     const std::string& name, int buildIndex, std::string& error);

}  // namespace bv
