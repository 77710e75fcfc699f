#include "frontends/common/path_follower.h"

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
Vec3 direction(Vec3 from, Vec3 to) {
    return glm::normalize(ground(to - from));
}

// How far ahead the truck aims: close in the arcs, further at speed so that it does not weave.
float lookahead(float speed) {
    return std::clamp(3.0f + 0.5f * std::abs(speed), 5.0f, 12.0f);
}

// The turn at `b` between the segments a-b and b-c, in radians (0 straight on).
float turnAt(Vec3 a, Vec3 b, Vec3 c) {
    return std::acos(std::clamp(glm::dot(direction(a, b), direction(b, c)), -1.0f, 1.0f));
}

// The most points one side or arc of the path is cut into: a side far longer than any street
// (a node placed absurdly far away) is sampled sparsely instead of in billions of steps.
constexpr int kMaxStepsPerPiece = 1000;

// How many steps of about `step` metres a piece of `length` metres takes, 1 to the cap; a length
// that is not finite takes one.
int stepsFor(float length, float step) {
    const float steps = std::ceil(length / step);
    if (!(steps >= 1)) return 1;  // also NaN
    return steps >= kMaxStepsPerPiece ? kMaxStepsPerPiece : static_cast<int>(steps);
}

// No street lies farther out than this (m); a point beyond it, or not finite, is no place to
// drive to, and a truck beyond it has left the world. It keeps every sum of distances finite.
constexpr float kWorldLimit = 1e5f;

bool inWorld(Vec3 v) {
    return std::abs(v.x) <= kWorldLimit && std::abs(v.y) <= kWorldLimit &&
           std::abs(v.z) <= kWorldLimit;  // false for NaN too
}
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

float PathFollower::arcSpeed(float radius) const {
    const DriveLimits& l = limits_;
    if (radius <= 0) return l.creep;
    // The wheel angle the arc needs, with a margin, against the lock the speed leaves.
    const float needed = glm::degrees(std::atan(l.wheelbase / (0.85f * radius)));
    const float span = l.maxSteer - l.steerAtTopSpeed;
    const float share = span > 0 ? std::clamp((l.maxSteer - needed) / span, 0.0f, 1.0f) : 1.0f;
    const float byLock = share * l.topSpeed;
    const float byPull = std::sqrt(l.lateral * radius);
    return std::clamp(std::min({byLock, byPull, l.cruise}), l.creep, l.cruise);
}

namespace {

// A point of the rounded centre line: where, which way, how far along, and the arc it lies on
// (radius 0 on a straight; `right` for a right turn).
struct Sample {
    Vec3 at;
    Vec3 dir;
    float s = 0;
    float radius = 0;
    bool right = false;
};

// The centre line without repeated points, points out of the world and bends of under 2 degrees.
std::vector<Vec3> simplify(const std::vector<Vec3>& line) {
    std::vector<Vec3> pts;
    for (Vec3 p : line)
        if (inWorld(p) && (pts.empty() || glm::length(flat(p - pts.back())) > 0.1f))
            pts.push_back(ground(p));
    for (size_t i = 1; i + 1 < pts.size();) {
        if (turnAt(pts[i - 1], pts[i], pts[i + 1]) < glm::radians(2.0f))
            pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return pts;
}

// The centre line with each corner rounded into an arc tangent to both sides (as large as
// `radius`, or as the sides allow), sampled every `step` metres.
std::vector<Sample> roundCorners(const std::vector<Vec3>& pts, float radius, float step) {
    std::vector<Sample> out;
    auto add = [&](Vec3 at, Vec3 dir, float r, bool right) {
        float s = out.empty() ? 0 : out.back().s + glm::length(flat(at - out.back().at));
        if (!out.empty() && s - out.back().s < 0.05f) return;
        out.push_back({at, dir, s, r, right});
    };
    auto straight = [&](Vec3 a, Vec3 b) {
        const float len = glm::length(flat(b - a));
        const Vec3 dir = direction(a, b);
        const int n = stepsFor(len, step);
        for (int k = 0; k <= n; ++k)
            add(a + (len * static_cast<float>(k) / static_cast<float>(n)) * dir, dir, 0, false);
    };
    if (pts.size() < 2) return out;
    Vec3 from = pts[0];
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const Vec3 in = direction(pts[i - 1], pts[i]), out2 = direction(pts[i], pts[i + 1]);
        const float theta = std::min(turnAt(pts[i - 1], pts[i], pts[i + 1]), glm::radians(170.0f));
        // A side between two corners is shared; the first and last sides belong to one corner.
        const float availIn = glm::length(flat(pts[i] - pts[i - 1])) * (i > 1 ? 0.5f : 0.95f);
        const float availOut =
            glm::length(flat(pts[i + 1] - pts[i])) * (i + 2 < pts.size() ? 0.5f : 0.95f);
        const float half = std::tan(theta / 2);
        const float r = std::min(radius, std::min(availIn, availOut) / half);
        const Vec3 enter = pts[i] - r * half * in;
        straight(from, enter);
        const bool right = glm::dot(out2, rightOf(in)) > 0;
        const Vec3 centre = enter + r * (right ? rightOf(in) : -rightOf(in));
        const Vec3 spoke = enter - centre;
        const int n = stepsFor(theta * r, step);
        for (int k = 1; k <= n; ++k) {
            // Turning right (left-handed, Y up) takes +Z toward +X: x' = x c + z s, z' = -x s + z
            // c.
            const float a =
                (right ? 1.0f : -1.0f) * theta * static_cast<float>(k) / static_cast<float>(n);
            const float c = std::cos(a), sn = std::sin(a);
            const Vec3 turned{spoke.x * c + spoke.z * sn, 0, -spoke.x * sn + spoke.z * c};
            const Vec3 dir{in.x * c + in.z * sn, 0, -in.x * sn + in.z * c};
            add(centre + turned, dir, r, right);
        }
        from = out.back().at;
    }
    straight(from, pts.back());
    return out;
}

// Where `p` lies along the samples (metres) and how far to the right of them.
std::pair<float, float> placeOn(const std::vector<Sample>& line, Vec3 p) {
    float best = 1e30f, s = 0, lateral = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = flat(line[i].at), ab = flat(line[i + 1].at) - a;
        float t = glm::dot(flat(p) - a, ab) / glm::dot(ab, ab);
        if (i > 0) t = std::max(t, 0.0f);
        if (i + 2 < line.size()) t = std::min(t, 1.0f);
        const Vec2 q = a + t * ab;
        const float d = glm::length(flat(p) - q);
        if (d < best) {
            best = d;
            s = line[i].s + t * glm::length(ab);
            lateral = glm::dot(ground(p) - Vec3(q.x, 0, q.y), rightOf(line[i].dir));
        }
    }
    return {s, lateral};
}

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

constexpr float kCentreStep = 1.5f;  // metres between path points
constexpr float kEase = 15;          // metres over which the path eases between lane and centre

}  // namespace

void PathFollower::setPath(Vec3 from, const std::vector<Vec3>& centreLine, Vec3 to, float lane) {
    points_.clear();
    limit_.clear();
    along_.clear();
    slow_.clear();
    progress_ = length_ = 0;
    segment_ = 0;
    if (!inWorld(from) || !inWorld(to)) return;  // no path: drive() brakes
    const std::vector<Sample> line =
        roundCorners(simplify(centreLine), limits_.turnRadius, kCentreStep);
    if (line.size() < 2) {
        points_ = {ground(from), ground(to)};
        limit_ = {limits_.cruise, 0};
    } else {
        // Plain names, not structured bindings: the lambda below captures them.
        const std::pair<float, float> start = placeOn(line, from), end = placeOn(line, to);
        const float s0 = start.first, lat0 = start.second, s1 = end.first, lat1 = end.second;
        // The lateral place at `s` along the centre line: the lane, eased to the centre line
        // around right turns, from the truck's own place at the start and toward the end's.
        auto offset = [&](float s) {
            float o = lane;
            for (const Sample& p : line)
                if (p.right && p.radius > 0)
                    o = std::min(o, lane * smooth(std::abs(s - p.s) / kEase));
            o += (lat0 - o) * (1 - smooth((s - s0) / kEase));
            o += (lat1 - o) * smooth((s - (s1 - kEase)) / kEase);
            return o;
        };
        points_.push_back(ground(from));
        limit_.push_back(limits_.cruise);
        for (const Sample& p : line) {
            if (p.s <= s0 + 0.5f || p.s >= s1 - 0.5f) continue;
            const float o = offset(p.s);
            points_.push_back(p.at + o * rightOf(p.dir));
            // In an arc the truck runs inside (right turn) or outside (left turn) its radius.
            limit_.push_back(p.radius > 0 ? arcSpeed(p.radius + (p.right ? -o : o))
                                          : limits_.cruise);
        }
        points_.push_back(ground(to));
        limit_.push_back(0);
    }
    along_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(flat(points_[i] - points_[i - 1]));
    length_ = along_.back();
    progress_ = 0;
    segment_ = 0;
    findSlowPoints();
}

Vec3 PathFollower::pointAt(float s) const {
    if (!(s > 0)) return points_.front();  // also NaN, which no search can place
    if (s >= length_)
        return points_.back() +
               (s - length_) * direction(points_[points_.size() - 2], points_.back());
    size_t i =
        static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
    i = std::min(i, along_.size() - 2);
    float t = (s - along_[i]) / (along_[i + 1] - along_[i]);
    return points_[i] + t * (points_[i + 1] - points_[i]);
}

// Moves the truck's place on the path to the nearest point of the next few segments; never back.
void PathFollower::project(Vec3 position) {
    const Vec2 p = flat(position);
    float best = 1e30f;
    size_t bestSegment = segment_;
    float bestS = progress_;
    for (size_t i = segment_; i + 1 < points_.size() && i < segment_ + 12; ++i) {
        const Vec2 a = flat(points_[i]), ab = flat(points_[i + 1]) - a;
        float t = glm::dot(p - a, ab) / glm::dot(ab, ab);
        // Past the end of the last segment the truck's place runs on beyond it.
        t = i + 2 == points_.size() ? std::max(t, 0.0f) : std::clamp(t, 0.0f, 1.0f);
        const float d = glm::length(p - (a + t * ab));
        const float s = along_[i] + t * glm::length(ab);
        if (d < best - 1e-4f && s >= progress_ - 1e-3f) {
            best = d;
            bestSegment = i;
            bestS = s;
        }
    }
    segment_ = bestSegment;
    progress_ = std::max(progress_, bestS);
}

void PathFollower::findSlowPoints() {
    slow_.clear();
    for (size_t i = 0; i < limit_.size(); ++i)
        // Braking room adds to a point's limit only while the braking counts as positive.
        if (limit_[i] < limits_.cruise || !(limits_.decel >= 0)) slow_.push_back(i);
}

float PathFollower::speedLimit() const {
    float limit = limits_.cruise;
    // From the start of the segment the truck is on: inside an arc its own speed holds. A point
    // whose own limit is no lower than the least so far cannot lower it: braking room only adds
    // to its limit (and the root of a float's square is the float itself).
    for (auto it = std::lower_bound(slow_.begin(), slow_.end(), segment_); it != slow_.end();
         ++it) {
        const size_t i = *it;
        const float ahead = std::max(0.0f, along_[i] - progress_);
        if (ahead > 90) break;  // the points lie in order along the path
        if (limit_[i] >= limit && limits_.decel >= 0) continue;
        // The end is planned a metre short so that the truck is at rest on it, not past it.
        const float margin = i + 1 == points_.size() ? 1.0f : 0.0f;
        const float v =
            std::sqrt(limit_[i] * limit_[i] + 2 * limits_.decel * std::max(0.0f, ahead - margin));
        limit = std::min(limit, v);
    }
    if (remaining() > 1.0f) limit = std::max(limit, limits_.creep);
    return limit;
}

DriveCommand PathFollower::drive(Vec3 position, Vec3 forward, float speed) {
    DriveCommand cmd;
    // A truck whose state is not finite (a physics blow-up) or out of the world cannot be placed
    // on the path: it stands on the brake until it is itself again.
    const bool sane = inWorld(position) && finite(forward) && std::isfinite(speed) &&
                      glm::length(flat(forward)) > 1e-6f;
    if (!hasPath() || !sane) {
        cmd.brake = 1;
        return cmd;
    }
    project(position);
    const Vec3 f = glm::normalize(ground(forward));
    // Steering: the arc through the aim point, as a wheel angle over the wheelbase.
    const Vec3 aim = pointAt(progress_ + lookahead(speed)) - ground(position);
    const float lateral = glm::dot(aim, rightOf(f)), longitudinal = glm::dot(aim, f);
    const float distance = std::max(glm::length(flat(aim)), 0.1f);
    const float curvature = 2 * std::sin(std::atan2(lateral, longitudinal)) / distance;
    const float wheel = glm::degrees(std::atan(curvature * limits_.wheelbase));
    cmd.steer = std::clamp(wheel / limits_.maxSteer, -1.0f, 1.0f);

    if (arrived()) {
        planned_ = 0;
        cmd.brake = 1;
        return cmd;
    }
    planned_ = speedLimit();
    const float error = planned_ - speed;
    if (error > -0.2f)
        cmd.throttle = std::clamp(0.15f + 0.6f * error, 0.0f, 1.0f);
    else if (error < -0.5f)
        cmd.brake = std::clamp(0.25f + 0.5f * -error, 0.0f, 1.0f);
    return cmd;
}

}  // namespace bv
