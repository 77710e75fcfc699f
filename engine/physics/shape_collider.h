#pragma once
// The base of the colliders that have a shape in the physics world: box, sphere, capsule, the
// character controller's capsule and the terrain.
//
// A collider joins the world of its engine when it starts running (its Bullet object is built at
// the next physics step or query, so fields set right after addComponent count) and leaves when it
// stops: disabled, its object deactivated or destroyed, the scene ending. Trigger contacts it was
// in end silently then, with no exit call, as on the phone engine; activated again inside a
// trigger, it gets a new enter. A collider takes part as:
//   - a part of a body: not a trigger, on the object of a running Rigidbody or below it (the
//     nearest such object); its pose relative to the body is fixed when the body is built;
//   - a trigger riding on a body: a trigger placed the same way;
//   - static: everything else; it follows its object when a component moves it (checked once per
//     physics step), and its shape is remade when its object's scale changes.
// The collider's size fields are read when it joins; to change a shape at run time, disable and
// enable the collider.
#include <cstdint>
#include <memory>

#include "engine/core/binding.h"
#include "engine/math/maths.h"
#include "engine/physics/collider.h"

class btCollisionShape;

namespace bv {

class PhysicsWorld;
namespace physics {
struct Entry;
struct WorldImpl;
class TriggerContacts;
}  // namespace physics

// A world pose: position and rotation.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

class ShapeCollider : public Collider {
public:
    enum class Kind { Plain, Character, Terrain };

    ~ShapeCollider() override;
    void onEnable() override;
    void onDisable() override;

    // A new Bullet shape at the object's world `scale`; null when the collider's values are
    // unusable (the collider reports the set-up fault itself).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // Where the shape sits in the world: by default the object's pose moved by `center` (scaled).
    virtual Pose shapePose() const;
    virtual Kind kind() const { return Kind::Plain; }

    // True once the world has built this collider's Bullet object.
    bool inWorld() const { return entry_ != nullptr; }

protected:
    // Binds the fields every collider shares; derived classes call it first in their bind.
    template <class T>
    static void bindBase(Binding<T>& b) {
        b.template field<bool>("isTrigger", &T::isTrigger).template field<Vec3>("center", &T::center);
    }

private:
    friend struct physics::WorldImpl;
    friend class physics::TriggerContacts;
    PhysicsWorld* world_ = nullptr;
    physics::Entry* entry_ = nullptr;
    std::uint64_t physicsId_ = 0;  // join order: fixes the order contacts are reported in
};

}  // namespace bv
