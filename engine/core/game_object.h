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

class GameObject : public Object {
public:
    explicit GameObject(std::string name, Scene* scene = nullptr);
    ~GameObject() override;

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

    // --- transform: local values stored, world values derived ---
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = q; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kWorldUp; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    // Turns so that +Z points at `target` with +Y as close as possible to world up.
    void lookAt(Vec3 target);
    // Rotates about its own axes by Euler angles in degrees.
    void rotateOwnAxes(Vec3 degrees);

private:
    friend class Scene;
    void refreshActive(bool parentActive);

    std::string name_;
    std::string tag_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t serial_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

template <class T>
T* GameObject::addComponent() {
    auto c = ClassInfo::of<T>().create();
    return static_cast<T*>(addComponent(std::move(c)));
}

}  // namespace bv
