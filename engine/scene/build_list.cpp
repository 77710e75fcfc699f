#include "engine/scene/build_list.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/plain_name.h"

namespace bv {

int BuildList::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

bool BuildList::load(const std::filesystem::path& directory, BuildList& out, std::string& error) {
    auto file = directory / "build.json";
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {  // a syntax error names its line and column
        error = file.string() + ": " + e.what();
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = file.string() + ": expected {\"scenes\": [\"name\", ...]}";
        return false;
    }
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
