/*
 * Builds and tears down the scene tree and passes state down it. Activity is pushed: a switch
 * updates components, then children, and stops where the result stays the same. World transforms
 * are pulled: a setter marks descendants dirty, and the next read refreshes an object after its
 * ancestors. Marking stops at dirty objects, which works only while everything below them is dirty
 * too.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <new>

#include "engine/core/slot_pool.h"
#include "engine/scene/scene.h"

namespace bv {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene), name_(std::move(name)) {
    if (scene_) serial_ = scene_->nextSerial();
}

namespace {

SlotPool& objectPool() {
    // Never destroyed: objects may die during exit.
    static auto* pool = new SlotPool(sizeof(GameObject), alignof(GameObject));
    return *pool;
}

constexpr std::align_val_t kObjectAlign{alignof(GameObject)};

}  // namespace

void* GameObject::operator new(std::size_t size) {
    if (!SlotPool::kPooled || size != sizeof(GameObject)) return ::operator new(size, kObjectAlign);
    return objectPool().take();
}

void GameObject::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    // Must be the same test as in operator new, or a heap block would end up in the pool. The
    // virtual destructor makes `size` that of the real type.
    if (!SlotPool::kPooled || size != sizeof(GameObject)) return ::operator delete(p, kObjectAlign);
    objectPool().give(p);
}

// Handles to this object still resolve throughout this body: the Object base empties the life
// token only afterwards.
GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
    if (listener_) listener_->transformGone(*this);
}

std::string GameObject::path() const {
    std::string p = parent_ ? parent_->path() : std::string();
    return p + "/" + name_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Nothing below can change either: switching on a child of an inactive parent gives false as
    // before and ends here.
    if (now == activeInHierarchy_) return;
    // Set before the handlers run, since Component::running() reads it.
    activeInHierarchy_ = now;
    // Index loops: onEnable/onDisable handlers may add components or children here (those take
    // the new state as they are added).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!now) c->stopRoutines();
        c->updateRunning();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

GameObject* GameObject::addChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name), scene_);
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return children_.back().get();
}

GameObject* GameObject::find(std::string_view relativePath) const {
    const GameObject* at = this;
    while (!relativePath.empty()) {
        size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b"; an empty path gives
        // this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                // The first child of that name wins; a later namesake is not tried if the rest of
                // the path fails.
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->registerComponent(c);
    c->updateRunning();
    return c;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

void GameObject::destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    if (scene_) scene_->queueDestroy(this);
}

void GameObject::refreshWorld() const {
    // world() first brings the parent and its ancestors up to date, so world_ can be read directly
    // below.
    if (parent_ && !parent_->world().identity) {
        const World& p = parent_->world_;
        world_.position = placedIn(p, localPosition_);
        world_.rotation = p.rotation * localRotation_;
        world_.scale = p.scale * localScale_;
        // Stays false even if offsets cancel, as 5 and -5 do; children then just do the full sum.
        world_.identity = false;
    } else {
        world_ = {localPosition_, localRotation_, localScale_,
                  isIdentity(localPosition_, localRotation_, localScale_)};
    }
    worldDirty_ = false;
    // This child is clean now, so the parent's next change has to visit its children again.
    if (parent_ && parent_->childrenStale_) parent_->childrenStale_ = false;
}

void GameObject::markEachChildStale() {
    for (auto& child : children_) child->markWorldDirty();
    childrenStale_ = true;
}

void GameObject::markCleanWorldDirty() {
    worldDirty_ = true;
    // Kept apart from worldDirty_, which a plain position read clears without rebuilding the
    // matrix.
    matrixDirty_ = true;
    markChildrenStale();
}

const glm::mat4& GameObject::worldMatrix() const {
    const World& w = world();
    if (matrixDirty_) {
        worldMatrix_ = glm::mat4_cast(w.rotation);
        // Scaling the rotation's columns applies scale before rotation, as placedIn does.
        worldMatrix_[0] *= w.scale.x;
        worldMatrix_[1] *= w.scale.y;
        worldMatrix_[2] *= w.scale.z;
        worldMatrix_[3] = glm::vec4(w.position, 1.0f);
        matrixDirty_ = false;
    }
    return worldMatrix_;
}

void GameObject::setTransformListener(TransformListener* listener) {
    listener_ = listener;
    // A new listener hears of the next change even if the old one never took the last.
    changeReported_ = false;
}

void GameObject::setPositionUnderParent(Vec3 world) {
    if (parent_->world().identity) {
        setLocalPosition(world);
        return;
    }
    // Undoes placedIn: with an unturned parent at x 10 and scale 2, world 16 gives 6, then local
    // 3. An axis scaled to 0 has no inverse and gets 0.
    Vec3 rel = glm::inverse(parent_->rotation()) * (world - parent_->position());
    Vec3 s = parent_->lossyScale();
    setLocalPosition({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void GameObject::setRotationUnderParent(Quat world) {
    const World& p = parent_->world();
    setLocalRotation(glm::normalize(p.identity ? world : glm::inverse(p.rotation) * world));
}

void GameObject::lookAt(Vec3 target) { setRotation(lookRotation(target - position())); }

void GameObject::rotateOwnAxes(Vec3 degrees) { rotateOwnAxes(eulerDegrees(degrees)); }

// Multiplying on the right turns about the object's own axes; normalizing keeps rounding errors
// from piling up.
void GameObject::rotateOwnAxes(Quat turn) { setLocalRotation(glm::normalize(localRotation_ * turn)); }

}  // namespace bv
