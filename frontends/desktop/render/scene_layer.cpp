// The 3D scene layer: the town drawn from the engine's render snapshot, under the UI.
#include <memory>

#include "engine/core/engine.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/render/scene_renderer.h"

namespace bv {
namespace {

class SceneLayer final : public DesktopLayer {
  public:
    void draw(Engine& engine, const DrawTarget& target) override {
        // A software renderer spends most of a frame on the town: frames nobody sees skip it.
        if (!target.watched) return;
        target.countDrawCalls(renderer_.draw(engine.renderSnapshot(), target.width, target.height));
    }

  private:
    SceneRenderer renderer_;
};

const DesktopLayerRegistration kSceneLayer{LayerOrder::Scene, "scene",
                                           [](DesktopFrontEnd&) {
                                               return std::make_unique<SceneLayer>();
                                           }};

}  // namespace
}  // namespace bv
