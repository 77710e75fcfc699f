#include "frontends/desktop/desktop_layer.h"

#include <algorithm>

namespace bv {
namespace {

// A function-local list, so that registrations from other files' static initialisers find it
// built whatever order those run in.
std::vector<DesktopLayerEntry>& registry() {
    static std::vector<DesktopLayerEntry> entries;
    return entries;
}

}  // namespace

DesktopLayerRegistration::DesktopLayerRegistration(int order, const char* name,
                                                   DesktopLayerFactory make) {
    registry().push_back({order, name, std::move(make)});
}

std::vector<DesktopLayerEntry> registeredDesktopLayers() {
    auto entries = registry();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return entries;
}

}  // namespace bv
