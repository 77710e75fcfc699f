#pragma once
// The in-line definitions of maths.h's look rotations and slerp (included at its end).
#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace bv {
namespace rotation_detail {

// The largest component positive, as a rotation matrix's conversion gives it.
inline Quat canonicalSign(Quat q) {
    float big = q.w;
    if (std::abs(q.x) > std::abs(big)) big = q.x;
    if (std::abs(q.y) > std::abs(big)) big = q.y;
    if (std::abs(q.z) > std::abs(big)) big = q.z;
    return big < 0 ? -q : q;
}

// asin on [-0.5, 0.5] by its minimax polynomial, good to float precision.
inline float asinHalf(float x) {
    const float z = x * x;
    return x + x * z * (1.6666752422e-1f + z * (7.4953002686e-2f + z * (4.5470025998e-2f + z * (2.4181311049e-2f + z * 4.2163199048e-2f))));
}

// acos for c in [0, 1], to float precision, without a call into the maths library.
inline float acosUnit(float c) {
    if (c > 0.5f) return 2 * asinHalf(std::sqrt(0.5f * (1 - c)));
    return 1.57079632679f - asinHalf(c);
}

// The half angle's (cos, sin) of the yaw about +Y taking +Z to (x, 0, z), h = |(x, z)| > 0, len
// the direction's whole length: the pair is (h + z, x), or (x, h - z) when the target lies
// behind. Both ways the pair's larger part is positive.
// The pair is left at its own length here: a caller with a second half angle to scale takes
// both lengths with one square root and one division.
inline Vec2 yawHalfPair(float x, float z, float h, float len) {
    if (h < 1e-6f * len) return {1, 0};
    if (z >= 0) return {h + z, x};
    return {x, h - z};
}

inline Vec2 yawHalfAngle(float x, float z, float h, float len) {
    const Vec2 p = yawHalfPair(x, z, h, len);
    return p * (1.0f / std::sqrt(p.x * p.x + p.y * p.y));
}

}  // namespace rotation_detail

[[gnu::always_inline]] inline Quat lookRotationUpright(Vec3 f) {
    using namespace rotation_detail;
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

inline Quat lookRotation(Vec3 forward) { return lookRotationUpright(forward); }

[[gnu::always_inline]] inline Quat lookRotationLevel(Vec3 f) {
    using namespace rotation_detail;
    const float h = std::sqrt(f.x * f.x + f.z * f.z);
    if (h < 1e-6f) return kIdentity;
    const Vec2 yaw = yawHalfAngle(f.x, f.z, h, h);
    return Quat{yaw.x, 0, yaw.y, 0};
}

[[gnu::always_inline]] inline Quat slerp(Quat a, Quat b, float t) {
    using namespace rotation_detail;
    t = std::clamp(t, 0.0f, 1.0f);
    float c = glm::dot(a, b);
    if (c < 0) b = -b, c = -c;
    // Rotations the float cannot tell apart: glm's linear blend (a car or walker heading
    // straight for its mark is here most frames).
    if (c > 1 - glm::epsilon<float>()) return glm::normalize(glm::slerp(a, b, t));
    // Within a tenth of a radian, sin(k theta) / sin(theta) by its series: a turning car or
    // walker is nearly always here, and the series is good to a part in 10^9 where the sines
    // cost four calls into the maths library.
    if (c > 0.995f) {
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
    return slerpFar(a, b, t);
}

}  // namespace bv
