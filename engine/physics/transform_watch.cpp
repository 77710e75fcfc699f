/*
 * Keeps one node per watched object and per ancestor of it, in an array found through a map from
 * object to slot. Adding an entry makes or shares the nodes up its parent chain, and removing one
 * gives them back. Setters queue objects in the changed list, and a refresh walks down from those,
 * gathering the slots it meets and then their entries. Slot numbers hold only until a release,
 * which may compact the array.
 */
#include "engine/physics/transform_watch.h"

#include <algorithm>

#include "engine/physics/world_impl.h"

namespace bv::physics {

int TransformWatch::nodeFor(GameObject& object) {
    if (auto it = index_.find(&object); it != index_.end()) {
        ++nodes_[static_cast<size_t>(it->second)].refs;
        return it->second;
    }
    // Ancestors first, so a node's parent is always watched while it is, in an earlier slot.
    const int parent = object.parent() ? nodeFor(*object.parent()) : -1;
    // Taken only after the recursion, which may itself append nodes and so move the array.
    const int i = static_cast<int>(nodes_.size());
    Node& n = nodes_.emplace_back();
    n.object = &object;
    n.parent = parent;
    n.refs = 1;
    n.visited = refreshes_;
    index_.emplace(&object, i);
    object.setTransformListener(this);
    return i;
}

// Drops one reference and climbs only while a count reaches zero, since a node holds one reference
// on its parent.
void TransformWatch::release(int i) {
    while (i >= 0) {
        Node& n = nodes_[static_cast<size_t>(i)];
        if (--n.refs > 0) return;
        const int parent = n.parent;
        if (n.object) {
            index_.erase(n.object);
            if (n.object->transformListener() == this) n.object->setTransformListener(nullptr);
            std::erase(changed_, n.object);
        }
        n = Node{};
        ++holes_;
        i = parent;
    }
    // With 65 holes, 129 slots are compacted (130 > 129) but 130 are not.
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
        // The parent's slot comes earlier, so its new number is already known: with slot 1 empty,
        // a node in slot 2 under slot 0 moves to slot 1 and keeps parent 0.
        if (n.parent >= 0) n.parent = moved[static_cast<size_t>(n.parent)];
        index_[n.object] = moved[i];
    }
    nodes_ = std::move(kept);
    holes_ = 0;
}

void TransformWatch::add(GameObject& object, Entry& entry) {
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
    // Comes last, as it may reset the node or compact the array under the reference held above.
    release(it->second);
}

void TransformWatch::transformGone(GameObject& object) {
    // Its colliders leave before it goes, which releases its node; this is only a safeguard.
    std::erase(changed_, &object);
    if (auto it = index_.find(&object); it != index_.end()) {
        nodes_[static_cast<size_t>(it->second)].object = nullptr;
        index_.erase(it);
    }
}

// The node of `object` and the watched nodes below it, each once per refresh.
void TransformWatch::visit(GameObject& object, std::vector<int>& out) {
    auto it = index_.find(&object);
    if (it == index_.end()) return;
    Node& n = nodes_[static_cast<size_t>(it->second)];
    if (n.visited == refreshes_) return;
    n.visited = refreshes_;
    out.push_back(it->second);
    // A child not listened to can be skipped whole: watching anything below it would have watched
    // it too.
    for (auto& child : object.children())
        if (child->transformListener() == this) visit(*child, out);
}

void TransformWatch::refresh(std::vector<Entry*>& moved) {
    if (changed_.empty()) return;
    ++refreshes_;
    visiting_.clear();
    for (GameObject* o : changed_)
        if (o->takeTransformChange()) visit(*o, visiting_);
    changed_.clear();
    // Slot order puts parents before children, whatever order the changes were reported in.
    std::sort(visiting_.begin(), visiting_.end());
    for (int i : visiting_)
        for (Entry* e = nodes_[static_cast<size_t>(i)].entries; e; e = e->nextInNode) moved.push_back(e);
}

void TransformWatch::clear() {
    for (Node& n : nodes_)
        if (n.object && n.object->transformListener() == this) n.object->setTransformListener(nullptr);
    nodes_.clear();
    holes_ = 0;
    index_.clear();
    changed_.clear();
}

}  // namespace bv::physics
