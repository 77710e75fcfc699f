/*
 * Fills the class registry with the engine's component classes, so that they can be found by name.
 * Each add() builds the class's binding table on first use and stores a pointer to it under its
 * kClassName; a repeated call writes the same entries again.
 */
#include "builtin_classes.h"

#include "animation.h"
#include "audio.h"
#include "collider.h"
#include "physics/character_controller.h"
#include "physics/colliders.h"
#include "physics/rigidbody.h"
#include "physics/terrain.h"
#include "render.h"
#include "road_graph.h"
#include "ui.h"

namespace bv {

void registerEngineClasses() {
    auto& r = ClassRegistry::instance();
    r.add<Text>();
    r.add<Image>();
    r.add<RectTransform>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<EventTrigger>();
    r.add<AudioSource>();
    r.add<Animation>();
    r.add<Animator>();
    r.add<MeshRenderer>();
    r.add<Camera>();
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
