/*
 * Takes a Bullet tree apart into leaves and inner nodes, then links the same nodes into a new tree
 * from the root down. Volumes are filled in on the way back up, since a parent's box is merged
 * from its finished children.
 */
#include "engine/physics/balanced_tree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <vector>

namespace bv::physics {
namespace {

struct Leaf {
    btVector3 centre;
    btDbvtNode* node;
    int order;  // breaks ties between equal centres the same way every run
};

struct Builder {
    std::vector<Leaf> leaves;
    std::vector<btDbvtNode*> inner, stack;

    // Builds the subtree over leaves [from, to), which must not be empty, and returns its root.
    btDbvtNode* build(int from, int to, btDbvtNode* parent) {
        if (to - from == 1) {
            btDbvtNode* leaf = leaves[from].node;
            leaf->parent = parent;
            return leaf;
        }
        btVector3 lo = leaves[from].centre, hi = lo;
        for (int i = from + 1; i < to; ++i) {
            lo.setMin(leaves[i].centre);
            hi.setMax(leaves[i].centre);
        }
        const int axis = (hi - lo).maxAxis();
        const int middle = from + (to - from) / 2;
        // Only the split matters, so a partial sort is enough: 5 leaves part into 2 and 3, and
        // neither side is ever empty.
        std::nth_element(leaves.begin() + from, leaves.begin() + middle, leaves.begin() + to,
                         [axis](const Leaf& a, const Leaf& b) {
                             if (a.centre[axis] != b.centre[axis]) return a.centre[axis] < b.centre[axis];
                             return a.order < b.order;
                         });
        btDbvtNode* node = inner.back();
        inner.pop_back();
        node->parent = parent;
        node->childs[0] = build(from, middle, node);
        node->childs[1] = build(middle, to, node);
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        return node;
    }
};

}  // namespace

void rebuildBalanced(btDbvt& tree) {
    if (!tree.m_root) return;
    // Kept between calls so the vectors reuse their capacity, one per thread so that threads do
    // not share scratch.
    static thread_local Builder b;
    b.leaves.clear();
    b.inner.clear();
    b.stack.assign(1, tree.m_root);
    while (!b.stack.empty()) {
        btDbvtNode* n = b.stack.back();
        b.stack.pop_back();
        if (n->isleaf()) {
            b.leaves.push_back(Leaf{n->volume.Center(), n, static_cast<int>(b.leaves.size())});
        } else {
            b.inner.push_back(n);
            // The second child goes on first, so the first is popped first and leaves are numbered
            // from left to right.
            b.stack.push_back(n->childs[1]);
            b.stack.push_back(n->childs[0]);
        }
    }
    // A binary tree of n leaves has n - 1 inner nodes, which the rebuild uses again.
    tree.m_root = b.build(0, static_cast<int>(b.leaves.size()), nullptr);
    // Bullet's incremental optimiser picks its way down the tree by this value, so it starts
    // afresh with the new shape.
    tree.m_opath = 0;
}

}  // namespace bv::physics
