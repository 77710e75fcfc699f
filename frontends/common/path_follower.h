#pragma once
// PathFollower: turns a path on the ground and the truck's pose and speed into pedal and steering
// levels, the way a careful driver would. The path's corners are rounded into arcs the truck can
// steer through; it steers for a point a little way ahead (pure pursuit), keeps to the cruising
// speed on straights, brakes in good time for each arc, whose speed its steering lock allows, and
// comes to rest at the path's end. It knows nothing of the scene: the autopilot gives it the
// path and applies its commands to the truck's own inputs.
#include <vector>

#include "engine/math/maths.h"

namespace bv {

struct DriveLimits {
    float cruise = 13.5f;       // m/s on a straight (about 49 km/h)
    float accel = 2.0f;         // m/s², what the truck reaches at full throttle
    float decel = 3.0f;         // m/s², the braking the speed plan counts on
    float lateral = 2.5f;       // m/s², the most sideways pull allowed in an arc
    float creep = 1.5f;         // m/s, the least speed while the end is still ahead
    float turnRadius = 14;      // m, the arcs that replace the path's corners
    float wheelbase = 5.6f;     // m
    float maxSteer = 35;        // degrees of wheel angle at full input, at rest
    float steerAtTopSpeed = 6;  // degrees at full input at the top speed
    float topSpeed = 16.7f;     // m/s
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
    void setLimits(const DriveLimits& limits) {
        limits_ = limits;
        findSlowPoints();
    }
    const DriveLimits& limits() const { return limits_; }

    // A new path from the truck's position `from` to the place `to` where it comes to rest,
    // along a street centre line (`centre`: the node behind the truck, then the nodes to drive
    // through), keeping `lane` metres to the right of it. Right turns are taken from the centre
    // line, so that the truck's rear clears the kerb corner; the path eases in and out of the
    // lane over a few metres at its start, around right turns and toward `to`.
    void setPath(Vec3 from, const std::vector<Vec3>& centre, Vec3 to, float lane);
    void clear() { points_.clear(); }
    bool hasPath() const { return points_.size() >= 2; }
    // The path as driven: corners rounded, points about 1.5 m apart.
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
    // The fastest the truck can take an arc of `radius` m: its steering lock narrows with speed.
    float arcSpeed(float radius) const;

  private:
    // The point `s` metres along the path; beyond the end it goes on along the last segment.
    Vec3 pointAt(float s) const;
    void project(Vec3 position);
    float speedLimit() const;
    void findSlowPoints();

    DriveLimits limits_;
    std::vector<Vec3> points_;
    std::vector<float> along_;  // distance of each point from the start
    std::vector<float> limit_;  // speed allowed at each point
    // The points whose own limit lies under the cruise (the arcs and the end), in order: no
    // other point can lower the plan, so its search each frame passes over them alone.
    std::vector<size_t> slow_;
    float length_ = 0;
    float progress_ = 0;
    size_t segment_ = 0;
    float planned_ = 0;
};

}  // namespace bv
