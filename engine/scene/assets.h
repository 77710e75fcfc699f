#pragma once
// Named assets of a scene: materials, audio clips, keyframed clips and meshes.
#include <map>
#include <string>
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct Material {
    std::string name;
    Color color;
    std::string texture;
    std::map<std::string, float> floats;
    // Copies every property (colour, texture, numbers) but keeps this material's identity, as a
    // renderer's own material instance takes the look of another.
    void copyPropertiesFrom(const Material& other) {
        color = other.color;
        texture = other.texture;
        floats = other.floats;
    }
};

struct AudioClip {
    std::string name;
    float length = 1;
    std::string file;  // optional sound file for the desktop front end
};

// A keyframed clip. Each track drives one property of the player's object or of a descendant at
// a relative path; values are interpolated linearly between keys ("active" steps).
struct AnimationClip {
    struct Key {
        float time = 0;
        Vec3 value{0, 0, 0};
    };
    struct Track {
        std::string path;      // relative to the player's object; empty = the object itself
        std::string property;  // "position", "rotation" (Euler degrees), "scale" or "active"
        std::vector<Key> keys;
    };
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Track> tracks;
};

struct Mesh {
    std::string name;
    std::string shape = "box";  // box, cylinder, sphere, plane, ...
    Vec3 size{1, 1, 1};
};

}  // namespace bv
