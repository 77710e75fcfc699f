#pragma once
// JSON files of scenes and prefabs by path, parsed once per process and again only when their
// text changed, so reloading a scene (a retry, the next level) parses neither it nor its prefabs
// again.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace bv {

// The parsed contents of `file`. A file that cannot be read throws SceneInputError ("FILE: `what`
// why"); text that is not JSON throws SceneLoadError naming the file and the position. The value
// stays valid until the same file is read again.
const nlohmann::json& parsedFile(const std::filesystem::path& file, const std::string& what = {});

// How many parses `parsedFile` has made in this process: every value it handed out is unchanged
// while this stays the same.
std::uint64_t parsedFilesGeneration();

}  // namespace bv
