/*
 * Registers the engine's components, from UI to road graph, under their kClassName. It has to run
 * before these classes are looked up, since ClassRegistry::find gives null for a name not yet
 * added. The registry keeps pointers to static tables, so it owns none of them, and if two classes
 * shared a name the later add() would win.
 */
#include "engine/core/builtin_classes.h"

#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/road_graph.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain.h"
#include "engine/render/light.h"
#include "engine/render/render.h"
#include "engine/render/smooth_follow.h"
#include "engine/ui/action_button.h"
#include "engine/ui/ui.h"

namespace bv {

void registerEngineClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Text>();
    r.add<Image>();
    r.add<RectTransform>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<EventTrigger>();
    r.add<ActionButton>();
    r.add<AudioSource>();
    r.add<Animation>();
    r.add<Animator>();
    r.add<MeshRenderer>();
    r.add<Camera>();
    r.add<Light>();
    r.add<SmoothFollow>();
    r.add<Collider>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<Rigidbody>();
    r.add<CharacterController>();
    r.add<Terrain>();
    r.add<RoadGraph>();
}

}  // namespace bv
