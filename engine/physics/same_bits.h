#pragma once
// Bit-for-bit equality of Bullet's values, for the debug checks that hold the physics' short ways
// to Bullet's own answers (a -0 and a +0 differ; the fourth, unused float of a vector is left out).
#include <cstring>

#include <btBulletDynamicsCommon.h>

namespace bv::physics {

inline bool sameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}
inline bool sameBits(const btTransform& a, const btTransform& b) {
    return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
           sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace bv::physics
