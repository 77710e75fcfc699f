#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace bv {
namespace {
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// The largest component positive, as a rotation matrix's conversion gives it.
Quat canonicalSign(Quat q) {
    float big = q.w;
    if (std::abs(q.x) > std::abs(big)) big = q.x;
    if (std::abs(q.y) > std::abs(big)) big = q.y;
    if (std::abs(q.z) > std::abs(big)) big = q.z;
    return big < 0 ? -q : q;
}

// asin on [-0.5, 0.5] by its minimax polynomial, good to float precision.
float asinHalf(float x) {
    const float z = x * x;
    return x + x * z * (1.6666752422e-1f + z * (7.4953002686e-2f + z * (4.5470025998e-2f + z * (2.4181311049e-2f + z * 4.2163199048e-2f))));
}

// acos for c in [0, 1], to float precision, without a call into the maths library.
float acosUnit(float c) {
    if (c > 0.5f) return 2 * asinHalf(std::sqrt(0.5f * (1 - c)));
    return 1.57079632679f - asinHalf(c);
}

// The half angle's (cos, sin) of the yaw about +Y taking +Z to (x, 0, z), h = |(x, z)| > 0, len
// the direction's whole length: the pair is (h + z, x), or (x, h - z) when the target lies
// behind. Both ways the pair's larger part is positive.
// The pair is left at its own length here: a caller with a second half angle to scale takes
// both lengths with one square root and one division.
Vec2 yawHalfPair(float x, float z, float h, float len) {
    if (h < 1e-6f * len) return {1, 0};
    if (z >= 0) return {h + z, x};
    return {x, h - z};
}

Vec2 yawHalfAngle(float x, float z, float h, float len) {
    const Vec2 p = yawHalfPair(x, z, h, len);
    return p * (1.0f / std::sqrt(p.x * p.x + p.y * p.y));
}

}  // namespace

Quat lookRotationUpright(Vec3 f) {
    const float hh = f.x * f.x + f.z * f.z;
    const float h = std::sqrt(hh);
    const float len = std::sqrt(hh + f.y * f.y);
    if (len < 1e-6f) return kIdentity;
    const Vec2 yaw = yawHalfPair(f.x, f.z, h, len);
    const float yw = yaw.x, yy = yaw.y;
    // Pitch about +X, taking the level heading up or down to f.
    const float pw = len + h, px = -f.y;
    // yaw * pitch, both pairs brought to length 1 at once
    const float n = 1.0f / std::sqrt((yw * yw + yy * yy) * (pw * pw + px * px));
    return canonicalSign(Quat{yw * pw, yw * px, yy * pw, -yy * px} * n);
}

Quat lookRotationLevel(Vec3 f) {
    const float h = std::sqrt(f.x * f.x + f.z * f.z);
    if (h < 1e-6f) return kIdentity;
    const Vec2 yaw = yawHalfAngle(f.x, f.z, h, h);
    return Quat{yaw.x, 0, yaw.y, 0};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (up == kWorldUp) return lookRotationUpright(forward);
    float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight up or down: keep +X as the right axis as far as possible.
        x = glm::cross(Vec3{0, 0, z.y > 0 ? -1.0f : 1.0f}, z);
        if (glm::length(x) < 1e-6f) x = Vec3{1, 0, 0};
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat eulerDegrees(Vec3 d) {
    Quat qx = glm::angleAxis(glm::radians(d.x), Vec3{1, 0, 0});
    Quat qy = glm::angleAxis(glm::radians(d.y), Vec3{0, 1, 0});
    Quat qz = glm::angleAxis(glm::radians(d.z), Vec3{0, 0, 1});
    return qy * qx * qz;
}

Vec3 toEulerDegrees(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float r) {
        float deg = glm::degrees(r);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg >= 359.9999f || deg == 0 ? 0.0f : deg;  // also no -0
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float c = glm::dot(a, b);
    if (c < 0) b = -b, c = -c;
    // Within a tenth of a radian, sin(k theta) / sin(theta) by its series: a turning car or
    // walker is nearly always here, and the series is good to a part in 10^9 where the sines
    // cost four calls into the maths library.
    if (c > 0.995f && c <= 1 - glm::epsilon<float>()) {
        const float u = 1 - c;
        const float th2 = u * (2 + u * (1.0f / 3));  // acos(1 - u)^2
        auto weight = [th2](float k) {
            const float k2 = k * k;
            return k * (1 + th2 * ((1 - k2) * (1.0f / 6) + th2 * (7 - k2 * (10 - 3 * k2)) * (1.0f / 360)));
        };
        return unitLength(a * weight(1 - t) + b * weight(t));
    }
    // Further apart, but a step of at most half the way (a turning car or walker takes a
    // thirtieth or a twentieth a frame): one angle from the maths library, and the step's own
    // sine and cosine (under a quarter turn) by their series, in place of an angle and three sines.
    // sin((1 - t) theta) = sin theta cos(t theta) - cos theta sin(t theta).
    if (c <= 0.995f && t <= 0.5f) {
        const float theta = acosUnit(c);
        const float sinTheta = std::sqrt((1 - c) * (1 + c));
        const float x = t * theta, x2 = x * x;
        const float sinX =
            x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
        const float cosX =
            1 + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 * (1.0f / 3628800)))));
        const float wb = sinX / sinTheta;
        return unitLength(a * (cosX - c * wb) + b * wb);
    }
    return glm::normalize(glm::slerp(a, b, t));
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t};
    return glm::normalize(r);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

float angleDegrees(Quat a, Quat b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float angleDegrees(Vec3 a, Vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace bv
