#pragma once
// Scene: owns its objects and keeps, per hook, a dense list of the components that override it and
// run, so a frame costs nothing for components that have no work or stand switched off. Lists are
// in scene order: the depth-first order of the scene file, components in their order on the
// object, objects made at run time last.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace bv {

class Engine;
struct Material;
struct AudioClip;
struct AnimationClip;
struct Mesh;

// Named assets of a scene, owned by it.
struct SceneAssets {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<AudioClip>> audioClips;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<std::unique_ptr<Mesh>> meshes;
    Material* material(std::string_view name) const;
    AudioClip* audioClip(std::string_view name) const;
    AnimationClip* clip(std::string_view name) const;
    Mesh* mesh(std::string_view name) const;
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine* engine() const { return engine_; }
    SceneAssets& assets() { return assets_; }
    const SceneAssets& assets() const { return assets_; }

    GameObject* addRoot(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The object at an absolute path "/a/b/c", or null.
    GameObject* find(std::string_view path) const;
    // The first object with this name, active in the scene or not (depth-first), or null.
    GameObject* findByName(std::string_view name) const;
    // The first object with this name that is active in the scene, or null.
    GameObject* findActiveByName(std::string_view name) const;
    // Every object, depth-first.
    std::vector<GameObject*> objects() const;
    // Every component of the scene in scene order.
    std::vector<Component*> components() const;

    // --- used by the engine's frame ---
    // Runs start for every component that is due, in scene order, until none is due.
    void runStarts();
    void runUpdates();
    void runFixedUpdates();
    void runAnimation(float scaledDelta);
    // Takes pending destroys effect; returns whether anything was destroyed.
    bool applyDestroys();
    // Calls onEnable on every running component after the scene is built.
    void enableAll();
    // Calls onDisable on every running component before the scene goes.
    void disableAll();

    // --- used by GameObject and Component ---
    void registerComponent(Component* c);
    // `c` began to run, or started: it joins the lists of the hooks it may now be called for.
    void noteRunning(Component* c);
    // `c` may start: it runs and has not started yet.
    void queueStart(Component* c);
    void queueDestroy(GameObject* object);
    // Changes whenever an object is made or destroyed (names and parents never change), so what
    // was found by path or name stays found while it stays the same.
    std::uint64_t structure() const { return structure_; }
    std::uint64_t nextSerial() {
        ++structure_;
        return ++serial_;
    }
    void setEngine(Engine* engine) { engine_ = engine; }

private:
    // The components a hook's pass may call, in scene order: those that override the hook and run
    // (and, for update and fixedUpdate, have started). One that stops stays listed until a pass
    // finds it stopped and drops it; it goes back in its place when it runs again. A pass tests
    // each as the full list of the hook's components did, so who is called, and in what order,
    // is the same: one that joins before the component being called waits for the next pass, one
    // that joins after it is called in this one, one made during the pass waits.
    struct HookList {
        std::vector<Component*> items;
        size_t at = 0, end = 0;        // the pass under way: the one it calls, where it stops
        std::uint64_t lastOrder = 0;   // components later in scene order were made during it
        bool visiting = false;
    };
    enum : std::uint8_t { kListedUpdate = 1, kListedFixedUpdate = 2, kListedAnimate = 4 };
    void enlist(HookList& list, std::uint8_t bit, Component* c);
    template <class Calls, class Keeps, class Call>
    void pass(HookList& list, std::uint8_t bit, Calls calls, Keeps keeps, Call call);
    void compact();
    std::string name_;
    int buildIndex_ = -1;
    Engine* engine_ = nullptr;
    SceneAssets assets_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // Components due to start (running, never started): those waiting for the next pass, and
    // the current pass as a heap by scene order.
    std::vector<Component*> due_;
    std::vector<Component*> pass_;
    std::uint64_t passAt_ = 0;  // scene order of the component the pass is starting
    bool inPass_ = false;
    std::uint64_t componentOrder_ = 0;
    HookList updates_;
    HookList fixedUpdates_;
    HookList animations_;
    std::vector<GameObject*> destroyQueue_;
    std::uint64_t serial_ = 0;
    // Objects by name in depth-first order, for the lookups components make every frame. Built
    // once the objects stayed the same (none made or destroyed, `structure_` unchanged) between
    // two lookups, so that a scene whose objects come and go each frame walks the tree instead.
    std::uint64_t structure_ = 0;
    mutable std::uint64_t indexedAt_ = ~std::uint64_t{0}, lookedAt_ = ~std::uint64_t{0};
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>
        byName_;
    // The index's entries for the last few names asked for, compared as strings, not hashed: a
    // component asks for the same one or two names every frame. Emptied with the index.
    struct NameMemo {
        std::string name;
        const std::vector<GameObject*>* objects = nullptr;
    };
    mutable std::array<NameMemo, 4> nameMemo_;
    mutable std::uint8_t nextMemo_ = 0;
    const std::vector<GameObject*>& objectsNamed(std::string_view name) const;
};

}  // namespace bv
