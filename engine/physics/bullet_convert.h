#pragma once
// Conversions between the engine's GLM values and Bullet's. Internal to engine/physics and the
// platform's vehicle; game code never sees Bullet types.
#include <btBulletDynamicsCommon.h>

#include "engine/math/maths.h"

namespace bv::physics {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace bv::physics
