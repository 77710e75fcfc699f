/*
 * Turns build.json into an ordered list of scene names, in which a scene's position in the array
 * is its index. Reading, parsing, the shape check and the name checks run in that order, and the
 * first to fail fills the error text and ends the load.
 */
#include "engine/scene/build_list.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/input_file.h"
#include "engine/io/json_reader.h"
#include "engine/scene/plain_name.h"

namespace bv {

// Of duplicate names the first position wins; -1 means the name is not listed.
int BuildList::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

bool BuildList::load(const std::filesystem::path& directory, BuildList& out, std::string& error) {
    auto file = directory / "build.json";
    std::string text, why;
    if (!readInputFile(file, kMaxSceneFileBytes, text, why)) {
        error = fmt::format("{}: {}", file.string(), why);
        return false;
    }
    nlohmann::json j;
    if (!readJson(text, file.string(), j, error)) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = file.string() + ": expected {\"scenes\": [\"name\", ...]}";
        return false;
    }
    // A failure above leaves `out` as it was; a bad entry below leaves it holding the names
    // accepted before it.
    out.directory = directory;
    out.scenes.clear();
    for (auto& s : j["scenes"]) {
        if (!s.is_string()) {
            error = file.string() + ": every entry of \"scenes\" must be a scene name";
            return false;
        }
        // A scene is a file in this folder; a path would load whatever it leads to.
        if (!isPlainName(s.get_ref<const std::string&>())) {
            error = fmt::format("{}: scene name {:?} is not a plain file name", file.string(),
                                s.get_ref<const std::string&>());
            return false;
        }
        out.scenes.push_back(s.get<std::string>());
    }
    return true;
}

}  // namespace bv
