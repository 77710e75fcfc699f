#pragma once
#include <string_view>

namespace bv {

// Whether `name` names a file inside its folder (a scene of build.json, a prefab): not empty, no
// '/', no "..", no NUL.
bool isPlainName(std::string_view name);

}  // namespace bv
