#pragma once
// The fault that stops a scene load: thrown by the JSON text reader, the prefab cache and the
// scene builder, and turned into the load's one error line by readSceneText.
#include <string>

namespace bv {

struct SceneLoadError {
    std::string message;
};

// A scene or prefab file that cannot be read at all (missing, not a regular file, too large).
struct SceneInputError : SceneLoadError {};

}  // namespace bv
