// The window's frame pacing without vsync, on made-up frame lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "frontends/desktop/frame_pacer.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// Runs frames of the given work lengths, each starting when the pacer said; returns when each
// frame started, in ms from the first.
std::vector<double> starts(const std::vector<Clock::duration>& work) {
    FramePacer pacer;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point at = t0;
    std::vector<double> out;
    for (Clock::duration w : work) {
        out.push_back(std::chrono::duration<double, std::milli>(at - t0).count());
        at = pacer.next(at + w, 10ms);
    }
    return out;
}

TEST(FramePacer, FramesStartAPeriodApartAndALongOneIsMadeUpFor) {
    // The count starts from the end of the first frame.
    EXPECT_EQ(starts({2ms, 2ms, 2ms}), (std::vector<double>{0, 12, 22})) << "short frames wait";
    EXPECT_EQ(starts({2ms, 14ms, 2ms, 2ms}), (std::vector<double>{0, 12, 26, 32}))
        << "after a long frame the next starts at once and the one after is on the beat again";
    EXPECT_EQ(starts({2ms, 13ms, 13ms, 13ms}), (std::vector<double>{0, 12, 25, 38}))
        << "frames longer than a period run back to back, with no sleep between them";
    EXPECT_EQ(starts({2ms, 35ms, 2ms, 2ms}), (std::vector<double>{0, 12, 47, 57}))
        << "a frame far behind owes nothing: the next is a period after it";
}

}  // namespace
}  // namespace bv::test
