#pragma once
// How much of the window's resolution the 3D view is drawn at, following what the frames cost:
// a software renderer pays for every pixel of the view, so over budget the view is drawn smaller
// and stretched to the window; with time to spare it grows back. The scale moves in snapped steps
// (few resizes of the offscreen target), down at once when the frames run long, as far as the
// view's pixels must shrink to fit the budget, up only after a long run of cheap frames; a step
// up that does not hold is taken back and the wait before the next try doubles, so that the
// picture does not flicker between two sizes. Only frames that draw the view count: a menu's
// cheap frames say nothing about the town's. A pinned scale never moves.
#include <array>
#include <optional>

namespace bv {

struct RenderScaleRules {
    double budgetMs = 7.5;  // a frame's work, from its input to the finished picture
    float floor = 0.5f;  // at 1280x720 the town and truck still read well
    float stepDown = 0.1f;
    float stepUp = 0.05f;
    // Frames at or below this share of the budget count towards a step up.
    double roomyShare = 0.8;
    int upWaitFrames = 60;       // the first wait; doubled up to maxUpWaitFrames
    int maxUpWaitFrames = 960;
};

class RenderScaleGovernor {
  public:
    // The frames judged together: their median, so that one long frame (a scene load) moves
    // nothing; after a step the window fills again at the new scale before the next.
    static constexpr int kWindow = 9;
    // The very first judgement comes after this many frames: until then the view is drawn at a
    // scale nobody has measured, which may cost several times the budget.
    static constexpr int kFirstWindow = 3;
    // Scales are whole multiples of this.
    static constexpr float kSnap = 0.05f;

    // `pinned`: that scale always (snapped, within 0.25..1); none: the scale follows the frames.
    explicit RenderScaleGovernor(std::optional<float> pinned = std::nullopt, RenderScaleRules rules = {});

    float scale() const { return scale_; }
    bool pinned() const { return pinned_; }
    // One frame's work in milliseconds that drew the 3D view at scale(); the scale for the next
    // frame may change.
    void addFrame(double workMs);

  private:
    void step(float to);

    RenderScaleRules rules_;
    bool pinned_ = false;
    float scale_ = 1;
    std::array<double, kWindow> recent_{};
    int filled_ = 0;      // frames in recent_ since the last step
    int next_ = 0;        // where the next frame goes in recent_
    int roomyFrames_ = 0;  // cheap frames in a row
    int upWait_ = 0;
    int sinceUp_ = -1;    // frames since the last step up; -1: none to take back
    bool judged_ = false;  // a window of frames was judged once
};

}  // namespace bv
