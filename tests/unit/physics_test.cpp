// The physics world on Bullet: trigger contacts (once per overlap, at speed, which pairs count,
// activation and destroy), bodies written back to their objects, the character mover's slide,
// the terrain's sample against its collider, and bit-for-bit repeatability.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain.h"
#include "engine/physics/world_impl.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "tests/unit/in_step.h"

namespace bv::test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every trigger contact its object hears as "enter other" / "exit other".
class ContactLog : public Component {
public:
    static constexpr const char* kClassName = "ContactLog";
    static void bind(Binding<ContactLog>&) {}
    void onTriggerEnter(const Collider& other) override { note("enter", other); }
    void onTriggerExit(const Collider& other) override { note("exit", other); }
    void note(const char* what, const Collider& other) {
        events.push_back(std::string(what) + " " + other.gameObject()->name());
        steps.push_back(engine().time().frameCount);
        if (react) react(what, other);
    }
    std::vector<std::string> events;
    std::vector<long long> steps;
    std::function<void(const char*, const Collider&)> react;
};

// Sets its body's velocity every frame, as traffic does.
class Driver : public Component {
public:
    static constexpr const char* kClassName = "Driver";
    static void bind(Binding<Driver>&) {}
    void update() override {
        if (auto* rb = gameObject()->getComponent<Rigidbody>()) rb->velocity = velocity;
    }
    Vec3 velocity{0, 0, 0};
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine.setPhysics(std::make_unique<PhysicsWorld>()); }

    PhysicsWorld& world() { return static_cast<PhysicsWorld&>(*engine.physics()); }
    void load() { engine.setScene(std::move(scene)); }
    // One physics step per frame keeps step counts easy to read.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    Scene& live() { return *engine.scene(); }

    GameObject* object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        GameObject* o = parent ? parent->addChild(name) : (engine.scene() ? &live() : scene.get())->addRoot(name);
        o->setLocalPosition(at);
        return o;
    }
    BoxCollider* box(GameObject* o, Vec3 size, bool trigger = false) {
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    Rigidbody* body(GameObject* o, bool gravity = false, bool kinematic = false) {
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = gravity;
        rb->isKinematic = kinematic;
        return rb;
    }
    ContactLog* log(GameObject* o) { return o->addComponent<ContactLog>(); }
    // A 1 m crate that falls from `at` onto 20 × 20 m of ground at y = 0.
    Rigidbody* crateOverGround(Vec3 at) {
        box(object("ground", {0, -0.5f, 0}), {20, 1, 20});
        GameObject* crate = object("crate", at);
        box(crate, {1, 1, 1});
        return body(crate, true);
    }

    Engine engine;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("physics", 0);
};

// --- trigger contacts --------------------------------------------------------------------------

struct Crossing {
    const char* name;
    float triggerDepth;  // m along the path
    float metresPerStep;
};

class PhysicsTriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(PhysicsTriggerCrossing, EntersAndExitsOnceOnBothSides) {
    const Crossing c = GetParam();
    GameObject* gate = object("gate", {0, 0, 0});
    box(gate, {4, 4, c.triggerDepth}, true);
    ContactLog* gateLog = log(gate);
    GameObject* car = object("car", {0, 0, -20});
    box(car, {1, 1, 1});
    body(car)->velocity = {0, 0, c.metresPerStep / 0.02f};
    ContactLog* carLog = log(car);
    float exitGap = -1;  // between the car's back and the gate's far side, at the exit
    carLog->react = [&](const char* what, const Collider&) {
        if (std::string(what) == "exit") exitGap = car->position().z - 0.5f - c.triggerDepth / 2;
    };
    load();

    steps(static_cast<int>(40 / c.metresPerStep) + 2);

    EXPECT_THAT(gateLog->events, ElementsAre("enter car", "exit car"));
    EXPECT_THAT(carLog->events, ElementsAre("enter gate", "exit gate"));
    ASSERT_EQ(gateLog->steps.size(), 2u);
    EXPECT_LT(gateLog->steps[0], gateLog->steps[1]);
    EXPECT_EQ(gateLog->steps, carLog->steps);
    EXPECT_EQ(world().contactCount(), 0);
    // The exit comes in the step the boxes part, however deep a point of their first touch
    // would stand by then.
    EXPECT_GT(exitGap, 0);
    EXPECT_LE(exitGap, c.metresPerStep * 1.001f);
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsTriggerCrossing,
    ::testing::Values(Crossing{"Walking", 2, 0.03f},
                      Crossing{"TruckTopSpeedThrough2m", 2, 60 / 3.6f * 0.02f},
                      Crossing{"FastThrough2m", 2, 2.9f},   // 1 m car: 3 m of overlap
                      Crossing{"FastThrough4m", 4, 4.9f}),  // 5 m of overlap
    [](const auto& info) { return std::string(info.param.name); });

// Which pairs are reported: a trigger on one side and a body or character on at least one side.
enum class Kind { StaticSolid, StaticTrigger, Body, KinematicBody, BodyTrigger, Character };

struct PairCase {
    const char* name;
    Kind a, b;
    bool reported;
};

class PhysicsTriggerRule : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    void make(GameObject* o, Kind k) {
        switch (k) {
            case Kind::StaticSolid: box(o, {2, 2, 2}); break;
            case Kind::StaticTrigger: box(o, {2, 2, 2}, true); break;
            case Kind::Body: box(o, {2, 2, 2}); body(o); break;
            case Kind::KinematicBody: box(o, {2, 2, 2}); body(o, false, true); break;
            case Kind::BodyTrigger: box(o, {2, 2, 2}, true); body(o); break;
            case Kind::Character: o->addComponent<CharacterController>(); break;
        }
    }
};

TEST_P(PhysicsTriggerRule, ReportsOnlyPairsWithATriggerAndSomethingThatMoves) {
    const PairCase c = GetParam();
    GameObject* a = object("a", {0, 0, 0});
    make(a, c.a);
    ContactLog* la = log(a);
    GameObject* b = object("b", {0.5f, 0.5f, 0.5f});
    make(b, c.b);
    ContactLog* lb = log(b);
    load();
    steps(3);
    if (c.reported) {
        EXPECT_THAT(la->events, ElementsAre("enter b"));
        EXPECT_THAT(lb->events, ElementsAre("enter a"));
    } else {
        EXPECT_THAT(la->events, IsEmpty());
        EXPECT_THAT(lb->events, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsTriggerRule,
    ::testing::Values(PairCase{"TriggerAndStatic", Kind::StaticTrigger, Kind::StaticSolid, false},
                      PairCase{"TwoStaticTriggers", Kind::StaticTrigger, Kind::StaticTrigger, false},
                      PairCase{"BodyAndStaticSolid", Kind::Body, Kind::StaticSolid, false},
                      PairCase{"TriggerAndBody", Kind::StaticTrigger, Kind::Body, true},
                      PairCase{"TriggerAndKinematicBody", Kind::StaticTrigger, Kind::KinematicBody, true},
                      PairCase{"TriggerAndCharacter", Kind::StaticTrigger, Kind::Character, true},
                      PairCase{"BodyTriggerAndStaticTrigger", Kind::BodyTrigger, Kind::StaticTrigger, true},
                      PairCase{"BodyTriggerAndStaticSolid", Kind::BodyTrigger, Kind::StaticSolid, true},
                      PairCase{"TwoBodyTriggers", Kind::BodyTrigger, Kind::BodyTrigger, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggersOfABodyIgnoreTheirOwnBody) {
    GameObject* car = object("car", {0, 0, 0});
    box(car, {2, 1, 4});
    box(car, {3, 2, 5}, true);
    body(car);
    GameObject* bumper = object("bumper", {0, 0, 2}, car);
    box(bumper, {2, 0.5f, 0.5f}, true);
    ContactLog* carLog = log(car);
    load();
    steps(3);
    EXPECT_THAT(carLog->events, IsEmpty());
}

TEST_F(PhysicsTest, DeactivatingInsideATriggerEndsSilentlyAndActivatingEntersAgain) {
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    ContactLog* zoneLog = log(zone);
    GameObject* car = object("car", {0, 0, 0});
    box(car, {1, 1, 1});
    body(car);
    ContactLog* carLog = log(car);
    load();
    steps(2);
    ASSERT_THAT(zoneLog->events, ElementsAre("enter car"));
    const int objects = world().objectCount();

    car->setActive(false);
    steps(5);
    EXPECT_EQ(world().objectCount(), objects - 1);
    EXPECT_EQ(world().contactCount(), 0);
    car->setActive(true);
    steps(2);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter car", "enter car"));
    EXPECT_THAT(carLog->events, ElementsAre("enter zone", "enter zone"));

    // The same from the trigger's side, through a parent.
    GameObject* holder = object("holder", {0, 0, 0});
    GameObject* inner = object("inner", {0, 0, 0}, holder);
    box(inner, {4, 4, 4}, true);
    ContactLog* innerLog = log(inner);
    steps(2);
    holder->setActive(false);
    steps(2);
    holder->setActive(true);
    steps(2);
    EXPECT_THAT(innerLog->events, ElementsAre("enter car", "enter car"));
    EXPECT_EQ(world().contactCount(), 2);
}

// One contact ending and another beginning in the same step: the exit comes first, whatever
// the cars are called.
TEST_F(PhysicsTest, AnExitIsDispatchedBeforeAnEnterOfTheSameStep) {
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    ContactLog* zoneLog = log(zone);
    GameObject* leaving = object("b-leaving", {0, 0, 0});
    box(leaving, {1, 1, 1});
    body(leaving);
    GameObject* coming = object("a-coming", {0, 0, 20});
    box(coming, {1, 1, 1});
    body(coming);
    load();
    steps(2);
    ASSERT_THAT(zoneLog->events, ElementsAre("enter b-leaving"));
    leaving->setPosition({0, 0, -20});
    coming->setPosition({0, 0, 0});
    steps(2);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter b-leaving", "exit b-leaving", "enter a-coming"));
    EXPECT_EQ(zoneLog->steps[1], zoneLog->steps[2]);
}

TEST_F(PhysicsTest, ADestroyedObjectLeavesTheWorldAtTheEndOfTheFrame) {
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    ContactLog* zoneLog = log(zone);
    GameObject* car = object("car", {0, 0, 0});
    box(car, {1, 1, 1});
    body(car);
    load();
    steps(2);
    const int objects = world().objectCount();
    car->destroy();
    EXPECT_EQ(world().objectCount(), objects);  // until the frame ends
    steps(1);
    EXPECT_EQ(world().objectCount(), objects - 1);
    steps(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter car"));
    EXPECT_EQ(world().contactCount(), 0);
}

TEST_F(PhysicsTest, AStaticTriggerFollowsItsObjectWhenAComponentMovesIt) {
    GameObject* rig = object("rig", {0, 0, 10});
    GameObject* zone = object("zone", {0, 0, 0}, rig);
    box(zone, {2, 2, 2}, true);
    ContactLog* zoneLog = log(zone);
    GameObject* car = object("car", {0, 0, 0});
    box(car, {1, 1, 1});
    body(car);
    load();
    steps(2);
    EXPECT_THAT(zoneLog->events, IsEmpty());
    rig->setLocalPosition({0, 0, 0.5f});  // moved through its parent
    steps(1);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter car"));
    rig->setLocalPosition({0, 0, -10});
    steps(1);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter car", "exit car"));
}

TEST_F(PhysicsTest, AHandlerThatSwitchesTheOtherSideOffStopsItsReport) {
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    ContactLog* zoneLog = log(zone);
    GameObject* car = object("car", {0, 0, 0});
    box(car, {1, 1, 1});
    body(car);
    ContactLog* carLog = log(car);
    zoneLog->react = [](const char*, const Collider& other) { other.gameObject()->setActive(false); };
    load();
    steps(3);
    // The zone was told first (it joined first); the car, switched off, hears nothing.
    EXPECT_THAT(zoneLog->events, ElementsAre("enter car"));
    EXPECT_THAT(carLog->events, IsEmpty());
    EXPECT_EQ(world().contactCount(), 0);
}

// --- bodies ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ABodyFallsOntoAStaticBoxAndRestsOnIt) {
    GameObject* ground = object("ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    GameObject* crate = object("crate", {0, 5, 0});
    box(crate, {1, 1, 1});
    body(crate, true)->mass = 20;
    load();
    steps(150);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->getComponent<Rigidbody>()->velocity.y, 0, 0.05f);
    // The ground lies in the broadphase alone: Bullet's own per-step lists hold only the crate,
    // and rays still meet the ground.
    EXPECT_EQ(world().objectCount(), 2);
    EXPECT_EQ(world().bullet().getNumCollisionObjects(), 1);
    auto hit = world().raycast({3, 5, 3}, {3, -5, 3});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
}

// A scene's statics end up in a balanced tree, and a body that came to rest joins them there and
// stays: handing it the same bounds every step would pull it out and back each step, and each
// return made Bullet re-tidy that whole tree, which grows deep and slows every ray.
TEST_F(PhysicsTest, ABodyAtRestSettlesAmongTheStaticsAndTheirTreeStaysAsBuilt) {
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) box(object("house", {x * 10.0f, 5, z * 10.0f}), {6, 10, 6});
    GameObject* ground = object("ground", {95, -0.5f, 95});
    box(ground, {300, 1, 300});
    GameObject* crate = object("crate", {5, 2, 5});
    box(crate, {1, 1, 1});
    body(crate, true)->mass = 20;
    load();
    steps(200);  // landed, and asleep for more than Bullet's two seconds
    auto& broadphase = static_cast<btDbvtBroadphase&>(*world().bullet().getBroadphase());
    auto* crateBody = world().bullet().getCollisionObjectArray()[0];
    ASSERT_FALSE(crateBody->isActive());
    const int depth = btDbvt::maxdepth(broadphase.m_sets[1].m_root);
    steps(200);
    EXPECT_EQ(static_cast<btDbvtProxy*>(crateBody->getBroadphaseHandle())->stage, btDbvtBroadphase::STAGECOUNT);
    EXPECT_EQ(broadphase.m_sets[1].m_leaves, 402);
    EXPECT_EQ(btDbvt::maxdepth(broadphase.m_sets[1].m_root), depth);
    // 401 statics rebuilt balanced are 10 levels deep; the crate settled in after that.
    EXPECT_LE(depth, 11);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, CollidersBelowABodyMoveWithIt) {
    GameObject* ground = object("ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    GameObject* cart = object("cart", {0, 3, 0});
    body(cart, true);
    GameObject* wheel = object("wheel", {0, -1, 0}, cart);
    wheel->addComponent<SphereCollider>()->radius = 0.5f;
    load();
    steps(150);
    // The ball below the body is what lands: the body's origin rests 1.5 m up.
    EXPECT_NEAR(cart->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(wheel->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ABodySwitchedOnBelowAnotherTakesItsCollidersAlong) {
    GameObject* crane = object("crane", {0, 10, 0});
    box(crane, {1, 1, 1});
    body(crane);
    GameObject* cargo = object("cargo", {0, -3, 0}, crane);
    BoxCollider* cargoBox = box(cargo, {1, 1, 1});
    Rigidbody* own = body(cargo, true);
    own->setEnabled(false);
    load();
    steps(2);
    auto hit = world().raycast({5, 7, 0}, {-5, 7, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cargoBox);  // a part of the crane's body for now
    own->setEnabled(true);
    steps(50);
    EXPECT_LT(cargo->position().y, 3);
    EXPECT_NEAR(crane->position().y, 10, 1e-3f);
    EXPECT_FALSE(world().raycast({5, 7, 0}, {-5, 7, 0}));
}

TEST_F(PhysicsTest, AVelocitySetEveryFrameDrivesTheBodyAndDragStopsItAfterwards) {
    GameObject* car = object("car", {0, 0, 0});
    box(car, {1, 1, 1});
    Rigidbody* rb = body(car);
    rb->drag = 2;
    auto* driver = car->addComponent<Driver>();
    driver->velocity = {0, 0, 3};
    load();
    steps(50);
    EXPECT_NEAR(car->position().z, 3.0f, 0.2f);
    driver->setEnabled(false);
    steps(50);
    // 1 / (1 + 2 × 0.02) per step for 50 steps leaves 14% of the speed.
    EXPECT_NEAR(rb->velocity.z, 3 * std::pow(1 / 1.04f, 50), 0.05f);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    GameObject* pusher = object("pusher", {0, 0, -3});
    box(pusher, {2, 2, 1});
    body(pusher, false, true);
    GameObject* crate = object("crate", {0, 0, 0});
    box(crate, {1, 1, 1});
    body(crate);
    load();
    for (int i = 0; i < 100; ++i) {
        pusher->setLocalPosition(pusher->localPosition() + Vec3{0, 0, 0.05f});
        steps(1);
    }
    EXPECT_NEAR(pusher->position().z, 2.0f, 1e-4f);
    EXPECT_GT(crate->position().z, 2.4f);
}

TEST_F(PhysicsTest, ValuesThatAreNotUsableAreSetUpFaultsAndNeverReachBullet) {
    Rigidbody* rb = crateOverGround({0, 2, 0});
    GameObject* crate = rb->gameObject();
    rb->mass = -5;
    GameObject* flat = object("flat", {5, 0, 5});
    box(flat, {1, 0, 1});  // a box with no height
    GameObject* walker = object("walker", {-5, 1, -5});
    auto* mover = walker->addComponent<CharacterController>();
    const int faults = Log::setupFaultCount();
    load();
    steps(10);
    rb->velocity = {NAN, 0, 0};
    steps(40);
    mover->move({NAN, 0, 1});
    EXPECT_EQ(Log::setupFaultCount(), faults + 3);  // mass, size, velocity: once each
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    EXPECT_EQ(walker->position(), (Vec3{-5, 1, -5}));
    EXPECT_EQ(world().objectCount(), 3);  // ground, crate, walker
}

TEST_F(PhysicsTest, ABodyWhoseStateTurnsNonFiniteIsPutBackAtRestBeforeTheNextStep) {
    Rigidbody* rb = crateOverGround({0, 5, 0});
    GameObject* crate = rb->gameObject();
    load();
    steps(10);
    auto action = std::make_unique<InStep>();
    InStep* inStep = action.get();
    world().addAction(*rb, std::move(action));
    btRigidBody& b = *rb->body();
    inStep->once = [&] { b.setLinearVelocity({NAN, 0, 0}); };
    const Vec3 before = crate->position();
    Log::clear();
    steps(1);
    EXPECT_TRUE(Log::printed(fmt::format("Physics: the velocity of /crate turned non-finite; put back at "
                                         "({:.1f}, {:.1f}, {:.1f}) at rest", before.x, before.y, before.z)));
    EXPECT_EQ(crate->position(), before);
    EXPECT_EQ(rb->velocity, (Vec3{0, 0, 0}));
    const btVector3 lo = b.getBroadphaseHandle()->m_aabbMin, hi = b.getBroadphaseHandle()->m_aabbMax;
    EXPECT_TRUE(std::isfinite(lo.x() + lo.y() + lo.z() + hi.x() + hi.y() + hi.z()));
    // Still simulated: it falls on and comes to rest on the ground.
    steps(100);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
}

// --- the character mover -----------------------------------------------------------------------

TEST_F(PhysicsTest, TheCharacterSlidesAlongAWallMetAt45Degrees) {
    GameObject* wall = object("wall", {0, 0, 5});
    wall->setLocalRotation(eulerDegrees({0, 45, 0}));
    box(wall, {30, 4, 0.5f});
    GameObject* walker = object("walker", {0, 0, 0});
    auto* mover = walker->addComponent<CharacterController>();
    load();
    steps(1);

    const Vec3 normal = glm::normalize(Vec3{1, 0, 1});  // the wall's facing, away from the walker
    auto depth = [&] { return glm::dot(walker->position() - Vec3{0, 0, 5}, normal); };
    unsigned touched = 0;
    for (int i = 0; i < 60; ++i) {
        touched |= mover->move({0, 0, 0.2f});
        // Never inside the wall: half its thickness plus the radius.
        ASSERT_LE(depth(), -0.75f + 1e-3f) << "move " << i;
    }
    EXPECT_TRUE(touched & CharacterController::Sides);
    // Free up to the wall, then half of every move goes along it (to -x) and half forward.
    const float free = 5 - 0.75f * std::sqrt(2.0f);
    const float along = (12 - free) * 0.5f;
    EXPECT_NEAR(walker->position().x, -along, 0.05f);
    EXPECT_NEAR(walker->position().z, free + along, 0.05f);
}

TEST_F(PhysicsTest, TheCharacterStopsAtAThinWallHoweverFarItMoves) {
    GameObject* wall = object("wall", {0, 0, 3});
    box(wall, {10, 4, 0.1f});
    GameObject* walker = object("walker", {0, 0, 0});
    auto* mover = walker->addComponent<CharacterController>();
    load();
    EXPECT_EQ(mover->move({0, 0, 50}), CharacterController::Sides);
    EXPECT_NEAR(walker->position().z, 3 - 0.05f - 0.5f - mover->skinWidth, 1e-3f);
}

TEST_F(PhysicsTest, TheCharacterLandsOnTheGroundAndWalksOnIt) {
    GameObject* ground = object("ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    GameObject* walker = object("walker", {0, 3, 0});
    auto* mover = walker->addComponent<CharacterController>();
    load();
    mover->move({0, -5, 0});
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(walker->position().y, 1 + mover->skinWidth, 1e-3f);
    mover->move({2, -0.1f, 1});
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(walker->position().x, 2, 1e-3f);
    EXPECT_NEAR(walker->position().z, 1, 1e-3f);
    EXPECT_NEAR(walker->position().y, 1 + mover->skinWidth, 1e-3f);
}

// --- terrain -----------------------------------------------------------------------------------

class PhysicsTerrain : public PhysicsTest {
protected:
    Terrain* terrain(GameObject* o, int w, int l, float spacing, std::function<float(int, int)> h) {
        auto* t = o->addComponent<Terrain>();
        t->width = w;
        t->length = l;
        t->spacing = spacing;
        for (int j = 0; j < l; ++j)
            for (int i = 0; i < w; ++i) t->heights.push_back(h(i, j));
        return t;
    }
    // The collider's height under (x, z), by a ray from high above.
    float collisionHeight(float x, float z) {
        auto hit = world().raycast({x, 100, z}, {x, -100, z});
        EXPECT_TRUE(hit.has_value());
        return hit ? hit->point.y : NAN;
    }
};

TEST_F(PhysicsTerrain, SampleAgreesWithTheColliderBetweenGridPoints) {
    GameObject* ground = object("ground", {10, 2, -5});
    Terrain* t = terrain(ground, 9, 7, 2.5f, [](int i, int j) {
        return 3 * std::sin(0.9f * static_cast<float>(i)) + 2 * std::cos(1.3f * static_cast<float>(j)) +
               static_cast<float>((i * 7 + j * 13) % 5) * 0.4f;
    });
    load();
    steps(1);
    // Points all over the grid, none on a grid line.
    for (int k = 0; k < 200; ++k) {
        const float u = std::fmod(0.37f + 0.6180339f * static_cast<float>(k), 1.0f) * 8;
        const float v = std::fmod(0.11f + 0.7548776f * static_cast<float>(k), 1.0f) * 6;
        const float x = 10 + u * 2.5f, z = -5 + v * 2.5f;
        EXPECT_NEAR(collisionHeight(x, z), 2 + t->sampleHeight(x, z), 1e-3f) << "at " << x << ", " << z;
    }
}

TEST_F(PhysicsTerrain, SplitsEachCellAlongTheCollidersDiagonalNotBilinearly) {
    GameObject* ground = object("ground", {0, 0, 0});
    Terrain* t = terrain(ground, 2, 2, 1, [](int i, int j) { return i == 1 && j == 1 ? 4.0f : 0.0f; });
    load();
    steps(1);
    struct Point { float x, z, height; };
    const Point points[] = {
        {0.25f, 0.25f, 0},      // first triangle: flat
        {0.5f, 0.5f, 0},        // on the diagonal (bilinear would say 1)
        {0.75f, 0.75f, 2},      // second triangle
        {1.0f, 1.0f, 4},
        {3.0f, 3.0f, 4},        // off the grid: the nearest edge
        {-2.0f, 0.5f, 0},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(t->sampleHeight(p.x, p.z), p.height, 1e-5f) << p.x << ", " << p.z;
        if (p.x > 0 && p.x < 1) {
            EXPECT_NEAR(collisionHeight(p.x, p.z), p.height, 1e-3f);
        }
    }
}

TEST_F(PhysicsTerrain, TheActiveTerrainIsTheLastOneActivatedThatStillRuns) {
    GameObject* first = object("first", {0, 0, 0});
    Terrain* a = terrain(first, 2, 2, 1, [](int, int) { return 0.0f; });
    GameObject* second = object("second", {0, 0, 0});
    Terrain* b = terrain(second, 2, 2, 1, [](int, int) { return 1.0f; });
    EXPECT_EQ(Terrain::active(), nullptr);  // not in a running scene yet
    load();
    EXPECT_EQ(Terrain::active(), b);
    second->setActive(false);
    EXPECT_EQ(Terrain::active(), a);
    second->setActive(true);
    EXPECT_EQ(Terrain::active(), b);
    b->setEnabled(false);
    EXPECT_EQ(Terrain::active(), a);
    b->setEnabled(true);
    EXPECT_EQ(Terrain::active(), b);
    engine.setScene(nullptr);
    EXPECT_EQ(Terrain::active(), nullptr);
}

// A walker keeps the cell it stands in: along a path from off the grid, across cells, their
// diagonals and grid lines, to beyond the far corner, and again after the ground moves, the
// kept cell gives the sample's own height.
TEST_F(PhysicsTerrain, AKeptCellGivesTheSamplesHeightWhereverTheWalkerGoes) {
    GameObject* ground = object("ground", {10, 2, -5});
    Terrain* t = terrain(ground, 5, 4, 2.5f, [](int i, int j) {
        return std::sin(1.7f * static_cast<float>(i)) + 0.3f * static_cast<float>(j * j);
    });
    load();
    Terrain::Cell cell;
    auto walk = [&] {
        for (int k = 0; k <= 400; ++k) {
            const float x = 5 + 0.061f * static_cast<float>(k), z = -7 + 0.047f * static_cast<float>(k);
            ASSERT_EQ(t->sampleHeight({x, 0, z}, cell), t->sampleHeight(x, z)) << "at " << x << ", " << z;
        }
        const Vec3 base = ground->position();
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2.5f, 0, 2.5f}, Vec3{5, 0, 2.5f}, Vec3{10, 0, 7.5f}, Vec3{12, 0, 7.5f},
                       Vec3{2.5f, 0, -1}, Vec3{7.5f, 0, 5}})
            ASSERT_EQ(t->sampleHeight(base + p, cell), t->sampleHeight(base.x + p.x, base.z + p.z))
                << "at the grid's " << p.x << ", " << p.z;
    };
    walk();
    ground->setPosition({11.25f, 2, -3.75f});
    walk();
    EXPECT_EQ(t->sampleHeight({NAN, 0, 0}, cell), 0);
}

// Above the terrain's low ground a walker goes its way untouched, standing or walking, and still
// meets a hill the terrain raises, another walker and a post in its way: the ground's open
// stretches take no sweeps, the rest as before (a debug build holds each open move to them).
TEST_F(PhysicsTerrain, AWalkerCrossesOpenGroundAndStillMeetsWhatStandsInItsWay) {
    GameObject* ground = object("ground", {0, 0, 0});
    terrain(ground, 41, 41, 1, [](int i, int j) { return i >= 30 && j >= 10 && j <= 30 ? 3.0f : -0.5f; });
    GameObject* post = object("post", {10, 1, 20});
    box(post, {0.4f, 2, 0.4f});
    GameObject* other = object("other", {5.0f, 1.02f, 10});
    other->addComponent<CharacterController>();
    GameObject* walker = object("walker", {5.0f, 1.02f, 2});
    auto* mover = walker->addComponent<CharacterController>();
    load();
    steps(1);
    // Open ground: exactly where it was asked to go, and standing still stays put.
    EXPECT_EQ(mover->move({0, 0, 0}), CharacterController::None);
    EXPECT_EQ(walker->position(), (Vec3{5.0f, 1.02f, 2}));
    EXPECT_EQ(mover->move({0.25f, 0, 1.5f}), CharacterController::None);
    EXPECT_EQ(walker->position(), (Vec3{5.0f, 1.02f, 2} + Vec3{0.25f, 0, 1.5f}));
    // Into the other walker ahead: stopped short of it.
    walker->setPosition({5.0f, 1.02f, 7});
    EXPECT_EQ(mover->move({0, 0, 2.5f}), CharacterController::Sides);
    EXPECT_LT(walker->position().z, 10 - 1 + 1e-3f);
    // Into the post, and into the hill's side.
    walker->setPosition({7.0f, 1.02f, 20});
    EXPECT_EQ(mover->move({3, 0, 0}), CharacterController::Sides);
    EXPECT_LT(walker->position().x, 10 - 0.2f - 0.5f + 1e-3f);  // the post 0.4 m across
    walker->setPosition({26.0f, 1.02f, 20});
    EXPECT_NE(mover->move({5, 0, 0}), CharacterController::None);
    EXPECT_LT(walker->position().x, 29.5f);
}

TEST_F(PhysicsTerrain, AGridThatDoesNotAddUpIsASetUpFaultAndNoCollider) {
    GameObject* ground = object("ground", {0, 0, 0});
    Terrain* t = terrain(ground, 3, 3, 1, [](int, int) { return 1.0f; });
    t->heights.pop_back();
    const int faults = Log::setupFaultCount();
    load();
    steps(1);
    EXPECT_EQ(Log::setupFaultCount(), faults + 1);
    EXPECT_EQ(world().objectCount(), 0);
    EXPECT_EQ(t->sampleHeight(1, 1), 0);
}

// A body high over the terrain is answered by its cells (no triangle is walked) until it
// comes down; then it lands and rests, and a trigger riding below it stays on the ground.
TEST_F(PhysicsTerrain, ABodyFallsFromHighAboveOntoTheTerrainAndRestsOnIt) {
    terrain(object("ground", {-40, 0, -40}), 6, 6, 16, [](int i, int) { return i >= 4 ? 3.0f : 0.0f; });
    GameObject* crate = object("crate", {0, 8, 0});
    box(crate, {1, 1, 1});
    body(crate, true)->mass = 20;
    box(object("feeler", {0, -0.6f, 0}, crate), {0.5f, 0.3f, 0.5f}, true);
    ContactLog* heard = log(crate);
    load();
    steps(200);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->getComponent<Rigidbody>()->velocity.y, 0, 0.05f);
    ASSERT_FALSE(heard->events.empty());
    EXPECT_EQ(heard->events.back(), "enter ground");  // after a bounce or two
}

// Hilly ground with kerbs side by side, their tops level (rays down their seams hit two at
// once), a tilted box, a trigger that rays never see, a character they see only when asked to,
// and a car driving through.
class PhysicsNearby : public PhysicsTerrain {
protected:
    void busyCorner() {
        terrain(object("ground", {-20, 0, -20}), 6, 6, 8, [](int i, int j) {
            return 1.5f * std::sin(0.8f * static_cast<float>(i)) + static_cast<float>((i + j) % 3) * 0.3f;
        });
        for (int k = 0; k < 4; ++k) box(object(fmt::format("kerb{}", k), {-3.0f + 2.0f * static_cast<float>(k), 1.2f, 0}), {2, 0.4f, 2});
        GameObject* ramp = object("ramp", {2, 1.5f, 4});
        ramp->setRotation(eulerDegrees({20, 35, 0}));
        box(ramp, {3, 0.5f, 3});
        box(object("zone", {0, 1, -3}), {4, 4, 4}, true);
        GameObject* walker = object("walker", {-4, 1.5f, -4});
        walker->addComponent<CharacterController>()->height = 1.8f;
        GameObject* car = object("car", {-6, 2, 3});
        box(car, {1.8f, 1.2f, 4});
        body(car);
        car->addComponent<Driver>()->velocity = {4, 0, 0};
        load();
    }
};

TEST_F(PhysicsNearby, RaysAmongWhatWasGatheredAnswerAsPlainRays) {
    busyCorner();
    for (int round = 0; round < 6; ++round) {
        steps(5);
        PhysicsWorld::Nearby nearby;
        world().gatherNearby({-8, -3, -8}, {8, 6, 8}, nearby);
        int hits = 0;
        for (float x = -7.5f; x <= 7.5f; x += 0.5f)
            for (float z = -7.5f; z <= 7.5f; z += 0.75f)
                for (Vec3 d : {Vec3{0, -3, 0}, Vec3{1.5f, -2.5f, -0.5f}, Vec3{-2, 1, 2}})
                    for (bool characters : {false, true}) {
                        const Vec3 from{x, 4, z};
                        auto plain = world().raycast(from, from + d, nullptr, characters);
                        auto near = world().raycastNearby(nearby, from, from + d, nullptr, characters);
                        ASSERT_EQ(plain.has_value(), near.has_value()) << x << ", " << z;
                        if (!plain) continue;
                        ++hits;
                        EXPECT_EQ(plain->point, near->point);
                        EXPECT_EQ(plain->normal, near->normal);
                        EXPECT_EQ(plain->fraction, near->fraction);
                        EXPECT_EQ(plain->collider, near->collider) << x << ", " << z;
                    }
        EXPECT_GT(hits, 500);
    }
    // A ray outside the gathered box is cast as a plain one.
    PhysicsWorld::Nearby small;
    world().gatherNearby({-1, -1, -1}, {1, 1, 1}, small);
    auto far = world().raycastNearby(small, {-2, 5, 0}, {-2, -5, 0});
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->point, world().raycast({-2, 5, 0}, {-2, -5, 0})->point);
}

TEST_F(PhysicsNearby, AGatheringKeptFromStepToStepFindsWhatTheBroadphaseHolds) {
    // One gathering kept from step to step and moved along, as the truck's wheels and a walker
    // keep theirs, while the car drives through, a crate falls and sleeps, a kerb is moved, one
    // joins, one leaves, and a body is switched off and on.
    busyCorner();
    GameObject* crate = object("crate", {3, 3, -5});
    box(crate, {1, 1, 1});
    body(crate, true);
    auto& broadphase = static_cast<physics::TrackedBroadphase&>(*world().bullet().getBroadphase());
    PhysicsWorld::Nearby kept;
    size_t most = 0;
    // A box that sweeps to and fro across the corner, now and then jumping.
    auto gatherAt = [&](int step, const char* when) {
        const float x = -6 + 0.1f * static_cast<float>(step % 120) + (step % 37 == 0 ? 4.0f : 0.0f);
        const Vec3 lo{x - 2, -2, -3}, hi{x + 2, 3, 3};
        world().gatherNearby(lo, hi, kept);
        const std::vector<btBroadphaseProxy*> plain = broadphase.aabbTestList(physics::toBt(lo), physics::toBt(hi));
        EXPECT_EQ(kept.proxies, plain) << when << " step " << step;
        most = std::max(most, plain.size());
    };
    auto action = std::make_unique<InStep>();
    InStep* inStep = action.get();
    world().addAction(*live().find("/walker")->getComponent<CharacterController>(), std::move(action));
    for (int step = 0; step < 240 && !HasFailure(); ++step) {
        if (step == 60) live().find("/kerb0")->setPosition({-3, 1.4f, 1});
        if (step == 100) box(object("kerb4", {5, 1.2f, 0}), {2, 0.4f, 2});
        if (step == 140) live().find("/kerb1")->destroy();
        if (step == 170) live().find("/car")->setActive(false);
        if (step == 200) live().find("/car")->setActive(true);
        // Inside the step, as the truck's wheels gather, and after it, as a walker does.
        inStep->once = [&] { gatherAt(step, "in"); };
        steps(1);
        gatherAt(step + 1, "after");
    }
    EXPECT_GE(most, 5u);
}

// Every point a contact test reports, in order.
struct ContactsSeen : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        seen.push_back({p.getDistance(), p.m_normalWorldOnB, p.m_positionWorldOnB, w0->getCollisionObject(),
                        w1->getCollisionObject()});
        return 0;
    }
    struct Point {
        btScalar distance;
        btVector3 normal, at;
        const btCollisionObject *first, *second;
        bool operator==(const Point& o) const {
            return distance == o.distance && normal == o.normal && at == o.at && first == o.first &&
                   second == o.second;
        }
    };
    std::vector<Point> seen;
};

TEST_F(PhysicsNearby, SweepsAndContactTestsAmongWhatWasGatheredAnswerAsBulletsOwn) {
    busyCorner();
    physics::WorldImpl& w = world().impl();
    btCapsuleShape capsule(0.4f, 1.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    int hits = 0, touches = 0;
    for (int round = 0; round < 4; ++round) {
        steps(5);
        // One gathering serves the queries near each other and is made again for the others.
        PhysicsWorld::Nearby nearby;
        for (float x = -7; x <= 7; x += 1.1f)
            for (float z = -7; z <= 7; z += 1.3f)
                for (float y : {0.6f, 1.6f, 2.6f})
                    for (btVector3 d : {btVector3(1.5f, 0, 0.3f), btVector3(0, -1.5f, 0), btVector3(-0.7f, 0.4f, -1.2f)}) {
                        const btTransform from(btQuaternion::getIdentity(), btVector3(x, y, z));
                        const btTransform to(btQuaternion::getIdentity(), from.getOrigin() + d);
                        btCollisionWorld::ClosestConvexResultCallback plain(from.getOrigin(), to.getOrigin());
                        btCollisionWorld::ClosestConvexResultCallback near(from.getOrigin(), to.getOrigin());
                        w.world.convexSweepTest(&capsule, from, to, plain);
                        w.sweepNearby(nearby, 2, capsule, from, to, near);
                        ASSERT_EQ(plain.m_hitCollisionObject, near.m_hitCollisionObject) << x << ", " << y << ", " << z;
                        EXPECT_EQ(plain.m_closestHitFraction, near.m_closestHitFraction);
                        if (plain.hasHit()) {
                            EXPECT_EQ(plain.m_hitNormalWorld, near.m_hitNormalWorld) << x << ", " << y << ", " << z;
                            ++hits;
                        }

                        probe.setWorldTransform(to);
                        ContactsSeen a, b;
                        w.world.contactTest(&probe, a);
                        w.contactNearby(nearby, 2, probe, b);
                        ASSERT_EQ(a.seen, b.seen) << x << ", " << y << ", " << z;
                        touches += !a.seen.empty();
                    }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(touches, 300);
}

// --- scene files ------------------------------------------------------------------------------

TEST_F(PhysicsTest, SceneFilesNameTheClassesAndTheirFields) {
    registerEngineClasses();
    const char* text = R"({"objects": [
        {"name": "land", "components": [{"class": "Terrain", "width": 2, "length": 2, "spacing": 50,
                                         "heights": [0, 0, 0, 0]}]},
        {"name": "gate", "position": [5, 0, 5], "components": [
            {"class": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}]},
        {"name": "ball", "position": [5, 1.5, 5], "components": [
            {"class": "SphereCollider", "radius": 0.5},
            {"class": "Rigidbody", "mass": 3, "useGravity": false, "drag": 0.5}]},
        {"name": "post", "position": [20, 1, 20], "components": [{"class": "CapsuleCollider", "radius": 0.3, "height": 2}]},
        {"name": "walker", "position": [30, 1, 30], "components": [{"class": "CharacterController", "radius": 0.4, "height": 1.8, "skinWidth": 0.02}]}
    ]})";
    std::string error;
    auto read = readSceneText(text, "physics.json", {}, "physics", 0, error);
    ASSERT_TRUE(read) << error;
    engine.setScene(std::move(read));
    steps(2);
    EXPECT_EQ(world().objectCount(), 5);
    EXPECT_EQ(world().contactCount(), 1);  // the ball sits in the gate, raised by its centre
    EXPECT_NE(Terrain::active(), nullptr);
}

// --- repeatability -----------------------------------------------------------------------------

struct Snapshot {
    std::vector<Vec3> positions;
    std::vector<std::string> events;
};

Snapshot pileUp() {
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    auto scene = std::make_unique<Scene>("pile", 0);
    GameObject* ground = scene->addRoot("ground");
    ground->setLocalPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {30, 1, 30};
    GameObject* zone = scene->addRoot("zone");
    zone->setLocalPosition({0, 1, 0});
    auto* trigger = zone->addComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3, 2, 3};
    auto* log = zone->addComponent<ContactLog>();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 12; ++i) {
        GameObject* c = scene->addRoot("crate" + std::to_string(i));
        c->setLocalPosition({0.3f * static_cast<float>(i % 3), 2 + 1.2f * static_cast<float>(i),
                             0.2f * static_cast<float>(i % 4)});
        c->setLocalRotation(eulerDegrees({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0}));
        if (i % 2)
            c->addComponent<BoxCollider>();
        else
            c->addComponent<SphereCollider>();
        c->addComponent<Rigidbody>()->mass = 1 + static_cast<float>(i);
        crates.push_back(c);
    }
    engine.setScene(std::move(scene));
    for (int i = 0; i < 300; ++i) engine.frame(1 / 60.0f);
    Snapshot s;
    for (GameObject* c : crates) s.positions.push_back(c->position());
    s.events = log->events;
    return s;
}

TEST(PhysicsRepeat, TheSameSceneGivesTheSameResultsBitForBit) {
    const Snapshot a = pileUp(), b = pileUp();
    ASSERT_EQ(a.positions.size(), b.positions.size());
    EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(a.events, b.events);
    EXPECT_FALSE(a.events.empty());
}

}  // namespace
}  // namespace bv::test
