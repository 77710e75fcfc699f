// Physics costs per 0.02 s step, each a whole Engine::frame: trigger detection per moving body as
// the field of static triggers grows at one density (100 bodies crossing 4 m trigger boxes 10 m
// apart, the field as large as the count needs), the truck driving past 25 triggers beside 100 to
// 10,000 static buildings, and one character move along walls. A static collider should cost
// nothing per step, so both stay flat as the statics grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "platform/vehicle_controller.h"

namespace {
using namespace bv;

// Drives its body round a circle by setting the velocity every frame, as traffic does.
class Circler : public Component {
public:
    static constexpr const char* kClassName = "Circler";
    static void bind(Binding<Circler>&) {}
    void update() override {
        angle += 0.2f * engine().time().deltaTime;
        body->velocity = 10.0f * Vec3{std::cos(angle), 0, std::sin(angle)};
    }
    Rigidbody* body = nullptr;
    float angle = 0;
};

// Counts the contacts it hears, so the work is not optimised away and can be reported.
class Counter : public Component {
public:
    static constexpr const char* kClassName = "Counter";
    static void bind(Binding<Counter>&) {}
    void onTriggerEnter(const Collider&) override { ++enters; }
    static inline long long enters = 0;
};

void BM_TriggerDetection(benchmark::State& state) {
    const int statics = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(statics))));
    const float spacing = 10;
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    auto scene = std::make_unique<Scene>("bench", 0);
    GameObject* field = scene->addRoot("field");
    for (int k = 0; k < statics; ++k) {
        GameObject* o = field->addChild("t" + std::to_string(k));
        o->setLocalPosition({spacing * static_cast<float>(k % side), 0, spacing * static_cast<float>(k / side)});
        auto* box = o->addComponent<BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        if (k % 10 == 0) o->addComponent<Counter>();
    }
    for (int k = 0; k < 100; ++k) {
        GameObject* o = scene->addRoot("car" + std::to_string(k));
        const float extent = spacing * static_cast<float>(side);
        o->setLocalPosition({std::fmod(37.0f * static_cast<float>(k), extent), 0,
                             std::fmod(53.0f * static_cast<float>(k), extent)});
        o->addComponent<BoxCollider>()->size = {2, 1.5f, 4};
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 1000;
        auto* c = o->addComponent<Circler>();
        c->body = rb;
        c->angle = static_cast<float>(k);
    }
    engine.setScene(std::move(scene));
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    Counter::enters = 0;
    for (auto _ : state) engine.frame(0.02f);
    auto& world = static_cast<PhysicsWorld&>(*engine.physics());
    state.counters["statics"] = statics;
    state.counters["per_body"] = benchmark::Counter(
        100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = world.contactCount();
    state.counters["enters_per_step"] =
        static_cast<double>(Counter::enters) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerDetection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TruckDrivingStep(benchmark::State& state) {
    const int buildings = static_cast<int>(state.range(0));
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    auto scene = std::make_unique<Scene>("bench", 0);
    GameObject* floor = scene->addRoot("floor");
    floor->setLocalPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {1000, 1, 1000};
    // A town's worth of statics: buildings off the truck's circle and triggers on it.
    GameObject* town = scene->addRoot("town");
    for (int k = 0; k < buildings; ++k) {
        GameObject* b = town->addChild("b" + std::to_string(k));
        b->setLocalPosition({-400 + 25.0f * static_cast<float>(k % 32), 5, 150 + 25.0f * static_cast<float>(k / 32)});
        b->addComponent<BoxCollider>()->size = {15, 10, 15};
    }
    // The truck's steady circle (measured): centre (-52, -106), radius 158 m.
    for (int k = 0; k < 25; ++k) {
        GameObject* t = town->addChild("p" + std::to_string(k));
        const float a = static_cast<float>(k) * 2 * 3.14159265f / 25;
        t->setLocalPosition({158 * std::cos(a) - 52, 1.5f, 158 * std::sin(a) - 106});
        auto* box = t->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {12, 3, 12};
        t->addComponent<Counter>();
    }
    GameObject* truck = scene->addRoot("truck");
    truck->setTag("Player");
    truck->setLocalPosition({0, 2.2f, 0});
    truck->addComponent<BoxCollider>()->size = {2.5f, 3, 8};
    truck->addComponent<Rigidbody>()->mass = 8000;
    auto* car = truck->addComponent<VehicleController>();
    engine.setScene(std::move(scene));
    car->throttle = 0.6f;
    car->leftArrow = 0.3f;
    for (int i = 0; i < 500; ++i) engine.frame(0.02f);
    Counter::enters = 0;
    for (auto _ : state) engine.frame(0.02f);
    state.counters["kmh"] = car->speed;
    state.counters["enters_per_s"] =
        static_cast<double>(Counter::enters) / (0.02 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TruckDrivingStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    auto scene = std::make_unique<Scene>("bench", 0);
    GameObject* floor = scene->addRoot("floor");
    floor->setLocalPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {100, 1, 100};
    // A corridor that turns 45 degrees: the walker slides along one wall or the other.
    for (int k = 0; k < 8; ++k) {
        GameObject* w = scene->addRoot("w" + std::to_string(k));
        w->setLocalPosition({(k % 2 ? 3.0f : -3.0f), 2, 6.0f * static_cast<float>(k / 2)});
        w->setLocalRotation(eulerDegrees({0, k % 2 ? 20.0f : -20.0f, 0}));
        w->addComponent<BoxCollider>()->size = {0.5f, 4, 6};
    }
    GameObject* walker = scene->addRoot("walker");
    walker->setLocalPosition({0, 1.01f, 0});
    auto* mover = walker->addComponent<CharacterController>();
    engine.setScene(std::move(scene));
    engine.frame(0.02f);
    int i = 0;
    for (auto _ : state) {
        // Along the corridor and back, pressed against its walls.
        const float dir = (i++ / 200) % 2 ? -1.0f : 1.0f;
        benchmark::DoNotOptimize(mover->move({0.12f * dir, -0.05f, 0.12f * dir}));
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
