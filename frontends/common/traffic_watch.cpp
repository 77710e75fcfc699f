#include "frontends/common/traffic_watch.h"

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "frontends/common/scene_lookup.h"

namespace bv {
namespace {

// Half extents on the ground: the truck's chassis, a car's trigger, a walker; metres.
constexpr Vec2 kTruckHalf{1.25f, 4};
constexpr Vec2 kCarHalf{0.9f, 2.2f};
constexpr float kWalkerRadius = 0.5f;
constexpr float kMargin = 0.6f;  // kept clear beside the truck's way

// The truck's frame on the ground, taken once a frame for everything it looks at.
struct TruckFrame {
    Vec3 centre, fwd, right;
    explicit TruckFrame(const GameObject& truck) : centre(truck.position()) {
        const Vec3 f = truck.forward();
        fwd = glm::normalize(Vec3(f.x, 0, f.z));
        right = Vec3{fwd.z, 0, -fwd.x};
    }
    // `p` in this frame: x to the truck's right, y ahead of its centre.
    Vec2 local(Vec3 p) const {
        const Vec3 d = p - centre;
        return {glm::dot(d, right), glm::dot(d, fwd)};
    }
};

// Two footprints further apart on the ground than their half diagonals together cannot overlap.
bool farApart(Vec3 a, Vec3 b) {
    static const float reach = glm::length(kTruckHalf) + glm::length(kCarHalf) + 0.5f;  // + rounding
    const float dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz > reach * reach;
}

// Whether two rectangles on the ground overlap (separating axes), each given by its centre, its
// forward axis and its half extents (across, along).
bool overlap(Vec3 ca, Vec3 fa, Vec2 ha, Vec3 cb, Vec3 fb, Vec2 hb) {
    auto axes = [](Vec3 f) {
        const Vec2 along = glm::normalize(Vec2(f.x, f.z));
        return std::pair<Vec2, Vec2>{Vec2(along.y, -along.x), along};
    };
    const auto [ax, ay] = axes(fa);
    const auto [bx, by] = axes(fb);
    const Vec2 d{cb.x - ca.x, cb.z - ca.z};
    for (Vec2 axis : {ax, ay, bx, by}) {
        const float ra = ha.x * std::abs(glm::dot(ax, axis)) + ha.y * std::abs(glm::dot(ay, axis));
        const float rb = hb.x * std::abs(glm::dot(bx, axis)) + hb.y * std::abs(glm::dot(by, axis));
        if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

}  // namespace

void TrafficWatch::clear() {
    cars_.clear();
    walkers_.clear();
}

void TrafficWatch::find(const Scene& scene) {
    clear();
    for (Component* c : scene.components()) {
        const std::string_view name = c->className();
        if (name == "waypoints")
            cars_.push_back(Car{c, false});
        else if (name == "waypointstraffic" || name == "WayPoint")
            walkers_.emplace_back(c->gameObject());
    }
}

TrafficWatch::Ahead TrafficWatch::ahead(const GameObject& truck, float reach) const {
    Ahead best;
    float nearest = reach;
    const TruckFrame frame(truck);
    auto consider = [&](const GameObject& o, float halfWidth, const Component* car) {
        const Vec2 p = frame.local(o.position());
        const float gap = p.y - kTruckHalf.y - halfWidth;
        if (gap < -kTruckHalf.y || gap > nearest) return;  // behind the truck's middle, or far
        if (std::abs(p.x) > kTruckHalf.x + halfWidth + kMargin) return;
        nearest = std::max(gap, 0.0f);
        best.object = &o;
        best.distance = nearest;
        best.car = car != nullptr;
        best.carStopped = car && numberField(*car, "isMov").value_or(1) == 0;
    };
    for (const Car& c : cars_)
        if (const Component* d = c.driver.get(); d && d->running())
            consider(*d->gameObject(), kCarHalf.x, d);
    for (const Ref<GameObject>& w : walkers_)
        if (const GameObject* o = w.get(); o && o->activeInHierarchy())
            consider(*o, kWalkerRadius, nullptr);
    return best;
}

std::vector<std::string> TrafficWatch::newContacts(const GameObject& truck) {
    std::vector<std::string> began;
    const Vec3 at = truck.position();
    for (Car& c : cars_) {
        const Component* d = c.driver.get();
        bool now = false;
        if (d && d->running()) {
            const GameObject& car = *d->gameObject();
            const Vec3 carAt = car.position();
            now = !farApart(at, carAt) &&
                  overlap(at, truck.forward(), kTruckHalf, carAt, car.forward(), kCarHalf);
        }
        if (now && !c.touching) {
            ++contacts_;
            began.push_back(d->gameObject()->name());
        }
        c.touching = now;
    }
    return began;
}

}  // namespace bv
