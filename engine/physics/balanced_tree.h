#pragma once
// Rebuilds one of Bullet's bounding-box trees whole, balanced: each set of leaves is halved at
// the median of their centres along the axis where those centres spread widest, so a town of
// N statics gets a tree about log2(N) deep. Bullet's own rebuild halves at the middle of the
// bounds, by count, which leaves a grid town's tree several times deeper, and rays and sweeps
// walk that depth.
class btDbvt;

namespace bv::physics {

// Keeps every leaf (and what it holds) and reuses the tree's inner nodes; allocates nothing
// but its scratch list. The result depends only on the leaves and their order in the tree.
void rebuildBalanced(btDbvt& tree);

}  // namespace bv::physics
