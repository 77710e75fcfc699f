#pragma once
// The scene loader's face of the one JSON reader (engine/io/json_reader.h) and the input file
// reader: faults thrown as SceneLoadError, for the load's one error line.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bv {

// Parses `text`; a fault throws SceneLoadError naming `label` and the position.
nlohmann::json parseJsonText(std::string_view text, const std::string& label);

// The whole of `file` (a regular file within the scene size limit); otherwise throws
// SceneInputError "FILE: `what` why" (`what` may be empty, or e.g. "prefab \"box\" ").
std::string readSceneInput(const std::filesystem::path& file, const std::string& what = {});

}  // namespace bv
