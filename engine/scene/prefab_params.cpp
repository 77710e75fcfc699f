/*
 * Walks a prefab's JSON tree and puts an instance's values in place of its placeholders. A string
 * that is one whole placeholder takes the value with its JSON type, while placeholders inside
 * longer text or in object keys are spliced in as text. Inserted values are not scanned again, so
 * a value that itself contains "${X}" stays literal.
 */
#include "engine/scene/prefab_params.h"

#include <fmt/format.h>

#include "engine/scene/load_error.h"

namespace bv {
namespace {

using json = nlohmann::json;

// A string goes in without quotes, any other value as its JSON text: true gives "true".
std::string paramText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string substituteText(const std::string& s, const json& params, const std::string& prefab) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t open = s.find("${", i);
        size_t close = open == std::string::npos ? open : s.find('}', open);
        // With no placeholder left, or an unclosed "${", the rest is copied as it stands.
        if (close == std::string::npos) {
            out += s.substr(i);
            break;
        }
        // In "a${K}b" open is 1 and close is 4, so the key is the one character at 3 and the scan
        // resumes at 5.
        std::string key = s.substr(open + 2, close - open - 2);
        if (!params.contains(key))
            throw SceneLoadError{fmt::format("prefab \"{}\": no parameter \"{}\" given", prefab, key)};
        out += s.substr(i, open - i) + paramText(params[key]);
        i = close + 1;
    }
    return out;
}

}  // namespace

void substitutePrefabParams(json& node, const json& params, const std::string& prefab) {
    if (node.is_object()) {
        bool keyed = false;
        for (auto& [key, value] : node.items()) {
            substitutePrefabParams(value, params, prefab);
            keyed = keyed || key.find("${") != std::string::npos;
        }
        if (!keyed) return;
        // Keys take parameters too, so a prefab can name a field after its instance
        // ("${OWNROOT}": "/gameplay/levels/level6/p1").
        json out = json::object();
        // Values were already substituted above and are only moved; if two keys come out equal,
        // the later one replaces the earlier.
        for (auto& [key, value] : node.items())
            out[key.find("${") == std::string::npos ? key : substituteText(key, params, prefab)] =
                std::move(value);
        node = std::move(out);
        return;
    }
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (s.find("${") == std::string::npos) return;
        if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}' &&
            s.find("${", 2) == std::string::npos) {
            std::string key = s.substr(2, s.size() - 3);
            // "${N}" with N = 3 becomes the number 3, not "3". A key not found falls through to
            // substituteText, which throws or, for "${A}b}", finds the key A.
            if (params.contains(key)) {
                node = params[key];
                return;
            }
        }
        node = substituteText(s, params, prefab);
    } else if (node.is_array()) {
        for (auto& child : node) substitutePrefabParams(child, params, prefab);
    }
}

}  // namespace bv
