#pragma once
// Reading JSON text from a file or memory for the scene loader: comments allowed, nesting depth
// limited, errors as "label:line:column: what".
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bv {

// Parses `text`; a fault throws SceneLoadError naming `label` and the position.
nlohmann::json parseJsonText(std::string_view text, const std::string& label);

// The whole of `file` as bytes; `ok` false when it cannot be opened.
std::string readFileText(const std::filesystem::path& file, bool& ok);

}  // namespace bv
