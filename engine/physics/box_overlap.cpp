#include "engine/physics/box_overlap.h"

#include <cmath>

namespace bv::physics {

bool boxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB,
                  const btTransform& poseB) {
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    const btScalar a[3] = {halfA.x(), halfA.y(), halfA.z()};
    const btScalar b[3] = {halfB.x(), halfB.y(), halfB.z()};
    // The boxes' axes are their bases' columns: d along A's axis i, and along B's axis j.
    btScalar pa[3], pb[3];
    for (int i = 0; i < 3; ++i) {
        pa[i] = ra[0][i] * d.x() + ra[1][i] * d.y() + ra[2][i] * d.z();
        pb[i] = rb[0][i] * d.x() + rb[1][i] * d.y() + rb[2][i] * d.z();
    }
    // One box's centre well inside the other (a car's trigger standing in a point's box, most
    // pairs of a step): they overlap beyond any rounding of the tests below.
    constexpr btScalar kWellInside = btScalar(0.999);
    auto inside = [&](const btScalar* p, const btScalar* half) {
        return std::fabs(p[0]) <= kWellInside * half[0] && std::fabs(p[1]) <= kWellInside * half[1] &&
               std::fabs(p[2]) <= kWellInside * half[2];
    };
    if (inside(pa, a) || inside(pb, b)) return true;
    // r[i][j] is A's axis i against B's axis j.
    btScalar r[3][3], q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra[0][i] * rb[0][j] + ra[1][i] * rb[1][j] + ra[2][i] * rb[2][j];
            q[i][j] = std::fabs(r[i][j]);
        }
    }
    // A's faces, then B's: apart when the gap along the axis is above 0.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(pa[i]) - (a[i] + b[0] * q[i][0] + b[1] * q[i][1] + b[2] * q[i][2]) > 0) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(pb[j]) - (a[0] * q[0][j] + a[1] * q[1][j] + a[2] * q[2][j] + b[j]) > 0) return false;
    // The edges' crossings, on axes not normalised: each extent a little widened, so that
    // nearly parallel edges (a crossing near zero) never separate by rounding, and a float
    // epsilon of slack.
    constexpr btScalar kWiden = btScalar(1.0e-5);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q[i][j] += kWiden;
    // Each sum is added up in the detector's order (the lower index first), so that both
    // round alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = i == 0 ? 1 : 0, i2 = i == 2 ? 1 : 2;  // A's other two axes
        for (int j = 0; j < 3; ++j) {
            const int j1 = j == 0 ? 1 : 0, j2 = j == 2 ? 1 : 2;
            const btScalar gap = pa[i2] * r[i1][j] - pa[i1] * r[i2][j];
            const btScalar reach = a[i1] * q[i2][j] + a[i2] * q[i1][j] + b[j1] * q[i][j2] + b[j2] * q[i][j1];
            if (std::fabs(gap) - reach > SIMD_EPSILON) return false;
        }
    }
    return true;
}

bool boxesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const auto& boxA = static_cast<const btBoxShape&>(*a.getCollisionShape());
    const auto& boxB = static_cast<const btBoxShape&>(*b.getCollisionShape());
    return boxesOverlap(boxA.getHalfExtentsWithMargin(), a.getWorldTransform(), boxB.getHalfExtentsWithMargin(),
                        b.getWorldTransform());
}

}  // namespace bv::physics
