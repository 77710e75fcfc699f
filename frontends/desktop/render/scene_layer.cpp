// The 3D scene layer: the town drawn from the engine's render snapshot, under the UI, into an
// offscreen target at the render scale's share of the window, then stretched (or at the whole
// scale copied) over the window, which has no depth of its own.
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
    // The first picture goes up without waiting for the town's programs (a software renderer
    // spends about 0.1 s making their code): they are built in the frame after it, unless a frame
    // shows the town before that.
    void afterFrame(Engine&) override {
        if (framesSeen_++ > 0) build();
    }

    void draw(Engine& engine, const DrawTarget& target) override {
        // A software renderer spends most of a frame on the town: frames nobody sees skip it.
        if (!target.watched || !engine.renderSnapshot().camera.present) return;
        build();
        const RenderSnapshot& snapshot = engine.renderSnapshot();
        if (!scaled_->ready()) {
            // No offscreen target: the view without a depth to test against.
            target.countDrawCalls(renderer_->draw(snapshot, target.width, target.height));
            return;
        }
        const auto scaled = [&target](int size) {
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * target.renderScale)));
        };
        const int width = scaled(target.width), height = scaled(target.height);
        scaled_->begin(width, height);
        target.countDrawCalls(renderer_->draw(snapshot, width, height) + 1);
        scaled_->end(target.width, target.height);
        target.scaledViewDrawn();
    }

    // The offscreen view's picture fills the whole window.
    bool coversWindow(Engine& engine, const DrawTarget& target) const override {
        return target.watched && engine.renderSnapshot().camera.present && scaled_ && scaled_->ready();
    }

  private:
    void build() {
        if (renderer_) return;
        scaled_ = std::make_unique<ScaledView>();
        // The renderer has the driver make its programs' code in the state they draw in: into
        // the offscreen target, with its depth.
        if (scaled_->ready()) scaled_->begin(3, 3);
        renderer_ = std::make_unique<SceneRenderer>();
        if (scaled_->ready()) scaled_->end(1, 1);
    }

    long long framesSeen_ = 0;
    std::unique_ptr<ScaledView> scaled_;
    std::unique_ptr<SceneRenderer> renderer_;
};

const DesktopLayerRegistration kSceneLayer{LayerOrder::Scene, "scene",
                                           [](DesktopFrontEnd&) {
                                               return std::make_unique<SceneLayer>();
                                           }};

}  // namespace
}  // namespace bv
