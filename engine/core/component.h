#pragma once
// Component: the base of every game component. It runs (its hooks are called) only while it is
// enabled and its object is active in the scene. The frame order that calls the hooks is written
// once, in Engine::frame (engine.cpp).
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace bv {

class ClassInfo;
class Collider;
class Engine;
class GameObject;
class Scene;
class Routine;
struct RoutineState;

class Component : public Object {
public:
    ~Component() override;
    // Components come from pools by size (component_pool.cpp), so those of one class made one
    // after another lie side by side and the frame's loops stream through them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // --- hooks, overridden by components that have work; the binding table records which ---
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(const Collider& /*other*/) {}
    virtual void onTriggerExit(const Collider& /*other*/) {}
    // A pointer went down / up on this component's object (UI).
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    // The component starts / stops running: enabled and on an object active in the scene.
    // Called after the scene has loaded, on activation changes, and before it is destroyed.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Clip players only: advance by the frame's scaled time (the animation phase).
    virtual void animate(float /*scaledDelta*/) {}

    // --- state ---
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the scene, and not destroyed.
    inline bool running() const;  // defined with GameObject (game_object.h): asked in every hot loop
    bool started() const { return started_; }
    // Its place in scene order among the scene's components, set when it joins the scene.
    std::uint64_t sceneOrder() const { return order_; }
    GameObject* gameObject() const { return object_; }
    const ClassInfo& classInfo() const { return *info_; }
    std::string_view className() const;
    // "/path/of/object:Class", for messages.
    std::string describe() const;

    // --- engine services of the scene this component lives in (not for bare instances) ---
    Engine& engine() const;
    Scene& scene() const;
    bool attached() const { return object_ != nullptr; }

    // Runs the bound operation `op` of this component after `seconds` of scaled game time. The
    // name is resolved now; a name the binding table lacks is reported on stderr.
    void invoke(std::string_view op, float seconds);
    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    // Stops every routine of this component (deactivation and destroy do it too).
    void stopRoutines();
    // Room for `count` routines running at once, so that starting them allocates nothing.
    void reserveRoutines(std::size_t count);

    // Reports a scene set-up fault once for this component and field.
    void setupFault(std::string_view field, std::string_view what) const;
    // The target of a reference this component needs, or null after reporting the empty
    // reference as a set-up fault of `field`; the caller then skips the step.
    template <class T>
    T* need(const Ref<T>& ref, std::string_view field) const {
        return need(ref.get(), field);
    }
    template <class T>
    T* need(T* target, std::string_view field) const {
        if (!target) setupFault(field, "empty reference");
        return target;
    }
    // Sets `object`'s own active flag; an empty reference is a set-up fault of `field`.
    void switchObject(const Ref<GameObject>& object, bool active, std::string_view field) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class ClassInfo;
    void updateRunning();

    const ClassInfo* info_ = nullptr;
    GameObject* object_ = nullptr;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool enabled_ = true;
    bool started_ = false;
    bool wasRunning_ = false;
    bool destroyed_ = false;
    bool dueQueued_ = false;  // in the scene's list of components due to start
    std::uint8_t listed_ = 0;  // the scene's per-hook lists that hold it (Scene::HookList)
    std::uint64_t order_ = 0;  // scene order among the scene's components
};

}  // namespace bv
