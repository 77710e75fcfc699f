#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/binding.h"
#include "engine/scene/assets.h"

namespace bv {
namespace {
template <class T>
T* findNamed(const std::vector<std::unique_ptr<T>>& list, std::string_view name) {
    for (auto& a : list)
        if (a->name == name) return a.get();
    return nullptr;
}

template <class Fn>
void depthFirst(const GameObject& o, Fn&& fn) {
    fn(const_cast<GameObject&>(o));
    for (auto& c : o.children()) depthFirst(*c, fn);
}
}  // namespace

Material* SceneAssets::material(std::string_view n) const { return findNamed(materials, n); }
AudioClip* SceneAssets::audioClip(std::string_view n) const { return findNamed(audioClips, n); }
AnimationClip* SceneAssets::clip(std::string_view n) const { return findNamed(clips, n); }
Mesh* SceneAssets::mesh(std::string_view n) const { return findNamed(meshes, n); }

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects go before the lists and assets they refer to.
    roots_.clear();
}

GameObject* Scene::addRoot(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(std::move(name), this));
    return roots_.back().get();
}

GameObject* Scene::find(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == root)
            return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    return nullptr;
}

GameObject* Scene::findByName(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto& r : roots_) {
        depthFirst(*r, [&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

namespace {
// The first active object named `name` at or below `o`, depth-first; an inactive object's
// subtree holds none, so it is not entered (components look objects up by name every frame).
GameObject* firstActiveNamed(const GameObject& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return const_cast<GameObject*>(&o);
    for (auto& c : o.children())
        if (GameObject* found = firstActiveNamed(*c, name)) return found;
    return nullptr;
}
}  // namespace

GameObject* Scene::findActiveByName(std::string_view name) const {
    if (indexedAt_ != structure_) {
        if (lookedAt_ != structure_) {
            lookedAt_ = structure_;
            for (auto& r : roots_)
                if (GameObject* found = firstActiveNamed(*r, name)) return found;
            return nullptr;
        }
        byName_.clear();
        for (auto& r : roots_)
            depthFirst(*r, [&](GameObject& o) { byName_[o.name()].push_back(&o); });
        indexedAt_ = structure_;
    }
    // An object inside an inactive one is inactive itself: the first active one of the name in
    // depth-first order is the one the walk would find.
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) depthFirst(*r, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

std::vector<Component*> Scene::components() const {
    std::vector<Component*> out;
    for (GameObject* o : objects())
        for (auto& c : o->components()) out.push_back(c.get());
    return out;
}

void Scene::registerComponent(Component* c) {
    c->order_ = ++componentOrder_;
    unsigned hooks = c->classInfo().hooks();
    if (hooks & HookUpdate) updates_.push_back(c);
    if (hooks & HookFixedUpdate) fixedUpdates_.push_back(c);
    if (hooks & HookAnimate) animations_.push_back(c);
}

namespace {
// Heap order: the earliest in scene order on top.
bool laterInScene(const Component* a, const Component* b) { return a->sceneOrder() > b->sceneOrder(); }
}  // namespace

void Scene::queueStart(Component* c) {
    if (c->dueQueued_) return;
    c->dueQueued_ = true;
    // A pass goes on through the components after the one it is starting; one that became due
    // before that point waits for the next pass.
    if (inPass_ && c->order_ > passAt_) {
        pass_.push_back(c);
        std::push_heap(pass_.begin(), pass_.end(), laterInScene);
    } else {
        due_.push_back(c);
    }
}

// Passes in scene order over the components due to start, until a pass finds none; a component
// that stopped running before its turn waits until it runs again.
void Scene::runStarts() {
    while (!due_.empty()) {
        pass_ = std::move(due_);
        due_.clear();
        std::make_heap(pass_.begin(), pass_.end(), laterInScene);
        inPass_ = true;
        while (!pass_.empty()) {
            std::pop_heap(pass_.begin(), pass_.end(), laterInScene);
            Component* c = pass_.back();
            pass_.pop_back();
            c->dueQueued_ = false;
            passAt_ = c->order_;
            if (c->started_ || !c->running()) continue;
            c->started_ = true;
            if (c->classInfo().has(HookStart)) c->start();
        }
        inPass_ = false;
    }
}

namespace {
// A frame over many components waits on memory: each is a heap allocation of its own, spanning
// two cache lines (the base alone is 72 bytes). Asking for the one some places ahead hides most
// of that wait.
constexpr size_t kPrefetchAhead = 16;
void prefetch(const Component* c) {
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
}
}  // namespace

// The per-frame lists test wasRunning_, running() as of its last change (every change of the
// enabled flag, activation or destroy goes through updateRunning): it lies in the component
// itself, so a frame does not walk to every component's object.
void Scene::runUpdates() {
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) prefetch(updates_[i + kPrefetchAhead]);
        Component* c = updates_[i];
        if (c->started_ && c->wasRunning_) c->update();
    }
}

void Scene::runFixedUpdates() {
    const size_t n = fixedUpdates_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) prefetch(fixedUpdates_[i + kPrefetchAhead]);
        Component* c = fixedUpdates_[i];
        if (c->started_ && c->wasRunning_) c->fixedUpdate();
    }
}

void Scene::runAnimation(float scaledDelta) {
    const size_t n = animations_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = animations_[i];
        if (c->running()) c->animate(scaledDelta);
    }
}

void Scene::queueDestroy(GameObject* object) { destroyQueue_.push_back(object); }

bool Scene::applyDestroys() {
    if (destroyQueue_.empty()) return false;
    std::vector<Ref<GameObject>> queue(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    // Mark everything first, so the lists can be compacted before any memory goes.
    for (auto& ref : queue) {
        GameObject* o = ref.get();
        if (!o) continue;
        depthFirst(*o, [](GameObject& g) {
            for (auto& c : g.components()) {
                c->stopRoutines();
                c->destroyed_ = true;
                c->updateRunning();
            }
        });
    }
    compact();
    ++structure_;
    for (auto& ref : queue) {
        GameObject* o = ref.get();
        if (!o) continue;  // went with an ancestor
        auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
        std::erase_if(siblings, [o](const auto& p) { return p.get() == o; });
    }
    return true;
}

void Scene::compact() {
    auto dead = [](Component* c) { return c->destroyed_; };
    std::erase_if(due_, dead);
    std::erase_if(pass_, dead);
    std::make_heap(pass_.begin(), pass_.end(), laterInScene);
    std::erase_if(updates_, dead);
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(animations_, dead);
}

void Scene::enableAll() {
    for (Component* c : components()) c->updateRunning();
}

void Scene::disableAll() {
    for (Component* c : components()) {
        c->stopRoutines();
        c->destroyed_ = true;
        c->updateRunning();
    }
}

}  // namespace bv
