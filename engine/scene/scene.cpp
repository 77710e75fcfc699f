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
        for (NameMemo& m : nameMemo_) m.objects = nullptr;
        for (auto& r : roots_)
            depthFirst(*r, [&](GameObject& o) { byName_[o.name()].push_back(&o); });
        indexedAt_ = structure_;
    }
    // An object inside an inactive one is inactive itself: the first active one of the name in
    // depth-first order is the one the walk would find.
    for (GameObject* o : objectsNamed(name))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

const std::vector<GameObject*>& Scene::objectsNamed(std::string_view name) const {
    for (const NameMemo& m : nameMemo_)
        if (m.objects && m.name == name) return *m.objects;
    static const std::vector<GameObject*> none;
    const auto it = byName_.find(name);
    const std::vector<GameObject*>& found = it == byName_.end() ? none : it->second;
    NameMemo& m = nameMemo_[nextMemo_];
    nextMemo_ = static_cast<std::uint8_t>((nextMemo_ + 1) % nameMemo_.size());
    m.name = name;
    m.objects = &found;
    return found;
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

void Scene::registerComponent(Component* c) { c->order_ = ++componentOrder_; }

void Scene::noteRunning(Component* c) {
    if (!c->info_ || !c->wasRunning_) return;
    const unsigned hooks = c->info_->hooks();
    if (hooks & HookAnimate) enlist(animations_, kListedAnimate, c);
    if (!c->started_) return;
    if (hooks & HookUpdate) enlist(updates_, kListedUpdate, c);
    if (hooks & HookFixedUpdate) enlist(fixedUpdates_, kListedFixedUpdate, c);
}

void Scene::enlist(HookList& list, std::uint8_t bit, Component* c) {
    if (c->listed_ & bit) return;
    c->listed_ |= bit;
    auto& items = list.items;
    const auto place = std::upper_bound(items.begin(), items.end(), c,
                                        [](const Component* a, const Component* b) {
                                            return a->order_ < b->order_;
                                        });
    const size_t at = static_cast<size_t>(place - items.begin());
    items.insert(place, c);
    if (!list.visiting) return;
    // In the full list it would have stood where the pass still goes, unless made during it.
    if (c->order_ <= list.lastOrder) ++list.end;
    if (at <= list.at) ++list.at;  // before the one being called: that one moved along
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
            noteRunning(c);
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
template <class Calls, class Keeps, class Call>
void Scene::pass(HookList& list, std::uint8_t bit, Calls calls, Keeps keeps, Call call) {
    auto& items = list.items;
    list.visiting = true;
    list.lastOrder = componentOrder_;
    list.end = items.size();
    bool stopped = false;
    for (list.at = 0; list.at < list.end; ++list.at) {
        if (list.at + kPrefetchAhead < list.end) prefetch(items[list.at + kPrefetchAhead]);
        Component* c = items[list.at];
        if (calls(c))
            call(c);
        else
            stopped = true;
    }
    list.visiting = false;
    if (!stopped) return;
    std::erase_if(items, [&](Component* c) {
        if (keeps(c)) return false;
        c->listed_ &= static_cast<std::uint8_t>(~bit);
        return true;
    });
}

void Scene::runUpdates() {
    auto live = [](const Component* c) { return c->started_ && c->wasRunning_; };
    pass(updates_, kListedUpdate, live, live, [](Component* c) { c->update(); });
}

void Scene::runFixedUpdates() {
    auto live = [](const Component* c) { return c->started_ && c->wasRunning_; };
    pass(fixedUpdates_, kListedFixedUpdate, live, live, [](Component* c) { c->fixedUpdate(); });
}

void Scene::runAnimation(float scaledDelta) {
    // Run by the engine, so running() and its record in wasRunning_ agree here (the record also
    // asks for the engine); the record lies in the component itself.
    auto live = [](const Component* c) { return c->wasRunning_; };
    pass(animations_, kListedAnimate, live, live,
         [scaledDelta](Component* c) { c->animate(scaledDelta); });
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
    std::erase_if(updates_.items, dead);
    std::erase_if(fixedUpdates_.items, dead);
    std::erase_if(animations_.items, dead);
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
