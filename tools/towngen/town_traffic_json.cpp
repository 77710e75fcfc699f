/*
 * Turns a traffic plan into the text of one prefab, a tree of named objects with the groups
 * routes, cars, people and yard under a single root. trafficJson puts the groups together, and the
 * writer for each entry builds its piece from small helpers that return finished fragments of
 * JSON. Objects refer to one another by absolute path, and those paths are put together separately
 * from the names they point at, so a name or group changed in one place must be changed in the
 * other too. No state is kept between calls.
 */
#include "tools/towngen/town_traffic_json.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "tools/towngen/town_json.h"

namespace bv::town {
namespace {

// The root of every path written here. Its last part must stay equal to the root name that
// trafficJson writes, and the group names added after it must match the groups there.
constexpr const char* kTraffic = "/gameplay/traffic";

std::string vec(Vec3 v) {
    return fmt::format("[{}, {}, {}]", number(v.x), number(v.y), number(v.z));
}

// Adds the quotes but escapes nothing, so the text must hold no quote or backslash of its own.
// Here it wraps object paths.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Calls item(0) to item(n - 1) in order and puts sep between the results. With n = 0 the result is
// empty, which leaves a valid empty list inside the caller's brackets.
template <class F>
std::string joined(size_t n, F&& item, const char* sep = ", ") {
    std::string out;
    // The separator goes before every item but the first, so no trailing comma can appear. item
    // must return a std::string, because the + here has a plain C string on its left.
    for (size_t i = 0; i < n; ++i) out += (i ? sep : "") + item(i);
    return out;
}

// The path of marker i of a loop, for the cars' target lists. It has to follow the nesting and the
// "m" plus index naming that routes() gives the markers.
std::string markerPath(const TrafficLoop& loop, size_t i) {
    return fmt::format("{}/routes/{}/m{}", kTraffic, loop.name, i);
}

std::string routes(const TrafficPlan& plan) {
    // Doubled braces are fmt's escape for a single literal brace; only the lone {} pairs take
    // values.
    return fmt::format("{{\"name\": \"routes\", \"children\": [\n{}]}}",
                       joined(plan.loops.size(), [&](size_t l) {
                           const TrafficLoop& loop = plan.loops[l];
                           return fmt::format(
                               "      {{\"name\": \"{}\", \"children\": [{}]}}", loop.name,
                               joined(loop.markers.size(), [&](size_t i) {
                                   return fmt::format(
                                       "\n        {{\"name\": \"m{}\", \"position\": {}, "
                                       "\"components\": [{{\"class\": \"BoxCollider\", "
                                       "\"isTrigger\": true, \"size\": [1, 2, 1]}}]}}",
                                       i, vec(loop.markers[i]));
                               }, ","));
                       }, ",\n"));
}

// A child object that shows one mesh in one material; `placement` is its "position" or
// "rotation" entry.
std::string meshPart(std::string_view name, const std::string& placement, std::string_view mesh,
                     std::string_view material) {
    return fmt::format(
        "{{\"name\": \"{}\", {}, \"components\": [{{\"class\": \"MeshRenderer\", "
        "\"mesh\": \"{}\", \"materials\": [\"{}\"]}}]}}",
        name, placement, mesh, material);
}

// Gives the whole "position" entry, key included, so it can serve as the placement of meshPart or
// stand directly among an object's other entries.
std::string at(Vec3 position) {
    return "\"position\": " + vec(position);
}

// A car that reads as one: a low body and a cabin in its paint, glass all round the cabin.
std::string carBody(const TrafficCar& c) {
    struct Part {
        const char* name;
        const char* mesh;
        Vec3 position;
        bool glass;
    };
    // Positions are relative to the car's origin. The cabin and both glass parts share z = -0.25,
    // so moving the cabin along the car means moving all three.
    static constexpr Part kParts[] = {{"body", "traffic_car", {0, -0.2f, 0}, false},
                                      {"cabin", "traffic_cabin", {0, 0.38f, -0.25f}, false},
                                      {"glass", "traffic_glass", {0, 0.4f, -0.25f}, true},
                                      {"side_glass", "traffic_side_glass", {0, 0.4f, -0.25f}, true}};
    return fmt::format("{{\"name\": \"body\", \"children\": [{}]}}",
                       joined(std::size(kParts), [&](size_t i) {
                           const Part& part = kParts[i];
                           // The two material choices differ in type, so the conditional makes a
                           // temporary std::string. The string_view parameter may refer to it
                           // because it lives until meshPart has returned its own string.
                           return meshPart(part.name, at(part.position), part.mesh,
                                           part.glass ? "truck_window" : "traffic_" + c.name);
                       }));
}

// Writes one car with its colliders, body, waypoints component and wheels. The trigger is larger
// than the solid box, reaching (4.4 - 3.8) / 2 = 0.3 further at each end, but it is raised by
// 0.15, so its underside is at 0.15 - 0.7 = -0.55 from the car's origin. An "active" entry is
// written only for a car that starts inactive.
std::string car(const TrafficPlan& plan, const TrafficCar& c) {
    // c.loop must be a valid index into plan.loops; it is not checked here.
    const TrafficLoop& loop = plan.loops[static_cast<size_t>(c.loop)];
    const std::string self = fmt::format("{}/cars/{}", kTraffic, c.name);
    // The index in this array is the wheel's number: it gives the child's name w0 to w3 and its
    // place in the "Wheelmesh" list, so reordering the rows changes which corner each name stands
    // for.
    const Vec3 wheels[4] = {{-0.8f, -0.3f, 1.2f}, {0.8f, -0.3f, 1.2f}, {-0.8f, -0.3f, -1.2f},
                            {0.8f, -0.3f, -1.2f}};
    std::string switched;
    // Each entry brings its own leading comma because the text is placed straight after the
    // closing bracket of "Wheelmesh". If there were no names, it would stay empty and the
    // component would still be well formed.
    for (const std::string& name : switchableCars())
        switched += fmt::format(", \"{}\": \"{}/cars/{}\"", name, kTraffic, name);
    // The trigger round the car stays clear of the ground: touching the terrain it would cost the
    // trigger search a box-against-terrain test for every car after every step.
    return fmt::format(
        "      {{\"name\": \"{}\", \"tag\": \"Traffic\", {}\"position\": {}, \"rotation\": [0, {}, 0], "
        "\"components\": [\n"
        "        {{\"class\": \"BoxCollider\", \"size\": [1.6, 1.2, 3.8]}}, "
        "{{\"class\": \"BoxCollider\", \"isTrigger\": true, \"center\": [0, 0.15, 0], \"size\": [1.8, 1.4, 4.4]}}, "
        "{{\"class\": \"Rigidbody\", \"mass\": 1000, \"drag\": 1, \"angularDrag\": 40, \"useGravity\": false}},\n"
        "        {{\"class\": \"waypoints\", \"speed\": {}, \"waypoint\": {}, \"target\": [{}],\n"
        "         \"Wheelmesh\": [{}]{}}}],\n"
        "       \"children\": [{}, {}]}}",
        c.name, c.active ? "" : "\"active\": false, ", vec(c.position), number(c.yaw),
        number(kCarSpeed), c.firstMarker,
        joined(loop.markers.size(), [&](size_t i) { return quoted(markerPath(loop, i)); }),
        joined(4, [&](size_t i) { return quoted(fmt::format("{}/w{}", self, i)); }), switched,
        carBody(c),
        joined(4, [&](size_t i) {
            // The tyre lies on its side under the wheel, so the wheel keeps its own x axis to spin about.
            return fmt::format(
                "{{\"name\": \"w{}\", {}, \"children\": [{}]}}", i, at(wheels[i]),
                meshPart("tyre", "\"rotation\": [0, 0, 90]", "traffic_wheel", "traffic_tyre"));
        }));
}

// A person that reads as one from the street: dark trousers, a coat or vest, a head. `feet` is
// where the feet are below the object's own origin (a character mover's origin is its middle).
std::string person(const std::string& coat, float feet) {
    struct Part {
        const char* name;
        const char* mesh;
        float height;  // of the part's middle above the feet
        const char* material;  // nullptr: the coat
    };
    // Heights are measured from the feet, so the same table serves both callers, whatever the
    // origin of their object.
    static constexpr Part kParts[] = {{"legs", "person_legs", 0.42f, "traffic_trousers"},
                                      {"torso", "person_torso", 1.14f, nullptr},
                                      {"head", "person_head", 1.6f, "traffic_skin"}};
    return fmt::format("{{\"name\": \"body\", \"children\": [{}]}}",
                       joined(std::size(kParts), [&](size_t i) {
                           const Part& part = kParts[i];
                           // With feet = 0 the legs sit at 0.42; with feet = -1.17, as for a
                           // patrol walker, they sit at 0.42 - 1.17 = -0.75 below the origin.
                           return meshPart(part.name, at({0, feet + part.height, 0}), part.mesh,
                                           part.material ? part.material : coat);
                       }));
}

// Writes two sibling objects: the circuit with its goal points, then the pedestrian. Were the
// goals children of the pedestrian, they would move along with it. The index picks one of three
// coats in turn, so index 4 gets traffic_coat1.
std::string pedestrian(const Pedestrian& p, size_t index) {
    // Each name is used three times: for the goal object, for the component's field and for the
    // end of the path in that field. A circuit can have at most four points, one for each name.
    static constexpr const char* kGoals[] = {"starttarget", "target2", "target3", "target4"};
    const std::string goals = fmt::format("{}/people/{}_circuit", kTraffic, p.name);
    return fmt::format(
        "      {{\"name\": \"{}_circuit\", \"children\": [{}]}},\n"
        "      {{\"name\": \"{}\", \"position\": {}, \"components\": [{{\"class\": \"Animation\", "
        "\"clips\": [\"Walk\", \"Idle\"]}},\n"
        "        {{\"class\": \"waypointstraffic\", \"moveSpeed\": {}, {}}}], \"children\": [{}]}}",
        p.name,
        joined(p.circuit.size(), [&](size_t i) {
            return fmt::format("{{\"name\": \"{}\", \"position\": {}}}", kGoals[i], vec(p.circuit[i]));
        }),
        p.name, vec(p.position), number(kPedestrianSpeed),
        joined(p.circuit.size(), [&](size_t i) {
            return fmt::format("\"{}\": \"{}/{}\"", kGoals[i], goals, kGoals[i]);
        }),
        person(fmt::format("traffic_coat{}", index % 3), 0));
}

// Like pedestrian(), this writes the points as a sibling of the one who walks them. The plan's
// position is on the ground, so the object is raised by kWalkerHeight and the body is lowered by
// the same amount, which puts the feet back on the ground. Both uses must change together.
std::string walker(const PatrolWalker& w) {
    const std::string points = fmt::format("{}/yard/{}_points", kTraffic, w.name);
    return fmt::format(
        "      {{\"name\": \"{}_points\", \"children\": [{}]}},\n"
        "      {{\"name\": \"{}\", \"position\": {}, \"components\": [{{\"class\": "
        "\"CharacterController\", \"radius\": 0.35, \"height\": 1.8}},\n"
        "        {{\"class\": \"WayPoint\", \"waypoint\": [{}], \"patrolSpeed\": {}, "
        "\"pauseDuration\": {}}}], \"children\": [{}]}}",
        w.name,
        joined(w.points.size(), [&](size_t i) {
            return fmt::format("{{\"name\": \"p{}\", \"position\": {}}}", i, vec(w.points[i]));
        }),
        w.name, vec(w.position + Vec3(0, kWalkerHeight, 0)),
        joined(w.points.size(), [&](size_t i) { return quoted(fmt::format("{}/p{}", points, i)); }),
        number(kPatrolSpeed), number(w.pauseDuration), person("traffic_vest", -kWalkerHeight));
}

}  // namespace

std::string trafficJson(const TrafficPlan& plan) {
    // The text opens with // lines, so whatever reads it must accept comments, which strict JSON
    // does not. The notice is part of the output, and any change to the layout or wording here
    // means the prefab has to be written again.
    std::string out =
        "// The traffic of the gameplay scene, made by tools/towngen (build target towngen):\n"
        "//   towngen --traffic scenes/prefabs/traffic.json\n"
        "// Edit the generator, not this file; a unit test checks that the two agree.\n"
        "{\"name\": \"traffic\", \"children\": [\n      " + routes(plan) + ",\n";
    out += "      {\"name\": \"cars\", \"children\": [\n" +
           joined(plan.cars.size(), [&](size_t i) { return car(plan, plan.cars[i]); }, ",\n") +
           "]},\n";
    out += "      {\"name\": \"people\", \"children\": [\n" +
           joined(plan.pedestrians.size(), [&](size_t i) { return pedestrian(plan.pedestrians[i], i); },
                  ",\n") +
           "]},\n";
    // The last group, so it closes without a comma and then closes the root. A group added after
    // it would need the comma that the earlier ones have.
    out += "      {\"name\": \"yard\", \"children\": [\n" +
           joined(plan.walkers.size(), [&](size_t i) { return walker(plan.walkers[i]); }, ",\n") +
           "]}\n]}\n";
    return out;
}

}  // namespace bv::town
