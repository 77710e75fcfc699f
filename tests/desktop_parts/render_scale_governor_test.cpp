// The 3D view's render scale on made-up frame costs (budget 7.5 ms, floor 0.5, down as far as
// the view's pixels must shrink to fit, at least 0.1; up 0.05 after 60 cheap frames).
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "frontends/desktop/render_scale_governor.h"

namespace bv::test {
namespace {

// (frame cost in ms, how many frames of it)
using Frames = std::vector<std::pair<double, int>>;

float scaleAfter(const Frames& frames, std::optional<float> pinned = std::nullopt) {
    RenderScaleGovernor governor(pinned);
    for (const auto& [ms, count] : frames)
        for (int i = 0; i < count; ++i) governor.addFrame(ms);
    return governor.scale();
}

TEST(RenderScaleGovernor, FollowsTheFramesCostWithinItsBounds) {
    struct Case {
        const char* what;
        Frames frames;
        std::optional<float> pinned;
        float scale;
    };
    const Case cases[] = {
        {"cheap frames keep the whole resolution", {{3, 500}}, {}, 1.0f},
        {"the first judgement after three frames, down as far as the pixels must shrink", {{12, 3}}, {}, 0.75f},
        {"four times the budget: half the scale at once", {{30, 3}}, {}, 0.5f},
        {"fewer frames than the first judgement takes: no step yet", {{30, 2}}, {}, 1.0f},
        {"a little over budget: one whole step", {{7.6, 3}}, {}, 0.9f},
        {"after the first step a whole window of frames before the next", {{12, 3}, {12, 8}}, {}, 0.75f},
        {"each window over budget steps again", {{12, 3}, {12, 9}}, {}, 0.55f},
        {"never below the floor", {{40, 500}}, {}, 0.5f},
        {"one long frame (a scene load) among cheap ones moves nothing", {{3, 20}, {300, 1}, {3, 20}}, {}, 1.0f},
        {"the first frame long and the next cheap moves nothing", {{300, 1}, {3, 20}}, {}, 1.0f},
        {"four long frames in nine are still the minority", {{3, 5}, {20, 4}, {3, 5}}, {}, 1.0f},
        {"cheap again: back up one step only after 60 cheap frames", {{12, 3}, {3, 59}}, {}, 0.75f},
        {"cheap again for 60 frames: one step up", {{12, 3}, {3, 60}}, {}, 0.8f},
        {"cheap for long: back to the whole resolution, not beyond", {{12, 3}, {3, 2000}}, {}, 1.0f},
        {"between the roomy share and the budget: the scale holds", {{12, 3}, {6.8, 2000}}, {}, 0.75f},
        {"pinned: over budget moves nothing", {{40, 500}}, 0.8f, 0.8f},
        {"pinned: cheap frames move nothing", {{1, 500}}, 0.5f, 0.5f},
        {"a pinned scale is snapped and kept within 0.25..1", {}, 0.33f, 0.35f},
        {"a pinned scale above 1 is 1", {}, 1.7f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(scaleAfter(c.frames, c.pinned), c.scale) << c.what;
}

TEST(RenderScaleGovernor, AStepUpThatDoesNotHoldWaitsTwiceAsLongBeforeTheNext) {
    // At 0.8 the frames fit; at 0.85 they do not: each try up is taken back, and the tries
    // come after 60, then 120, then 240 cheap frames.
    RenderScaleGovernor governor;
    auto frame = [&governor] { governor.addFrame(governor.scale() > 0.8f ? 9.0 : 5.0); };
    std::vector<int> triesAt;
    for (int n = 0; n < 700; ++n) {
        const float before = governor.scale();
        if (n < 3) {
            governor.addFrame(11);  // down to 0.8 first
            continue;
        }
        frame();
        if (governor.scale() > before) triesAt.push_back(n);
        ASSERT_GE(governor.scale(), 0.8f - 1e-4f) << "a step up taken back lands where it came from";
        ASSERT_LE(governor.scale(), 0.85f + 1e-4f);
    }
    ASSERT_GE(triesAt.size(), 3u);
    EXPECT_EQ(triesAt[1] - triesAt[0], 9 + 120);  // 9 frames to step back, then 120 cheap ones
    EXPECT_EQ(triesAt[2] - triesAt[1], 9 + 240);
}

}  // namespace
}  // namespace bv::test
