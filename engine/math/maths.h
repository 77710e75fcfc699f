#pragma once
// The engine's maths conventions on top of GLM: Y up, +Z forward, +X right; angles in degrees at the
// edges (scene files, game code), radians inside. Euler angles (x, y, z) rotate about z, then x,
// then y. Interpolation factors are clamped to [0, 1].
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kWorldUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline const Quat kIdentity{1, 0, 0, 0};

// The rotation whose +Z points along `forward` and whose +Y is as close as possible to `up`.
// A zero direction gives the identity; a direction parallel to `up` keeps a stable right axis.
Quat lookRotation(Vec3 forward, Vec3 up);
// The same with world up, in closed form (what cars and walkers ask every frame).
inline Quat lookRotationUpright(Vec3 forward);
inline Quat lookRotation(Vec3 forward);
// The look with world up along (forward.x, 0, forward.z), its height left out: a turn about +Y
// alone, as a walker turns. A direction with no level part gives the identity.
inline Quat lookRotationLevel(Vec3 forward);
// The rotation's +Z, `q * kForward` written out: the products with the axis's zeros and one
// left out, the same sums in the same order.
inline Vec3 forwardOf(Quat q) {
    const Vec3 uv{q.y, -q.x, 0};
    const Vec3 uuv{q.z * q.x, q.z * q.y, -(q.x * q.x) - q.y * q.y};
    return Vec3{0, 0, 1} + (uv * q.w + uuv) * 2.0f;
}
// `q` scaled to length 1. Near it already, as a product or blend of unit rotations is, one
// Newton step gets there to the float's precision without a square root and a division.
inline Quat unitLength(Quat q) {
    const float n = glm::dot(q, q);
    if (std::abs(n - 1) < 1e-4f) return q * (1.5f - 0.5f * n);
    return glm::normalize(q);
}
// Rotation from Euler angles in degrees: about z, then x, then y.
Quat eulerDegrees(Vec3 degrees);
// The Euler angles in degrees (each in [0, 360)) that eulerDegrees turns back into `q`.
Vec3 toEulerDegrees(Quat q);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
inline Quat slerp(Quat a, Quat b, float t);
// slerp's general case, out of line: a step of more than half the way between rotations more
// than a tenth of a radian apart (`b` already on a's side, t clamped).
Quat slerpFar(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
float lerp(float a, float b, float t);
// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// The angle in degrees between two rotations.
float angleDegrees(Quat a, Quat b);
float angleDegrees(Vec3 a, Vec3 b);

}  // namespace bv

// The look rotations and slerp are defined in line: cars and walkers call them every frame, and
// out of line each rotation crosses the call as two register halves that the callee stores and
// reads back whole, a stall on every call.
#include "engine/math/rotation_inline.h"
