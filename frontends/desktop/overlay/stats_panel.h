#pragma once
// F3's corner of numbers: the frame time, the draw calls of a frame, and the share of the frame
// that the physics phase took.
namespace bv {

class DesktopFrontEnd;
class Engine;

class StatsPanel {
  public:
    void toggle() { open_ = !open_; }
    bool open() const { return open_; }
    // Inside an ImGui frame, once per drawn frame.
    void draw(const Engine& engine, const DesktopFrontEnd& frontEnd);

  private:
    bool open_ = false;
    double lastSeconds_ = 0;
    double frameMs_ = 0;  // smoothed over a few frames, so that it can be read
    double physicsMs_ = 0;
};

}  // namespace bv
