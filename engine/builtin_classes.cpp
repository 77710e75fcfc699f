#include "builtin_classes.h"

#include "animation.h"
#include "audio.h"
#include "collider.h"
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
    r.add<RoadGraph>();
}

}  // namespace bv
