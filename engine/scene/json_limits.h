#pragma once
// Limits on the JSON files the game reads (scenes, prefabs, settings). The game's own files nest
// a dozen levels at most; one nesting thousands deep would overflow the stack when its values are
// later copied or printed, so parsing refuses it.
#include <nlohmann/json.hpp>

namespace bv {

inline constexpr int kMaxJsonDepth = 256;

// Thrown out of json::parse by refuseDeepNesting.
struct JsonTooDeep {};

// The parser callback to give json::parse (or ordered_json::parse):
//   Json::parse(first, last, refuseDeepNesting<Json>, true, true)
template <class Json>
bool refuseDeepNesting(int depth, typename Json::parse_event_t event, Json&) {
    using Event = typename Json::parse_event_t;
    if (depth >= kMaxJsonDepth && (event == Event::object_start || event == Event::array_start))
        throw JsonTooDeep{};
    return true;
}

}  // namespace bv
