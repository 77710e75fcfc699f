/*
 * Turns the true-or-false results of the file and JSON readers into exceptions that carry their
 * error text.
 */
#include "engine/scene/json_text.h"

#include <fmt/format.h>

#include "engine/io/input_file.h"
#include "engine/io/json_reader.h"
#include "engine/scene/load_error.h"

namespace bv {

nlohmann::json parseJsonText(std::string_view text, const std::string& label) {
    nlohmann::json out;
    std::string error;
    if (!readJson(text, label, out, error)) throw SceneLoadError{std::move(error)};
    return out;
}

std::string readSceneInput(const std::filesystem::path& file, const std::string& what) {
    std::string text, why;
    // `what` and `why` are joined with no separator, so a caller's `what` has to end in its own
    // space.
    if (!readInputFile(file, kMaxSceneFileBytes, text, why))
        throw SceneInputError{{fmt::format("{}: {}{}", file.string(), what, why)}};
    return text;
}

}  // namespace bv
