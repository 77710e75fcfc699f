// The 3D view's render scale on made-up frame costs (budget 7.5 ms, floor 0.5, down 0.1, up
// 0.05 after 60 cheap frames).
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
        {"over budget for a window of frames: one step down", {{12, 9}}, {}, 0.9f},
        {"fewer frames than a window: no step yet", {{12, 8}}, {}, 1.0f},
        {"each window over budget steps again", {{12, 27}}, {}, 0.7f},
        {"never below the floor", {{40, 500}}, {}, 0.5f},
        {"one long frame (a scene load) among cheap ones moves nothing", {{3, 20}, {300, 1}, {3, 20}}, {}, 1.0f},
        {"four long frames in nine are still the minority", {{3, 5}, {20, 4}, {3, 5}}, {}, 1.0f},
        {"cheap again: back up one step only after 60 cheap frames", {{12, 9}, {3, 59}}, {}, 0.9f},
        {"cheap again for 60 frames: one step up", {{12, 18}, {3, 60}}, {}, 0.85f},
        {"cheap for long: back to the whole resolution, not beyond", {{12, 27}, {3, 2000}}, {}, 1.0f},
        {"between the roomy share and the budget: the scale holds", {{12, 18}, {6.8, 2000}}, {}, 0.8f},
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
        if (n < 18) {
            governor.addFrame(12);  // down to 0.8 first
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
