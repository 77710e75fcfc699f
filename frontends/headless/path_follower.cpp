#include "path_follower.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {

Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}
Vec3 ground(Vec3 v) {
    return {v.x, 0, v.z};
}
Vec3 rightOf(Vec3 f) {
    return {f.z, 0, -f.x};
}

// How far ahead the truck aims, growing with speed so that it does not weave.
float lookahead(float speed) {
    return std::clamp(4.5f + 0.6f * std::abs(speed), 6.0f, 13.0f);
}

}  // namespace

std::vector<Vec3> offsetRight(const std::vector<Vec3>& points, float offset) {
    const size_t n = points.size();
    if (n < 2 || offset == 0) return points;
    auto dir = [&](size_t i) { return glm::normalize(ground(points[i + 1] - points[i])); };
    std::vector<Vec3> out(n);
    out[0] = points[0] + offset * rightOf(dir(0));
    out[n - 1] = points[n - 1] + offset * rightOf(dir(n - 2));
    for (size_t i = 1; i + 1 < n; ++i) {
        Vec3 a = rightOf(dir(i - 1)), b = rightOf(dir(i));
        float d = 1 + glm::dot(a, b);
        // A turn back on itself has no meeting point: keep the incoming side.
        out[i] = points[i] + (d > 0.1f ? offset * (a + b) / d : offset * a);
    }
    return out;
}

void PathFollower::setPath(std::vector<Vec3> points) {
    // Points closer than 10 cm to the one before add nothing but noise.
    points_.clear();
    for (Vec3 p : points)
        if (points_.empty() || glm::length(flat(p - points_.back())) > 0.1f)
            points_.push_back(ground(p));
    along_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(flat(points_[i] - points_[i - 1]));
    length_ = along_.empty() ? 0 : along_.back();
    // Each inner point allows a speed that falls from cruising (straight on) to the corner speed
    // (a right angle or sharper).
    corner_.assign(points_.size(), limits_.cruise);
    if (!corner_.empty()) corner_.back() = 0;
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
        Vec2 a = glm::normalize(flat(points_[i] - points_[i - 1]));
        Vec2 b = glm::normalize(flat(points_[i + 1] - points_[i]));
        float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
        float sharp = std::clamp(turn / (glm::pi<float>() / 2), 0.0f, 1.0f);
        corner_[i] = limits_.cruise + (limits_.corner - limits_.cruise) * sharp;
    }
    progress_ = 0;
    segment_ = 0;
}

Vec3 PathFollower::pointAt(float s) const {
    if (s <= 0) return points_.front();
    if (s >= length_) {
        Vec3 d = glm::normalize(points_.back() - points_[points_.size() - 2]);
        return points_.back() + (s - length_) * d;
    }
    size_t i =
        static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
    float t = (s - along_[i]) / (along_[i + 1] - along_[i]);
    return points_[i] + t * (points_[i + 1] - points_[i]);
}

// Moves the truck's place on the path to the nearest point of the next few segments; never back.
void PathFollower::project(Vec3 position) {
    const Vec2 p = flat(position);
    float best = 1e30f;
    size_t bestSegment = segment_;
    float bestS = progress_;
    for (size_t i = segment_; i + 1 < points_.size() && i < segment_ + 4; ++i) {
        Vec2 a = flat(points_[i]), b = flat(points_[i + 1]);
        Vec2 ab = b - a;
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        // Past the end of the last segment the truck's place runs on beyond it.
        if (i + 2 == points_.size()) t = std::max(0.0f, glm::dot(p - a, ab) / glm::dot(ab, ab));
        float d = glm::length(p - (a + t * ab));
        float s = along_[i] + t * glm::length(ab);
        if (d < best - 1e-4f && s >= progress_ - 1e-3f) {
            best = d;
            bestSegment = i;
            bestS = s;
        }
    }
    segment_ = bestSegment;
    progress_ = std::max(progress_, bestS);
}

float PathFollower::speedLimit() const {
    float limit = limits_.cruise;
    for (size_t i = segment_ + 1; i < points_.size(); ++i) {
        float ahead = along_[i] - progress_;
        if (ahead > 80) break;
        // The end is planned a metre short so that the truck is at rest on it, not past it.
        float margin = i + 1 == points_.size() ? 1.0f : 0.0f;
        float v =
            std::sqrt(corner_[i] * corner_[i] + 2 * limits_.decel * std::max(0.0f, ahead - margin));
        limit = std::min(limit, v);
    }
    if (remaining() > 1.0f) limit = std::max(limit, limits_.creep);
    return limit;
}

DriveCommand PathFollower::drive(Vec3 position, Vec3 forward, float speed) {
    DriveCommand cmd;
    if (!hasPath()) {
        cmd.brake = 1;
        return cmd;
    }
    project(position);
    Vec3 f = glm::normalize(ground(forward));
    // Steering: the arc through the aim point, as a wheel angle over the wheelbase.
    Vec3 aim = pointAt(progress_ + lookahead(speed)) - ground(position);
    float lateral = glm::dot(aim, rightOf(f)), longitudinal = glm::dot(aim, f);
    float distance = std::max(glm::length(flat(aim)), 0.1f);
    float alpha = std::atan2(lateral, longitudinal);
    float curvature = 2 * std::sin(alpha) / distance;
    float wheel = glm::degrees(std::atan(curvature * limits_.wheelbase));
    cmd.steer = std::clamp(wheel / limits_.maxSteer, -1.0f, 1.0f);

    planned_ = arrived() ? 0 : speedLimit();
    float error = planned_ - speed;
    if (arrived()) {
        cmd.brake = 1;
    } else if (error > -0.3f) {
        cmd.throttle = std::clamp(0.2f + 0.5f * error, 0.0f, 1.0f);
    } else if (error < -0.8f) {
        cmd.brake = std::clamp(-0.35f * error, 0.0f, 1.0f);
    }
    return cmd;
}

}  // namespace bv
