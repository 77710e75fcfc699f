/*
 * Chooses a material's pattern: a "pattern" float within the enum's range wins, otherwise the name
 * is searched for known words, and Plain is the last resort. Glow must stay the highest enum
 * value, as it is the upper bound of the check.
 */
#include "frontends/desktop/render/material_look.h"

#include <array>
#include <utility>

#include "engine/scene/assets.h"

namespace bv {

Pattern patternOf(const Material& material) {
    if (auto it = material.floats.find("pattern"); it != material.floats.end()) {
        const int p = static_cast<int>(it->second);
        if (p >= 0 && p <= static_cast<int>(Pattern::Glow)) return static_cast<Pattern>(p);
    }
    // The first word of the name that names a pattern.
    static constexpr std::array<std::pair<std::string_view, Pattern>, 13> kWords{{
        {"asphalt", Pattern::Asphalt}, {"kerb", Pattern::Kerb}, {"grass", Pattern::Grass},
        {"brick", Pattern::Brick}, {"plaster", Pattern::Plaster}, {"glass", Pattern::Glass},
        {"stone", Pattern::Stone}, {"pavement", Pattern::Pavement}, {"tyre", Pattern::Wheel},
        {"wheel", Pattern::Wheel}, {"metal", Pattern::Metal}, {"lamp", Pattern::Glow},
        {"marker", Pattern::Glow},
    }};
    // The table's order decides, not the place in the name: "stone kerb" gives Kerb. Case matters.
    for (const auto& [word, pattern] : kWords)
        if (material.name.find(word) != std::string::npos) return pattern;
    return Pattern::Plain;
}

}  // namespace bv
