#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

// The scenes of the game by position; scenes/build.json.
struct BuildList {
    std::filesystem::path directory;  // where "<name>.json" files live
    std::vector<std::string> scenes;
    int indexOf(std::string_view name) const;
    // Reads build.json from `directory`; error set on failure.
    static bool load(const std::filesystem::path& directory, BuildList& out, std::string& error);
};

}  // namespace bv
