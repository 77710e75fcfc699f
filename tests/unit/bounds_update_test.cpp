// Bounds updates that skip working out bounds an object already has, through the broadphase that
// moves an object within its leaf without Bullet's tree update, leave Bullet's broadphase exactly
// as its own updates do: the same stages, stage lists in the same order, the same bounds (a moving
// object's leaf made again with the tracked broadphase's wider margin).
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/bounds_update.h"
#include "engine/physics/tracked_broadphase.h"
#include "engine/physics/world_impl.h"

namespace bv::physics {
namespace {

// A world of a few boxes that are not dynamic bodies (a car's trigger, a walker) and two that are
// (cars), with an Entry each as the physics world keeps them; Bullet's own broadphase or ours.
struct Boxes {
    static constexpr int kBoxes = 4, kBodies = 2;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btDbvtBroadphase> owned;
    btDbvtBroadphase& broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape shape{btVector3(1, 0.5f, 2)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<Entry>> entries;

    explicit Boxes(bool tracked)
        : owned(tracked ? std::make_unique<TrackedBroadphase>() : std::make_unique<btDbvtBroadphase>()),
          broadphase(*owned) {
        broadphase.setVelocityPrediction(0.5f);
        for (int i = 0; i < kBoxes + kBodies; ++i) {
            const btTransform at(btQuaternion::getIdentity(), btVector3(3.0f * static_cast<float>(i), 0, 0));
            std::unique_ptr<btCollisionObject> o;
            if (i < kBoxes) {
                o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(&shape);
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                o->setWorldTransform(at);
            } else {
                btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape);
                info.m_startWorldTransform = at;
                o = std::make_unique<btRigidBody>(info);
            }
            auto& e = entries.emplace_back(std::make_unique<Entry>());
            o->setUserPointer(e.get());
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
    }
    ~Boxes() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Where each object's proxy stands: its stage, its place in its stage's list, its bounds.
    std::vector<std::vector<float>> state() const {
        std::vector<std::vector<float>> out;
        for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
            std::vector<float> list{static_cast<float>(s)};
            for (btDbvtProxy* p = broadphase.m_stageRoots[s]; p; p = p->links[1])
                list.push_back(static_cast<float>(indexOf(p)));
            out.push_back(list);
        }
        for (const auto& o : objects) {
            auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
            const btDbvtVolume& leaf = p->leaf->volume;
            out.push_back({static_cast<float>(p->stage), p->m_aabbMin.x(), p->m_aabbMin.y(), p->m_aabbMin.z(),
                           p->m_aabbMax.x(), p->m_aabbMax.y(), p->m_aabbMax.z(), leaf.Mins().x(), leaf.Mins().y(),
                           leaf.Mins().z(), leaf.Maxs().x(), leaf.Maxs().y(), leaf.Maxs().z()});
        }
        out.push_back({static_cast<float>(broadphase.m_sets[0].m_leaves),
                       static_cast<float>(broadphase.m_sets[1].m_leaves),
                       static_cast<float>(broadphase.m_updates_call),
                       static_cast<float>(broadphase.m_updates_done),
                       static_cast<float>(broadphase.getOverlappingPairCache()->getNumOverlappingPairs())});
        return out;
    }
    int indexOf(const btDbvtProxy* p) const {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->getBroadphaseHandle() == p) return static_cast<int>(i);
        return -1;
    }
};

// Bullet's own update, with the margin the tracked broadphase gives a moving object's leaf.
void bulletsUpdate(btCollisionWorld& world, btCollisionObject& o) {
    const btScalar margin = gDbvtMargin;
    gDbvtMargin = TrackedBroadphase::kMovingLeafMargin;
    world.updateSingleAabb(&o);
    gDbvtMargin = margin;
}

TEST(BoundsUpdate, LeavesTheBroadphaseAsBulletsOwnUpdateDoes) {
    // Per step: which objects move (by bit; a body moves with the box four before it), and
    // whether each is updated twice between pair searches (as a walker is by its move and by the
    // step, or a body by the step and the trigger detection) or once. A body's pose it would reach
    // lies a little ahead of its pose in the first pass, and is its pose in the second, as after
    // the step.
    struct Step {
        unsigned moving;
        unsigned updated;
    };
    const std::vector<Step> steps = {{0b1111, 0b1111}, {0b0001, 0b1111}, {0b0000, 0b1111}, {0b0010, 0b0111},
                                     {0b0000, 0b0011}, {0b0000, 0b0001}, {0b1000, 0b1111}, {0b0000, 0b1110},
                                     {0b0100, 0b1111}, {0b0000, 0b0000}, {0b0000, 0b1111}, {0b0000, 0b1111}};
    Boxes bullets(false), ours(true);
    const int n = Boxes::kBoxes + Boxes::kBodies;
    int skipsPossible = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        const bool far = k % 3 == 0;  // far enough to leave the leaf's widened bounds
        for (Boxes* b : {&bullets, &ours})
            for (int i = 0; i < n; ++i)
                if (steps[k].moving >> (i % 4) & 1) {
                    btTransform t = b->objects[i]->getWorldTransform();
                    t.getOrigin() += btVector3(far ? 2.5f : 0.05f, 0, 0.01f * static_cast<float>(k));
                    b->objects[i]->setWorldTransform(t);
                }
        for (int pass = 0; pass < 2; ++pass) {
            for (Boxes* b : {&bullets, &ours})
                for (int i = Boxes::kBoxes; i < n; ++i) {
                    btTransform ahead = b->objects[i]->getWorldTransform();
                    if (pass == 0) ahead.getOrigin() += btVector3(0.02f, far ? -0.5f : 0, 0);
                    b->objects[i]->setInterpolationWorldTransform(ahead);
                }
            for (int i = 0; i < n; ++i) {
                if (!(steps[k].updated >> (i % 4) & 1)) continue;
                bulletsUpdate(bullets.world, *bullets.objects[i]);
                updateBounds(ours.world, *ours.objects[i]);
                if (!(steps[k].moving >> (i % 4) & 1)) ++skipsPossible;
            }
            bullets.broadphase.calculateOverlappingPairs(&bullets.dispatcher);
            ours.broadphase.calculateOverlappingPairs(&ours.dispatcher);
            ASSERT_EQ(bullets.state(), ours.state()) << "step " << k << ", pass " << pass;
        }
    }
    EXPECT_GT(skipsPossible, 20);
}

}  // namespace
}  // namespace bv::physics
