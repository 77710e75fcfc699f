#pragma once
// GameObject: a named, tagged node of a scene with a transform, ordered children and components.
// Active in the scene = its own active flag and every ancestor's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class Scene;
class GameObject;

// Told when an object it follows gets a new transform of its own (a setter ran on it). Each
// object is reported once until the listener takes it (GameObject::takeTransformChange).
class TransformListener {
public:
    virtual void transformChanged(GameObject& object) = 0;
    // `object` is going away while the listener still follows it.
    virtual void transformGone(GameObject& object) = 0;

protected:
    ~TransformListener() = default;
};

class GameObject : public Object {
public:
    static constexpr std::size_t kCacheLine = 64;
    explicit GameObject(std::string name, Scene* scene = nullptr);
    ~GameObject() override;
    // Objects come from one pool (slot_pool.h) in creation order, so an object and its children,
    // made one after another by a scene's load, lie side by side.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Asks for the lines that moving or turning this object touches, ahead of the work.
    void prefetchTransform() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&worldDirty_);
        __builtin_prefetch(&world_);
    }
    // The one line that turning it by its local rotation touches.
    void prefetchTurn() const { __builtin_prefetch(&worldDirty_); }

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    Scene* scene() const { return scene_; }
    // "/root/child/grandchild"
    std::string path() const;
    // Creation order within the scene (scene files create depth-first).
    std::uint64_t serial() const { return serial_; }

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* addChild(std::string name);
    // The descendant at a relative path "a/b/c", or null.
    GameObject* find(std::string_view relativePath) const;

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view className) const;

    // Destroyed at the end of the frame, with its children and components.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    // --- transform: local values stored, world values derived and cached ---
    // The world values are worked out when first asked after a change of the object or an
    // ancestor, so a query in a frame where nothing moved costs a flag test.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed(&World::position, p);
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        changed(&World::rotation, q);
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed(&World::scale, s);
    }
    Vec3 position() const { return world().position; }
    // The world position alone, the rest of the world pose left stale: for an object whose own
    // turn makes that pose stale again at once (a wheel spun every frame), read for its place.
    Vec3 positionAlone() const {
        if (!worldDirty_) return world_.position;
        return parent_ && !parent_->world().identity ? placedIn(parent_->world_, localPosition_) : localPosition_;
    }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    // Local to world: translation × rotation × scale of the world values.
    const glm::mat4& worldMatrix() const;
    // A root, or a child of a clean group that adds nothing, takes the world value as its own: the
    // local setter in line (a walker or a car sets one every frame). Under a parent that moves,
    // turns or scales, or one not yet worked out, the parent's inverse goes out of line.
    void setPosition(Vec3 world) {
        if (!parent_ || (!parent_->worldDirty_ && parent_->world_.identity)) return setLocalPosition(world);
        setPositionUnderParent(world);
    }
    void setRotation(Quat world) {
        if (!parent_) return setLocalRotation(world);
        setRotationUnderParent(world);
    }
    Vec3 forward() const { return forwardOf(rotation()); }
    Vec3 up() const { return rotation() * kWorldUp; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    // Turns so that +Z points at `target` with +Y as close as possible to world up.
    void lookAt(Vec3 target);
    // Rotates about its own axes by Euler angles in degrees.
    void rotateOwnAxes(Vec3 degrees);
    // The same turn given as a rotation (a caller turning by one fixed step works it out once).
    void rotateOwnAxes(Quat turn);

    // --- following transform changes (one listener at a time: the physics world) ---
    void setTransformListener(TransformListener* listener);
    TransformListener* transformListener() const { return listener_; }
    // True when a setter ran since the listener last took the change; clears it.
    bool takeTransformChange() {
        const bool was = changeReported_;
        changeReported_ = false;
        return was;
    }

private:
    friend class Scene;
    void refreshActive(bool parentActive);
    void setPositionUnderParent(Vec3 world);
    void setRotationUnderParent(Quat world);
    struct World {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        // No offset, turn or scale at all: a child's world values are then its own (most
        // grouping objects of a scene, such as the traffic's, sit at the origin unturned).
        bool identity = true;
    };
    const World& world() const {
        if (worldDirty_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    // A child's world position in a parent's world values.
    static Vec3 placedIn(const World& parent, Vec3 local) {
        return parent.position + parent.rotation * (parent.scale * local);
    }
    // The world values are clean and are the object's own values (no parent, or a clean parent
    // that adds nothing), so a setter writes them through: an object moved and read back in one
    // frame (a walker, a car after its physics step) works nothing out again.
    bool ownIsWorld() const {
        return !worldDirty_ && (!parent_ || (!parent_->worldDirty_ && parent_->world_.identity));
    }
    // A setter ran: this object's world values take the new one at once, or they are stale;
    // every descendant's are stale.
    template <class T>
    void changed(T World::*field, T value) {
        if (ownIsWorld()) {
            world_.*field = value;
            wroteThrough();
        } else {
            markWorldDirty();
        }
        if (listener_ && !changeReported_) {
            changeReported_ = true;
            listener_->transformChanged(*this);
        }
    }
    // Marking stops at an object already dirty: that test is made in line, since a turned
    // object that nobody reads (a car's wheel) is dirty at every turn.
    void markWorldDirty() {
        if (!worldDirty_) markCleanWorldDirty();
    }
    void markCleanWorldDirty();
    // After a setter wrote its value through: the identity flag and the matrix follow, and the
    // descendants' world values are stale.
    void wroteThrough() {
        world_.identity = isIdentity(localPosition_, localRotation_, localScale_);
        matrixDirty_ = true;
        markChildrenStale();
    }
    // Every child is marked once until one of them is asked for again: that test is made in line.
    void markChildrenStale() {
        if (!childrenStale_) markEachChildStale();
    }
    void markEachChildStale();
    static bool isIdentity(Vec3 position, Quat rotation, Vec3 scale) {
        return position == Vec3{0, 0, 0} && rotation == Quat{1, 0, 0, 0} && scale == Vec3{1, 1, 1};
    }

    // What a frame's transform work reads and writes comes first, in whole cache lines (the
    // object starts a line): the first holds the base, the parent and the offsets; the second
    // all that turning an object touches (its rotation, the dirty flags, its listener and its
    // children, which a parent's move marks), so a spinning wheel costs one line; the third the
    // world values. Names, components and the matrix lie behind.
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Vec3 localPosition_{0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // A clean object has clean ancestors, so a dirty one has only dirty descendants and marking
    // stops at the first object already dirty.
    alignas(kCacheLine) mutable bool worldDirty_ = true;
    mutable bool matrixDirty_ = true;
    bool changeReported_ = false;
    bool activeInHierarchy_ = true;
    // Every child's world values are stale (none was asked for since they were marked), so a
    // move need not visit the children again: a car's wheels, turned each frame and read only
    // by the picture, are not touched by the physics step's write of the car.
    mutable bool childrenStale_ = true;
    Quat localRotation_{1, 0, 0, 0};
    TransformListener* listener_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    alignas(kCacheLine) mutable World world_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_;
    mutable glm::mat4 worldMatrix_{1.0f};
    std::uint64_t serial_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
};

template <class T>
T* GameObject::addComponent() {
    auto c = ClassInfo::of<T>().create();
    return static_cast<T*>(addComponent(std::move(c)));
}

inline bool Component::running() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

}  // namespace bv
