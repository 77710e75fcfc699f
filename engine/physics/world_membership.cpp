// Colliders and bodies joining and leaving the world. Joins wait for the next step or query, so
// that a collider added at run time is built with the fields set after addComponent; leaves take
// effect at once, so nothing in the world outlives the component that placed it.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene.h"

namespace bv::physics {
Rigidbody* runningRigidbody(const GameObject& o) {
    for (auto& comp : o.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->running()) return rb;
    return nullptr;
}

namespace {

// The body a collider on `o` belongs to: the nearest running Rigidbody on it or above it.
Rigidbody* owningBody(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (Rigidbody* rb = runningRigidbody(*at)) return rb;
    return nullptr;
}

}  // namespace

void WorldImpl::markPending(GameObject& object, bool subtree) {
    if (pendingSet.insert(&object).second) {
        pending.emplace_back(&object, subtree);
        return;
    }
    if (subtree)
        for (auto& [ref, whole] : pending)
            if (ref.get() == &object) whole = true;
}

void WorldImpl::join(ShapeCollider& c) { markPending(*c.gameObject(), false); }

void WorldImpl::join(Rigidbody& rb) { markPending(*rb.gameObject(), true); }

void WorldImpl::leave(ShapeCollider& c) {
    contacts.forget(c);
    Entry* e = c.entry_;
    if (!e) return;
    if (e->role != Role::Body) {
        removeEntry(*e);
        return;
    }
    // A part of a body: the body is rebuilt without it at the next step; until then its shape
    // stays in the compound, and its slot reads null.
    std::replace(e->parts.begin(), e->parts.end(), &c, static_cast<ShapeCollider*>(nullptr));
    c.entry_ = nullptr;
    c.world_ = nullptr;
    markPending(*e->object, false);
}

void WorldImpl::leave(Rigidbody& rb) {
    Entry* body = rb.entry_;
    if (!body) return;
    GameObject* object = body->object;
    std::vector<Entry*> gone;
    for (Entry* r : riders)
        if (r->body == body) gone.push_back(r);
    for (Entry* r : gone) removeEntry(*r);
    removeEntry(*body);
    // Its colliders stand on their own (or join a body above) at the next step.
    markPending(*object, true);
}

namespace {
struct Reconciler {
    WorldImpl& w;
    std::vector<Rigidbody*> rebuilt;

    void body(Rigidbody& rb) {
        if (std::find(rebuilt.begin(), rebuilt.end(), &rb) != rebuilt.end()) return;
        rebuilt.push_back(&rb);
        w.rebuildBody(rb);
    }
    void ownColliders(GameObject& o) {
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<ShapeCollider*>(comp.get()); c && c->running())
                w.placeStandalone(*c);
    }
    // One object's colliders, with the body they belong to.
    void object(GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (Rigidbody* rb = owningBody(o))
            body(*rb);
        else
            ownColliders(o);
    }
    // The object and everything below it.
    void tree(GameObject& o, Rigidbody* owner) {
        if (!o.activeInHierarchy()) return;
        if (Rigidbody* rb = runningRigidbody(o)) {
            body(*rb);
            owner = rb;
        } else if (!owner) {
            ownColliders(o);
        }
        for (auto& child : o.children()) tree(*child, owner);
    }
};
}  // namespace

void WorldImpl::flush() {
    Reconciler r{*this, {}};
    while (!pending.empty()) {
        auto list = std::move(pending);
        pending.clear();
        pendingSet.clear();
        for (auto& [ref, subtree] : list) {
            GameObject* o = ref.get();
            if (!o) continue;
            if (subtree && o->activeInHierarchy()) {
                // A body gained or lost below another: the outer one's share changes too.
                Rigidbody* outer = o->parent() ? owningBody(*o->parent()) : nullptr;
                if (outer) r.body(*outer);
                r.tree(*o, outer);
            } else {
                r.object(*o);
            }
        }
    }
}

void WorldImpl::joinRunning(Scene& scene) {
    for (Component* c : scene.components()) {
        if (!c->running()) continue;
        if (auto* sc = dynamic_cast<ShapeCollider*>(c)) join(*sc);
        if (auto* rb = dynamic_cast<Rigidbody*>(c)) join(*rb);
    }
}

void WorldImpl::removeAll() {
    for (auto& [id, a] : actions) world.removeAction(a.action.get());
    actions.clear();
    while (!entries.empty()) removeEntry(*entries.back());
    bodies.clear();
    riders.clear();
    characters.clear();
    watch.clear();
    contacts.clear();
    pending.clear();
    pendingSet.clear();
    extentMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    extentMax = -extentMin;
}

void WorldImpl::pruneActions() {
    for (auto it = actions.begin(); it != actions.end();) {
        Component* owner = it->second.owner.get();
        if (owner && owner->running()) {
            ++it;
            continue;
        }
        world.removeAction(it->second.action.get());
        it = actions.erase(it);
    }
}

}  // namespace bv::physics
