#include "frontends/desktop/render_scale_governor.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {

float snapped(float scale) { return std::round(scale / RenderScaleGovernor::kSnap) * RenderScaleGovernor::kSnap; }

}  // namespace

RenderScaleGovernor::RenderScaleGovernor(std::optional<float> pinned, RenderScaleRules rules)
    : rules_(rules), pinned_(pinned.has_value()), upWait_(rules.upWaitFrames) {
    if (pinned) scale_ = std::clamp(snapped(*pinned), 0.25f, 1.0f);
}

void RenderScaleGovernor::step(float to) {
    scale_ = std::clamp(snapped(to), snapped(rules_.floor), 1.0f);
    filled_ = 0;
    roomyFrames_ = 0;
}

void RenderScaleGovernor::addFrame(double workMs) {
    if (pinned_) return;
    recent_[static_cast<size_t>(next_)] = workMs;
    next_ = (next_ + 1) % kWindow;
    filled_ = std::min(filled_ + 1, kWindow);
    if (sinceUp_ >= 0) ++sinceUp_;
    roomyFrames_ = workMs <= rules_.budgetMs * rules_.roomyShare ? roomyFrames_ + 1 : 0;
    const int window = judged_ ? kWindow : kFirstWindow;
    if (filled_ < window) return;
    judged_ = true;
    // The frames of the window, newest last in recent_ before next_.
    std::array<double, kWindow> sorted{};
    for (int i = 0; i < window; ++i)
        sorted[static_cast<size_t>(i)] = recent_[static_cast<size_t>((next_ - window + i + kWindow) % kWindow)];
    std::nth_element(sorted.begin(), sorted.begin() + window / 2, sorted.begin() + window);
    const double median = sorted[static_cast<size_t>(window / 2)];
    if (median > rules_.budgetMs) {
        if (scale_ <= snapped(rules_.floor)) return;
        // A step up that did not hold goes back to where the frames fitted, and the next try
        // waits twice as long.
        const bool takeBack = sinceUp_ >= 0 && sinceUp_ <= upWait_;
        if (takeBack) upWait_ = std::min(upWait_ * 2, rules_.maxUpWaitFrames);
        sinceUp_ = -1;
        if (takeBack) {
            step(scale_ - rules_.stepUp);
            return;
        }
        // The view's cost goes with its pixels, the square of the scale: shrink them by the share
        // the frames ran over, at least one step (the frame's other work does not shrink).
        const float fitting = scale_ * static_cast<float>(std::sqrt(rules_.budgetMs / median));
        const float down = std::floor(fitting / kSnap + 1e-3f) * kSnap;
        step(std::min(down, scale_ - rules_.stepDown));
    } else if (roomyFrames_ >= upWait_ && scale_ < 1) {
        step(scale_ + rules_.stepUp);
        sinceUp_ = 0;
        if (scale_ >= 1) upWait_ = rules_.upWaitFrames;
    }
}

}  // namespace bv
