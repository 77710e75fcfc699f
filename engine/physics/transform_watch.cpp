#include "engine/physics/transform_watch.h"

#include "engine/core/game_object.h"
#include "engine/physics/world_impl.h"

namespace bv::physics {

int TransformWatch::nodeFor(const GameObject& object) {
    if (auto it = index_.find(&object); it != index_.end()) {
        ++nodes_[static_cast<size_t>(it->second)].refs;
        return it->second;
    }
    // Ancestors first, so a node's parent is always watched while it is, in an earlier slot.
    const int parent = object.parent() ? nodeFor(*object.parent()) : -1;
    const int i = static_cast<int>(nodes_.size());
    Node& n = nodes_.emplace_back();
    n.object = &object;
    n.parent = parent;
    n.refs = 1;
    n.position = object.localPosition();
    n.rotation = object.localRotation();
    n.scale = object.localScale();
    index_.emplace(&object, i);
    return i;
}

void TransformWatch::release(int i) {
    while (i >= 0) {
        Node& n = nodes_[static_cast<size_t>(i)];
        if (--n.refs > 0) return;
        const int parent = n.parent;
        index_.erase(n.object);
        n = Node{};
        ++holes_;
        i = parent;
    }
    if (holes_ > 64 && holes_ * 2 > nodes_.size()) compact();
}

void TransformWatch::compact() {
    std::vector<int> moved(nodes_.size(), -1);
    std::vector<Node> kept;
    kept.reserve(nodes_.size() - holes_);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (!nodes_[i].object) continue;
        moved[i] = static_cast<int>(kept.size());
        kept.push_back(nodes_[i]);
        Node& n = kept.back();
        if (n.parent >= 0) n.parent = moved[static_cast<size_t>(n.parent)];
        index_[n.object] = moved[i];
    }
    nodes_ = std::move(kept);
    holes_ = 0;
}

void TransformWatch::add(const GameObject& object, Entry& entry) {
    const int i = nodeFor(object);
    Node& n = nodes_[static_cast<size_t>(i)];
    entry.nextInNode = n.entries;
    n.entries = &entry;
    entry.watched = true;
}

void TransformWatch::remove(Entry& entry) {
    if (!entry.watched) return;
    auto it = index_.find(entry.object);
    entry.watched = false;
    if (it == index_.end()) return;
    Node& n = nodes_[static_cast<size_t>(it->second)];
    for (Entry** link = &n.entries; *link; link = &(*link)->nextInNode)
        if (*link == &entry) {
            *link = entry.nextInNode;
            break;
        }
    entry.nextInNode = nullptr;
    release(it->second);
}

void TransformWatch::refresh(std::vector<Entry*>& moved) {
    // The objects lie all over the heap: ask for their transforms a few nodes ahead.
    constexpr size_t kAhead = 24;
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && nodes_[i + kAhead].object) {
            const char* at = reinterpret_cast<const char*>(nodes_[i + kAhead].object);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(at + 64 * line);
        }
        Node& n = nodes_[i];
        if (!n.object) continue;
        const GameObject& o = *n.object;
        const bool own = o.localPosition() != n.position || o.localRotation() != n.rotation ||
                         o.localScale() != n.scale;
        if (own) {
            n.position = o.localPosition();
            n.rotation = o.localRotation();
            n.scale = o.localScale();
        }
        n.moved = own || (n.parent >= 0 && nodes_[static_cast<size_t>(n.parent)].moved);
        if (n.moved)
            for (Entry* e = n.entries; e; e = e->nextInNode) moved.push_back(e);
    }
}

void TransformWatch::clear() {
    nodes_.clear();
    holes_ = 0;
    index_.clear();
}

}  // namespace bv::physics
