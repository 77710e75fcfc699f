// What the audio thread keeps for the sound figures: the underruns told from the callbacks'
// times, and the first buffer that mixed a watched cue.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "frontends/desktop/audio/mixer.h"
#include "frontends/desktop/audio/underrun_watch.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;
using Clock = UnderrunWatch::Clock;

// One row of the table below. The times are gaps and not absolute, so the test adds them up as it
// goes.
struct Callbacks {
    const char* what;
    // Each callback: the time since the last one began, and how long it mixed.
    std::vector<std::pair<Clock::duration, Clock::duration>> runs;
    int underruns;
};

TEST(UnderrunWatch, CountsTheCallbacksThatLeftTheDeviceDry) {
    const Clock::duration buffer = 5ms;
    // With 5 ms buffers a gap of 9 ms is forgiven, even twice running, while 11 or 12 ms counts
    // once. In the second row the callbacks come at 0, 1, 2 and 13 ms: the two early ones must not
    // excuse the late one. In the last row the gaps are all on time, and the 6 ms mix alone is the
    // fault.
    const std::vector<Callbacks> cases = {
        {"on time", {{0ms, 100us}, {5ms, 100us}, {5ms, 100us}, {5ms, 100us}}, 0},
        {"early ones store nothing up", {{0ms, 0ms}, {1ms, 0ms}, {1ms, 0ms}, {11ms, 0ms}}, 1},
        {"late by less than the buffer queued", {{0ms, 0ms}, {9ms, 0ms}, {9ms, 0ms}, {5ms, 0ms}}, 0},
        {"late past both buffers", {{0ms, 0ms}, {5ms, 0ms}, {12ms, 0ms}, {5ms, 0ms}}, 1},
        {"a mix longer than a buffer", {{0ms, 0ms}, {5ms, 6ms}, {5ms, 0ms}}, 1},
    };
    for (const Callbacks& c : cases) {
        UnderrunWatch watch(buffer);
        // The clock is read just for a starting point. Later times are computed, so nothing sleeps
        // and a slow machine cannot change the counts.
        Clock::time_point at = Clock::now();
        for (const auto& [gap, mix] : c.runs) {
            at += gap;
            watch.callback(at, at + mix);
        }
        EXPECT_EQ(watch.underruns(), c.underruns) << c.what;
        EXPECT_EQ(watch.callbacks(), static_cast<int>(c.runs.size())) << c.what;
    }
}

TEST(Mixer, AWatchedCueIsReportedWithTheBufferThatFirstMixedIt) {
    Mixer mixer(48000);
    // Two floats for each of the 256 frames asked of mix() below.
    std::vector<float> out(2 * 256);
    mixer.playCue("click", 1, false);
    const std::uint64_t pickup = mixer.playCue("pickup", 1, true, true);
    EXPECT_TRUE(mixer.firstMixes().empty()) << "handed over, not mixed yet";
    mixer.mix(nullptr, 0);
    EXPECT_TRUE(mixer.firstMixes().empty()) << "read, but no samples mixed";

    mixer.setGamePaused(true);
    // The paused mix must not use up the report, which is still due from the first mix after the
    // pause.
    mixer.mix(out.data(), 256);
    EXPECT_TRUE(mixer.firstMixes().empty()) << "held by the freeze";
    mixer.setGamePaused(false);
    // Taken after the paused mix, so a time noted when the cue was queued or held would be too
    // early and fail.
    const auto before = Clock::now();
    mixer.mix(out.data(), 256);
    const auto mixes = mixer.firstMixes();
    ASSERT_EQ(mixes.size(), 1u) << "the unwatched click is not reported";
    EXPECT_EQ(mixes[0].voice, pickup);
    EXPECT_GE(mixes[0].at, before);
    mixer.mix(out.data(), 256);
    EXPECT_TRUE(mixer.firstMixes().empty()) << "only its first buffer";
}

}  // namespace
}  // namespace bv::test
