#pragma once
// The headless front end: no window and no devices. Every frame is 1/fps s long, so runs repeat
// exactly; what a frame shows is the toasts the Android bridge pinned since the last one, printed
// as "toast: TEXT" on stdout. Its audio events are drained and dropped.
#include "frontends/common/front_end.h"

namespace bv {

class HeadlessFrontEnd final : public FrontEnd {
  public:
    explicit HeadlessFrontEnd(int fps) : delta_(1.0f / static_cast<float>(fps)) {}
    void pollInput(Engine&) override {}
    float frameDelta() override { return delta_; }
    void present(Engine& engine) override;

  private:
    float delta_;
};

}  // namespace bv
