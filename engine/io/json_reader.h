#pragma once
// The one reader of the game's JSON files: scenes, prefabs, the build list and the settings file.
// Comments are allowed. Nesting is refused past kMaxJsonDepth: the game's own files nest a dozen
// levels at most, and one nesting thousands deep would overflow the stack when its values are
// later copied or printed. A fault is one line, "LABEL:LINE:COLUMN: what" (or "LABEL: what" when
// the parser keeps no position), which never quotes the text it read: a setting cut short there
// may be a secret, and a scene's value may be 70 KB long.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bv {

inline constexpr int kMaxJsonDepth = 256;

// Parses `text` into `out` (nlohmann::json or nlohmann::ordered_json). False when it is not
// JSON, with `error` the one-line message naming `label` and where.
template <class Json>
bool readJson(std::string_view text, std::string_view label, Json& out, std::string& error);

namespace json_reader {

struct TooDeep {};  // thrown out of the parse by the depth guard

// The messages, written once for every kind of file.
std::string syntaxFault(std::string_view text, std::string_view label, std::size_t byte,
                        std::string_view what);
std::string depthFault(std::string_view label);
std::string valueFault(std::string_view label, std::string_view what);

}  // namespace json_reader

template <class Json>
bool readJson(std::string_view text, std::string_view label, Json& out, std::string& error) {
    using Event = typename Json::parse_event_t;
    auto guard = [](int depth, Event event, Json&) {
        if (depth >= kMaxJsonDepth && (event == Event::object_start || event == Event::array_start))
            throw json_reader::TooDeep{};
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), guard, true, /*ignore_comments=*/true);
        return true;
    } catch (const typename Json::parse_error& e) {
        error = json_reader::syntaxFault(text, label, e.byte, e.what());
    } catch (const json_reader::TooDeep&) {
        error = json_reader::depthFault(label);
    } catch (const typename Json::exception& e) {
        // Read to the end but refused, e.g. a number beyond a double ("1e999"): no position kept.
        error = json_reader::valueFault(label, e.what());
    }
    return false;
}

}  // namespace bv
