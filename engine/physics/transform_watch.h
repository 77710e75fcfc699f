#pragma once
// Notices, once per step, which watched objects a component moved: each watched object and its
// ancestors are compared by their local transform, every object once however many colliders
// hang below it, so the check costs a few comparisons per object and no world maths.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/maths.h"

namespace bv {
class GameObject;
}

namespace bv::physics {

struct Entry;

class TransformWatch {
public:
    // Watches `object` for `entry`; entries of one object share its node.
    void add(const GameObject& object, Entry& entry);
    void remove(Entry& entry);
    // Appends to `moved` every watched entry whose object's world transform changed since the
    // last refresh (or since it was added).
    void refresh(std::vector<Entry*>& moved);
    void clear();
    std::size_t size() const { return index_.size(); }

private:
    struct Node {
        const GameObject* object = nullptr;
        int parent = -1;
        int refs = 0;  // entries on it plus watched children
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        bool moved = false;
        Entry* entries = nullptr;  // linked through Entry::nextInNode
    };
    int nodeFor(const GameObject& object);
    void release(int node);
    void compact();

    // Slots are only ever appended (and compacted in order), so a parent's slot comes before
    // its children's and one pass in slot order settles every node.
    std::vector<Node> nodes_;
    std::size_t holes_ = 0;
    std::unordered_map<const GameObject*, int> index_;
};

}  // namespace bv::physics
