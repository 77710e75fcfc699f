#include "tools/towngen/town_traffic.h"

#include <cmath>

#include <fmt/format.h>

#include "tools/towngen/town_plan.h"

namespace bv::town {
namespace {

// The blocks the loops go round, by block index (0 … 3 from -X / -Z): no two share a street or a
// corner, so cars of different loops never meet, and none passes the dump, whose trigger
// reaches the centre line of its street.
constexpr int kLoopBlocks[4][2] = {{0, 0}, {2, 0}, {0, 2}, {3, 2}};
// Which loop each switchable car drives and how far round it starts (in markers).
struct CarPlace {
    const char* name;
    int loop;
    int start;
};
constexpr CarPlace kCars[] = {{"car1", 0, 2},  {"car2", 1, 6},  {"car3", 2, 10}, {"car4", 3, 2},
                              {"car5", 0, 10}, {"car7", 1, 14}, {"car8", 2, 2},  {"car9", 3, 10},
                              {"car10", 1, 10}, {"car11", 2, 6}};
// The blocks whose pavements pedestrians walk (the park and the loops' blocks aside).
constexpr int kWalkBlocks[][2] = {{1, 0}, {3, 0}, {1, 1}, {3, 1}, {0, 1}, {2, 1}, {2, 2},
                                  {1, 2}, {0, 3}, {1, 3}, {3, 3}};

Vec3 corner(int bx, int bz) {
    return {-kHalfExtent + static_cast<float>(bx) * kPitch, 0,
            -kHalfExtent + static_cast<float>(bz) * kPitch};
}

// Round block (bx, bz) counter-clockwise seen from above (+X, then +Z, then -X, then -Z), one
// marker at every road node.
TrafficLoop loopRound(int index, int bx, int bz) {
    TrafficLoop loop{fmt::format("loop{}", index), {}};
    const Vec3 c = corner(bx, bz);
    const Vec3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    Vec3 at = c;
    for (const Vec3& d : dirs)
        for (int s = 0; s < kStepsPerBlock; ++s) {
            at += d * kStep;
            loop.markers.push_back({at.x, kCarHeight, at.z});
        }
    return loop;
}

float yawTowards(Vec3 from, Vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

}  // namespace

const std::vector<std::string>& switchableCars() {
    static const std::vector<std::string> names{"car1", "car2", "car3", "car4",  "car5",
                                                "car7", "car8", "car9", "car10", "car11"};
    return names;
}

TrafficPlan makeTraffic() {
    TrafficPlan plan;
    for (int i = 0; i < 4; ++i) plan.loops.push_back(loopRound(i, kLoopBlocks[i][0], kLoopBlocks[i][1]));
    for (const CarPlace& p : kCars) {
        const TrafficLoop& loop = plan.loops[static_cast<size_t>(p.loop)];
        const size_t n = loop.markers.size();
        const Vec3 ahead = loop.markers[static_cast<size_t>(p.start) % n];
        const Vec3 behind = loop.markers[(static_cast<size_t>(p.start) + n - 1) % n];
        // Halfway between the marker behind and the one ahead, facing it.
        TrafficCar car;
        car.name = p.name;
        car.loop = p.loop;
        car.firstMarker = p.start;
        car.position = (ahead + behind) * 0.5f;
        car.yaw = yawTowards(behind, ahead);
        car.active = car.name != "car8";
        plan.cars.push_back(car);
    }
    // Pedestrians: round each block's pavement, 1.6 m in from the kerb's outer edge.
    const float in = kStreetWidth / 2 + kKerbWidth + 1.3f;
    int n = 0;
    for (const auto& b : kWalkBlocks) {
        const Vec3 c = corner(b[0], b[1]);
        const Vec3 sw{c.x + in, 0, c.z + in}, se{c.x + kPitch - in, 0, c.z + in},
            ne{c.x + kPitch - in, 0, c.z + kPitch - in}, nw{c.x + in, 0, c.z + kPitch - in};
        Pedestrian p{fmt::format("pedestrian{}", n++), sw + Vec3(8, 0, 0), {se, ne, nw, sw}};
        plan.pedestrians.push_back(p);
    }
    // Two workers in the dump yard (the park north of the dump), well inside it.
    const Vec3 yard = corner(2, 3);
    const float x0 = yard.x + 14, x1 = yard.x + 38, z0 = yard.z + 16, z1 = yard.z + 38;
    plan.walkers.push_back({"worker0", {x0, 0, z0}, {{x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0}}, 1.5f});
    plan.walkers.push_back({"worker1", {x1, 0, z1}, {{x0 + 6, 0, z1 - 4}, {x1 - 4, 0, z0 + 6}}, 3});
    return plan;
}

}  // namespace bv::town
