// The 3D scene layer: the town drawn from the engine's render snapshot, under the UI.
#include <memory>

#include <epoxy/gl.h>

#include "frontends/desktop/desktop_layer.h"

namespace bv {
namespace {

class SceneLayer final : public DesktopLayer {
  public:
    void draw(Engine&, const DrawTarget&) override {
        glClearColor(0.62f, 0.76f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

const DesktopLayerRegistration kSceneLayer{LayerOrder::Scene, "scene",
                                           [](DesktopFrontEnd&) {
                                               return std::make_unique<SceneLayer>();
                                           }};

}  // namespace
}  // namespace bv
