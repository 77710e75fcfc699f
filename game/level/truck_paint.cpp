/*
 * Recolours a truck body by copying one list material's properties over the first materials of its
 * renderer. truckslection takes the colour from the preferences and passes it to paintTruck, which
 * checks list, colour, body, renderer and entry in turn before it changes anything.
 */
#include "game/level/truck_paint.h"

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/render/render.h"
#include "engine/scene/assets.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

void paintTruck(const Component& reporter, const std::vector<Material*>& materials,
                const Ref<GameObject>& truckBody, int colour, int count) {
    if (materials.empty()) {
        reporter.setupFault("materials", "the colour list is empty");
        return;
    }
    if (colour < 0 || colour >= static_cast<int>(materials.size())) {
        reporter.setupFault("materials", fmt::format("colour {} is outside the list of {}; painting "
                                                     "colour 0",
                                                     colour, materials.size()));
        // The list is known not to be empty here, so index 0 exists. With four entries, a stored 4
        // or -1 ends up as 0.
        colour = 0;
    }
    const Material* paint = materials[static_cast<size_t>(colour)];
    GameObject* body = reporter.need(truckBody, "truckBody");
    if (!body) return;
    auto* renderer = body->getComponent<MeshRenderer>();
    if (!renderer) {
        reporter.setupFault("truckBody", "the truck body has no renderer");
        return;
    }
    if (!paint) {
        reporter.setupFault("materials", fmt::format("entry {} is empty", colour));
        return;
    }
    auto& own = renderer->materials();
    if (static_cast<int>(own.size()) < count)
        reporter.setupFault("truckBody", fmt::format("the renderer has {} materials, {} expected",
                                                     own.size(), count));
    // Stops at the shorter of the two lengths: with one material and a count of 2, the fault is
    // reported and material 0 is still painted.
    for (int i = 0; i < count && i < static_cast<int>(own.size()); ++i)
        own[static_cast<size_t>(i)].copyPropertiesFrom(*paint);
}

void truckslection(const Component& reporter, const std::vector<Material*>& materials,
                   const Ref<GameObject>& truckBody) {
    paintTruck(reporter, materials, truckBody, PreferencesStore::read(keys::truckcolor, 0), 2);
}

}  // namespace bv
