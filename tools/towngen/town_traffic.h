#pragma once
// The town's living parts as plain data: traffic loops round four blocks that share neither a
// street nor a corner (so no two loops meet), the ten switchable traffic cars of the car table on
// them, pedestrians walking the pavements of the other blocks, and the workers patrolling the
// dump yard. Cars drive on the street's centre line, clear of the lanes where the collection
// points' and the dump's triggers lie; pedestrians keep to the pavements and patrol walkers to
// the yard, well inside it.
#include <string>
#include <vector>

#include "engine/math/maths.h"

namespace bv::town {

struct TrafficLoop {
    std::string name;         // "loop0"
    std::vector<Vec3> markers;  // in driving order, on the centre lines, every road node
};

struct TrafficCar {
    std::string name;  // "car1" … "car11" (no "car6"), as the car table names them
    int loop = 0;
    int firstMarker = 0;  // index of the marker it heads for first
    Vec3 position;
    float yaw = 0;
    bool active = true;  // "car8" starts off: the table never switches it on
};

struct Pedestrian {
    std::string name;
    Vec3 position;
    std::vector<Vec3> circuit;  // start point, target2, target3, target4
};

struct PatrolWalker {
    std::string name;
    Vec3 position;
    std::vector<Vec3> points;
    float pauseDuration = 0;
};

struct TrafficPlan {
    std::vector<TrafficLoop> loops;
    std::vector<TrafficCar> cars;
    std::vector<Pedestrian> pedestrians;
    std::vector<PatrolWalker> walkers;
};

// The names of the switchable cars in the car table's column order.
const std::vector<std::string>& switchableCars();

// The cars' speed (m/s), their height above the ground, and the patrol walkers' speed.
inline constexpr float kCarSpeed = 3;
inline constexpr float kCarHeight = 0.65f;  // a hand above the ground: no friction turns it
inline constexpr float kPedestrianSpeed = 1.4f;
inline constexpr float kPatrolSpeed = 1.5f;

TrafficPlan makeTraffic();

}  // namespace bv::town
