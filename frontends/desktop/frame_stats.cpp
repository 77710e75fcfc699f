/*
 * Keeps running totals and extremes for draw calls and render scale, but stores each frame time,
 * because a percentile needs the whole set. The length of times_ is also the frame count that both
 * means divide by, so addFrame has to append a time whenever it updates the totals.
 */
#include "frontends/desktop/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace bv {

void FrameStats::addFrame(double milliseconds, int drawCalls, float renderScale) {
    times_.push_back(milliseconds);
    renderScales_ += renderScale;
    // The minimum starts at 1, so a run whose scales all stay above 1 still reports 1.
    minRenderScale_ = std::min(minRenderScale_, renderScale);
    drawCalls_ += drawCalls;
    maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
}

double FrameStats::percentile(double fraction) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time with at least `fraction` of the frames at or below it.
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // With 5 frames, 0.5 gives ceil(2.5) = 3 and so sorted[2], the middle time; the clamp makes
    // fraction 0 return the shortest time instead of indexing before the start.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double FrameStats::maximum() const {
    return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
}

double FrameStats::meanRenderScale() const {
    return times_.empty() ? 1 : renderScales_ / static_cast<double>(times_.size());
}

double FrameStats::drawCallsPerFrame() const {
    return times_.empty() ? 0 : static_cast<double>(drawCalls_) / static_cast<double>(times_.size());
}

void FrameStats::print(std::FILE* out) const {
    std::fprintf(out,
                 "frame stats: %lld frames, median %.2f ms, p99 %.2f ms, max %.2f ms, draw calls "
                 "%.1f per frame (max %d), first frame %.0f ms after start, render scale mean %.2f min "
                 "%.2f\n",
                 frames(), percentile(0.5), percentile(0.99), maximum(), drawCallsPerFrame(),
                 maxDrawCalls_, firstFrameMs_.value_or(0), meanRenderScale(), minRenderScale_);
}

}  // namespace bv
