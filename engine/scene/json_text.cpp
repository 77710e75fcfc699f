#include "engine/scene/json_text.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/scene/json_limits.h"
#include "engine/scene/load_error.h"

namespace bv {
namespace {

using json = nlohmann::json;

std::string lineColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("{}:{}", line, column);
}

}  // namespace

json parseJsonText(std::string_view text, const std::string& label) {
    try {
        return json::parse(text.begin(), text.end(), refuseDeepNesting<json>, true,
                           /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // e.byte is one past the offending character.
        std::string what = e.what();
        size_t cut = what.find("]: ");
        if (cut != std::string::npos) what = what.substr(cut + 3);
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw SceneLoadError{fmt::format("{}:{}: {}", label, lineColumn(text, at), what)};
    } catch (const json::out_of_range& e) {
        // A number beyond a double ("1e999"); nlohmann keeps no position for it, only the number.
        std::string what = e.what();
        throw SceneLoadError{fmt::format("{}: {}", label, what.substr(what.find("] ") + 2))};
    } catch (const JsonTooDeep&) {
        throw SceneLoadError{fmt::format("{}: arrays and objects nest deeper than {} levels", label,
                                         kMaxJsonDepth)};
    }
}

std::string readFileText(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace bv
