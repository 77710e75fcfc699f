// The 3D scene layer: the town drawn from the engine's render snapshot, under the UI; below the
// whole render scale, into a smaller target stretched over the window.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/render_snapshot.h"
#include "frontends/desktop/desktop_layer.h"
#include "frontends/desktop/render/scaled_view.h"
#include "frontends/desktop/render/scene_renderer.h"

namespace bv {
namespace {

class SceneLayer final : public DesktopLayer {
  public:
    void draw(Engine& engine, const DrawTarget& target) override {
        // A software renderer spends most of a frame on the town: frames nobody sees skip it.
        if (!target.watched) return;
        const RenderSnapshot& snapshot = engine.renderSnapshot();
        if (!drawsScaled(engine, target)) {
            target.countDrawCalls(renderer_.draw(snapshot, target.width, target.height));
            return;
        }
        const auto scaled = [&target](int size) {
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * target.renderScale)));
        };
        const int width = scaled(target.width), height = scaled(target.height);
        scaled_.begin(width, height);
        target.countDrawCalls(renderer_.draw(snapshot, width, height) + 1);
        scaled_.end(target.width, target.height);
    }

    // The stretch of the smaller view fills the whole window.
    bool coversWindow(Engine& engine, const DrawTarget& target) const override {
        return drawsScaled(engine, target);
    }

  private:
    bool drawsScaled(Engine& engine, const DrawTarget& target) const {
        return target.watched && target.renderScale < 1 && engine.renderSnapshot().camera.present &&
               scaled_.ready();
    }

    SceneRenderer renderer_;
    ScaledView scaled_;
};

const DesktopLayerRegistration kSceneLayer{LayerOrder::Scene, "scene",
                                           [](DesktopFrontEnd&) {
                                               return std::make_unique<SceneLayer>();
                                           }};

}  // namespace
}  // namespace bv
