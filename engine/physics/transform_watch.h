#pragma once
// Notices, once per step, which watched objects a component moved. The watch listens to each
// watched object and its ancestors: a transform setter reports the object once, and a refresh
// visits only the reported objects and the watched objects below them, so an object that never
// moves costs nothing per step.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace bv::physics {

struct Entry;

class TransformWatch final : public TransformListener {
public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch() { clear(); }

    // Watches `object` for `entry`; entries of one object share its node.
    void add(GameObject& object, Entry& entry);
    void remove(Entry& entry);
    // Appends to `moved` every watched entry whose object or an ancestor was given a transform
    // since the last refresh (or since it was added), in the order the objects were first watched.
    void refresh(std::vector<Entry*>& moved);
    void clear();
    std::size_t size() const { return index_.size(); }

    void transformChanged(GameObject& object) override { changed_.push_back(&object); }
    void transformGone(GameObject& object) override;

private:
    struct Node {
        GameObject* object = nullptr;
        int parent = -1;
        int refs = 0;  // entries on it plus watched children
        std::uint64_t visited = 0;  // the refresh that last took it
        Entry* entries = nullptr;  // linked through Entry::nextInNode
    };
    int nodeFor(GameObject& object);
    void release(int node);
    void compact();
    void visit(GameObject& object, std::vector<int>& out);

    // Slots are only ever appended (and compacted in order), so a parent's slot comes before
    // its children's.
    std::vector<Node> nodes_;
    std::size_t holes_ = 0;
    std::unordered_map<const GameObject*, int> index_;
    std::vector<GameObject*> changed_;
    std::vector<int> visiting_;
    std::uint64_t refreshes_ = 0;
};

}  // namespace bv::physics
