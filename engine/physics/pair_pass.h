#pragma once
// A pair's narrowphase pass that is known to change nothing, left out by whoever runs the pairs
// (the step's near callback, the trigger detection).
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

namespace bv::physics {

// Whether the manifolds of the pair's algorithm hold no point. `scratch` is room for them.
bool holdsNoPoint(const btBroadphasePair& pair, btManifoldArray& scratch);

// Two boxes apart whose pair already has its algorithm and no point: Bullet's box-box pass keeps
// its points from step to step and adds none for boxes apart, so it would leave all as it is.
// Pairs of boxes whose widened leaves meet while the boxes stay apart (cars crossing near each
// other) are most of a busy town's solid pairs.
bool boxPairPassChangesNothing(const btBroadphasePair& pair, btManifoldArray& scratch);

}  // namespace bv::physics
