#pragma once
// Guarding Bullet against a body whose state turned non-finite (NaN or infinite): one left in
// the world spreads through the contacts, and a NaN in the broadphase or in a height field's
// ray walk can hang a step. Internal to engine/physics and the platform's vehicle.
#include <btBulletDynamicsCommon.h>

namespace bv::physics {

// Which part of `body`'s state is not finite ("position", "rotation", "velocity" or "spin");
// null when all of it is.
const char* nonFinitePart(const btRigidBody& body);

// Puts `body` at `pose` at rest, with no pending forces, and back in the simulation (Bullet
// takes out a body whose bounds overflowed); its bounds in `world` follow at once.
void putAtRest(btCollisionWorld& world, btRigidBody& body, const btTransform& pose);

}  // namespace bv::physics
