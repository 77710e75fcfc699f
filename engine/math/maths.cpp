/*
 * Builds, converts and blends rotations, and steps or measures vectors and angles. The functions
 * keep no state, so they can be called in any order. The two Euler conversions are a pair: the
 * matrix entries read on the way back depend on the multiplication order on the way out. Near-zero
 * lengths are caught before dividing, and cosines are clamped before an inverse function sees
 * them.
 */
#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace bv {
namespace {
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (up == kWorldUp) return lookRotationUpright(forward);
    float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight up or down: keep +X as the right axis as far as possible.
        x = glm::cross(Vec3{0, 0, z.y > 0 ? -1.0f : 1.0f}, z);
        // Reached when forward lies along Z and so does up: with both (0, 0, 1) the cross product
        // above is zero too, and normalizing it would give NaN.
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
    // The rightmost factor acts first. Changing this order breaks the matrix entries
    // toEulerDegrees picks.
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
        // At x = ±90 degrees, y and z turn about the same axis and only their combination is
        // known, so y takes the whole turn and z stays 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // Brings an angle into [0, 360): -90 becomes 270, and 359.99995 becomes 0 rather than nearly a
    // full turn.
    auto wrap = [](float r) {
        float deg = glm::degrees(r);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg >= 359.9999f || deg == 0 ? 0.0f : deg;  // also no -0
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat slerpFar(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    // b and -b are the same rotation; the one on a's side gives the shorter arc.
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
    // Returning target itself makes arrival exact and avoids dividing by a zero distance.
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

float angleDegrees(Quat a, Quat b) {
    // The dot is the cosine of half the angle, hence the doubling below: 0.7071 gives 45, then 90
    // degrees. Its sign is dropped because q and -q are one rotation.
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
