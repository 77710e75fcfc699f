#pragma once
// Frame times and draw calls of a run, reported by --frame-stats at exit. A frame's time is the
// work from polling its input to the buffer swap, without the wait for the display.
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace bv {

class FrameStats {
  public:
    void addFrame(double milliseconds, int drawCalls, float renderScale = 1);
    // The first frame drawn, this long after the process started.
    void setFirstFrame(double milliseconds) {
        if (!firstFrameMs_) firstFrameMs_ = milliseconds;
    }
    long long frames() const { return static_cast<long long>(times_.size()); }
    // The frame time below which `fraction` of the frames lie (0.5: the median; 0.99: p99).
    double percentile(double fraction) const;
    double maximum() const;
    double drawCallsPerFrame() const;
    int maxDrawCalls() const { return maxDrawCalls_; }
    double meanRenderScale() const;
    float minRenderScale() const { return minRenderScale_; }
    std::optional<double> firstFrameMs() const { return firstFrameMs_; }
    // One line: "frame stats: N frames, median M ms, p99 P ms, max X ms, draw calls D per frame
    // (max E), first frame F ms after start, render scale mean S min T".
    void print(std::FILE* out) const;

  private:
    std::vector<double> times_;
    long long drawCalls_ = 0;
    int maxDrawCalls_ = 0;
    double renderScales_ = 0;  // their sum
    float minRenderScale_ = 1;
    std::optional<double> firstFrameMs_;
};

}  // namespace bv
