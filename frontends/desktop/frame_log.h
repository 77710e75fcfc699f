#pragma once
// One line a frame for finding the slow ones: with BINROVIA_FRAME_LOG=FILE the window writes to
// FILE, for every frame it shows, the frame's number, its time and its parts (the engine's frame,
// handing the draws to the driver, waiting for the picture, the swap), the render scale, the draw
// calls, the scene and where the camera stands.
#include <cstdio>
#include <memory>
#include <string_view>

namespace bv {

struct RenderCamera;

struct FrameLogLine {
    unsigned long long frame = 0;
    double totalMs = 0, engineMs = 0, drawMs = 0, finishMs = 0, swapMs = 0;
    float renderScale = 1;
    int drawCalls = 0;
    std::string_view scene;
};

class FrameLog {
  public:
    // The log that BINROVIA_FRAME_LOG asks for, or null (unset, or the file cannot be written:
    // said once on the error log).
    static std::unique_ptr<FrameLog> fromEnvironment();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    void add(const FrameLogLine& line, const RenderCamera& camera);

  private:
    explicit FrameLog(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

}  // namespace bv
