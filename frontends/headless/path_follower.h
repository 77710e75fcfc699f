#pragma once
// PathFollower: turns a path on the ground and the truck's pose and speed into pedal and steering
// levels, the way a careful driver would: it steers for a point a little way ahead on the path
// (pure pursuit), keeps to the cruising speed on straights, brakes in good time for each corner
// and comes to rest at the path's end. It knows nothing of the scene: the autopilot gives it the
// path and applies its commands to the truck's own inputs.
#include <vector>

#include "maths.h"

namespace bv {

struct DriveLimits {
    float cruise = 13.5f;    // m/s on a straight (about 49 km/h)
    float corner = 4;        // m/s through a right-angle turn
    float accel = 2.0f;      // m/s², what the truck reaches at full throttle
    float decel = 3.0f;      // m/s², the braking the speed plan counts on
    float creep = 1.5f;      // m/s, the least speed while the end is still ahead
    float wheelbase = 5.6f;  // m
    float maxSteer = 35;     // degrees of wheel angle at full steering input
};

struct DriveCommand {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float steer = 0;     // -1 full left .. 1 full right
    bool reverse = false;
};

class PathFollower {
  public:
    explicit PathFollower(DriveLimits limits = {}) : limits_(limits) {}

    // A new path: ground points in driving order; the truck comes to rest at the last one.
    void setPath(std::vector<Vec3> points);
    void clear() { points_.clear(); }
    bool hasPath() const { return points_.size() >= 2; }
    const std::vector<Vec3>& points() const { return points_; }

    // The command for the truck at `position` facing `forward` at `speed` m/s (positive
    // forward); call once per frame. Progress along the path only moves forward.
    DriveCommand drive(Vec3 position, Vec3 forward, float speed);

    // Metres along the path from the truck's place on it to the end.
    float remaining() const { return length_ - progress_; }
    float progress() const { return progress_; }
    float length() const { return length_; }
    // The truck has reached the end of the path (within a metre, or past it).
    bool arrived() const { return hasPath() && remaining() < 1.0f; }

    // The speed the plan allowed at the last drive(), m/s.
    float plannedSpeed() const { return planned_; }

  private:
    // The point `s` metres along the path; beyond the end it goes on along the last segment.
    Vec3 pointAt(float s) const;
    void project(Vec3 position);
    float speedLimit() const;

    DriveLimits limits_;
    std::vector<Vec3> points_;
    std::vector<float> along_;   // distance of each point from the start
    std::vector<float> corner_;  // speed allowed at each point
    float length_ = 0;
    float progress_ = 0;
    size_t segment_ = 0;
    float planned_ = 0;
};

// The ground points `offset` metres to the right of a polyline (left-handed, Y up: facing +Z the
// right is +X), corners joined by the meeting point of the shifted sides.
std::vector<Vec3> offsetRight(const std::vector<Vec3>& points, float offset);

}  // namespace bv
