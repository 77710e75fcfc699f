#include "physics/transform_watch.h"

#include "game_object.h"
#include "physics/world_impl.h"

namespace bv::physics {

int TransformWatch::nodeFor(const GameObject& object) {
    if (auto it = index_.find(&object); it != index_.end()) {
        ++nodes_[static_cast<size_t>(it->second)].refs;
        return it->second;
    }
    // Ancestors first, so a node's parent is always watched while it is.
    int parent = object.parent() ? nodeFor(*object.parent()) : -1;
    int i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[static_cast<size_t>(i)];
    n = Node{};
    n.object = &object;
    n.parent = parent;
    n.refs = 1;
    n.position = object.localPosition();
    n.rotation = object.localRotation();
    n.scale = object.localScale();
    n.stamp = stamp_;
    index_.emplace(&object, i);
    return i;
}

void TransformWatch::release(int i) {
    while (i >= 0) {
        Node& n = nodes_[static_cast<size_t>(i)];
        if (--n.refs > 0) return;
        int parent = n.parent;
        index_.erase(n.object);
        n = Node{};
        free_.push_back(i);
        i = parent;
    }
}

void TransformWatch::add(const GameObject& object, Entry& entry) {
    int i = nodeFor(object);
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

bool TransformWatch::movedNow(int i) {
    Node& n = nodes_[static_cast<size_t>(i)];
    if (n.stamp == stamp_) return n.moved;
    n.stamp = stamp_;
    const GameObject& o = *n.object;
    bool own = o.localPosition() != n.position || o.localRotation() != n.rotation ||
               o.localScale() != n.scale;
    if (own) {
        n.position = o.localPosition();
        n.rotation = o.localRotation();
        n.scale = o.localScale();
    }
    // The parent is looked up after this node's fields are read: nodes_ does not grow here.
    n.moved = own || (n.parent >= 0 && movedNow(n.parent));
    return n.moved;
}

void TransformWatch::refresh(std::vector<Entry*>& moved) {
    ++stamp_;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (!nodes_[i].object) continue;
        if (movedNow(static_cast<int>(i)))
            for (Entry* e = nodes_[i].entries; e; e = e->nextInNode) moved.push_back(e);
    }
}

void TransformWatch::clear() {
    nodes_.clear();
    free_.clear();
    index_.clear();
}

}  // namespace bv::physics
