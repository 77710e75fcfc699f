#pragma once
// Lights as scene components: a "directional" light shines along its object's +Z (the sun); an
// "ambient" light lights everything evenly from the sky. A scene sets one of each.
#include <string_view>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/math/maths.h"

namespace bv {

enum class LightType { Directional, Ambient };
template <>
struct EnumNames<LightType> {
    static constexpr const char* typeName = "light type";
    static constexpr std::string_view names[] = {"directional", "ambient"};
};

class Light : public Component {
public:
    static constexpr const char* kClassName = "Light";
    static void bind(Binding<Light>& b);
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
};

}  // namespace bv
