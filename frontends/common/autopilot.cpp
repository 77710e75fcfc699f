#include "frontends/common/autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/road_graph.h"
#include "engine/nav/road_route.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "frontends/common/scene_lookup.h"
#include "platform/vehicle_controller.h"

namespace bv {
namespace {

constexpr float kLane = 3;             // the town's lanes lie 3 m either side of a street's centre
constexpr float kStuckAfter = 5;       // s without a metre of progress along the route
constexpr float kReverseFor = 3;       // s of reversing to get free
constexpr float kStoppedBelow = 0.3f;  // m/s: slow enough to press the pickup button
constexpr float kPointedWithin = 8;    // degrees between the pointer and a target's direction
// The cosine of 9 degrees, squared: a target further off the pointer's line than that cannot be
// the one pointed at, whatever the rounding of its angle.
constexpr float kOutsideCosineSquared = 0.98768834f * 0.98768834f;
constexpr float kOpenWithin = 4;       // m from a target to a running trigger that opens it
constexpr float kWaitAtMost = 4;       // s of waiting for traffic before passing it
constexpr float kStillWithin = 2;      // m a car moved while waited for that counts as standing
constexpr float kPassFor = 8;          // s of creeping past what it waited for
constexpr float kCreep = 0.35f;        // throttle while passing

}  // namespace

std::string pointerTargetName(int target) {
    if (target == 25) return "the dump point";
    if (target == 15) return "level 1 point 1";
    // Targets 1 to 24 name the points of levels 2 to 8 in order, level 1's point (15) aside.
    static constexpr int kPoints[] = {2, 3, 4, 5, 3, 3, 3};
    int n = target < 15 ? target : target - 1;
    for (int level = 2; level <= 8; ++level) {
        if (n <= kPoints[level - 2]) return fmt::format("level {} point {}", level, n);
        n -= kPoints[level - 2];
    }
    return fmt::format("target {}", target);
}

DriveLimits truckLimits(const VehicleController& truck) {
    DriveLimits l;
    if (truck.wheelPositions.size() == 4)
        l.wheelbase = std::abs(truck.wheelPositions[0].z - truck.wheelPositions[2].z);
    l.maxSteer = truck.maxSteerAngle;
    l.steerAtTopSpeed = truck.steerAngleAtTopSpeed;
    l.topSpeed = truck.topSpeed / 3.6f;
    l.cruise = std::min(l.cruise, 0.85f * l.topSpeed);
    return l;
}

Autopilot::Autopilot(Report report, std::function<bool()> pressPickup)
    : report_(std::move(report)), pressPickup_(std::move(pressPickup)) {}

void Autopilot::say(const std::string& event) const {
    if (report_) report_(event);
}

std::string Autopilot::targetName(int target) const {
    return pointerTargetName(target);
}

bool Autopilot::findParts(const Scene& scene) {
    parts_ = Parts{};
    if (scene.roots().empty()) return false;
    parts_.root = scene.roots().front().get();
    Component* manager = findComponent(scene, "LevelManager");
    if (!manager) return false;
    parts_.levelManager = manager;
    parts_.missionComplete = findComponent(scene, "missioncomplete");
    parts_.pointer = findComponent(scene, "LookAtBehaviour");
    parts_.truck = dynamic_cast<VehicleController*>(findComponent(scene, "VehicleController"));
    parts_.steeringButton = buttonFor(scene, "LevelManager", "steering");
    parts_.pickupButton = buttonFor(scene, "pickupgarbage", "pickupanim");
    if (GameObject* o = parts_.steeringButton.get()) parts_.steeringClick = o->getComponent<Button>();
    if (GameObject* o = parts_.pickupButton.get()) parts_.pickupClick = o->getComponent<Button>();
    parts_.controls = objectField(*manager, "gamecontrolls");
    parts_.offer = objectField(*manager, "watchvideo");
    parts_.timeUp = objectField(*manager, "timeupimg");
    if (Component* mc = parts_.missionComplete.get()) {
        parts_.winDialog = objectField(*mc, "completedialogs");
        parts_.failDialog = objectField(*mc, "faileddialogs");
    }
    if (Component* p = parts_.pointer.get())
        for (int i = 0; i < 25; ++i)
            parts_.targets[static_cast<size_t>(i)] =
                objectField(*p, fmt::format("Target{}", i + 1));
    parts_.roads = RoadGraph::find(scene);
    traffic_.find(scene);
    waitingFor_ = passing_ = nullptr;
    if (const VehicleController* vc = parts_.truck.get()) follower_.setLimits(truckLimits(*vc));

    // Each missing part is named once; without it the autopilot cannot play.
    std::string missing;
    auto need = [&](bool ok, const char* what) {
        if (!ok) missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    need(parts_.truck.get(), "the truck's VehicleController");
    need(parts_.pointer.get(), "the direction pointer (LookAtBehaviour)");
    need(parts_.steeringButton.get(), "a button bound to LevelManager.steering");
    need(parts_.pickupButton.get(), "a button bound to pickupgarbage.pickupanim");
    need(parts_.controls.get(), "LevelManager.gamecontrolls");
    need(parts_.winDialog.get(), "missioncomplete.completedialogs");
    need(parts_.roads, "a RoadGraph");
    if (!missing.empty()) {
        say("autopilot cannot play this scene: it lacks " + missing);
        phase_ = Phase::Done;
        outcome_ = Outcome::Failed;
    }
    return true;
}

float Autopilot::truckSpeed() const {
    const VehicleController* vc = parts_.truck.get();
    return vc ? vc->speed / 3.6f : 0;
}

void Autopilot::apply(const DriveCommand& cmd) {
    VehicleController* vc = parts_.truck.get();
    if (!vc) return;
    vc->throttle = cmd.throttle;
    vc->brake = cmd.brake;
    vc->reverse = cmd.reverse;
    // The steering input of every mode, so that it steers in whichever the level runs.
    vc->leftArrow = std::max(0.0f, -cmd.steer);
    vc->rightArrow = std::max(0.0f, cmd.steer);
    vc->wheelAngle = cmd.steer;
    vc->tilt = cmd.steer;
}

void Autopilot::release() {
    apply(DriveCommand{});
}

void Autopilot::findSiteTriggers(const Scene& scene) {
    // The triggers that can mark a target open: those standing at a target when the scene starts.
    // The traffic's triggers (route markers, cars) are many, and a car driving past a target does
    // not open it.
    for (GameObject* o : scene.objects()) {
        if (o->getComponent<Rigidbody>()) continue;
        for (const auto& c : o->components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->isTrigger) continue;
            const Vec3 at = o->position();
            const bool atTarget = std::any_of(
                parts_.targets.begin(), parts_.targets.end(), [&](const Ref<GameObject>& t) {
                    return t && groundDistance(t->position(), at) < kOpenWithin;
                });
            if (atTarget) siteTriggers_.push_back(col);
        }
    }
}

int Autopilot::pointedTarget() {
    const Component* pointer = parts_.pointer.get();
    if (!pointer || !pointer->gameObject()) return 0;
    const GameObject* p = pointer->gameObject();
    const Vec3 from = p->position(), facing = p->forward();
    // Targets in nearly the same direction: the one at a point that is open now wins. Where the
    // open triggers stand is gathered once a frame, and only when a target that could win asks.
    bool gathered = false;
    auto open = [&](Vec3 target) {
        if (!gathered) {
            gathered = true;
            openPlaces_.clear();
            for (const Ref<Collider>& c : siteTriggers_)
                if (c && c->running()) openPlaces_.push_back(c->gameObject()->position());
        }
        for (Vec3 at : openPlaces_)
            if (groundDistance(at, target) < kOpenWithin) return true;
        return false;
    };
    // The targets that could win, in order, with their angles: mostly one, at the angle of the
    // target the pointer turns to.
    struct Candidate {
        int target;
        float angle;
        Vec3 place;
    };
    std::array<Candidate, 25> candidates;
    size_t count = 0;
    const float outside = kOutsideCosineSquared * glm::dot(facing, facing);
    for (int i = 0; i < 25; ++i) {
        const GameObject* t = parts_.targets[static_cast<size_t>(i)].get();
        if (!t) continue;
        const Vec3 place = t->position();
        Vec3 d = place - from;
        const float squared = glm::dot(d, d);
        if (squared < 1e-6f) continue;
        // Most targets lie far off the pointer's line: those behind it, and those whose cosine
        // falls below that of a wider angle than any that can win, are ruled out without a square
        // root or the arc cosine.
        const float along = glm::dot(facing, d);
        if (along <= 0 || along * along < outside * squared) continue;
        const float angle = angleDegrees(facing, glm::normalize(d));
        if (angle < kPointedWithin) candidates[count++] = {i, angle, place};
    }
    // A target that is open scores its angle, one that is not 2 more; the least score wins, the
    // first of equals. Whether a target is open is asked only where the outcome turns on it: the
    // last candidate that wins either way leaves it unasked.
    int best = 0;
    float bestScore = kPointedWithin;
    for (size_t k = 0; k < count; ++k) {
        const auto& [i, angle, place] = candidates[k];
        if (angle >= bestScore) continue;  // it cannot win, open or not
        const float shut = angle + 2;
        if (k + 1 == count && shut < bestScore) return i + 1;
        const float score = open(place) ? angle : shut;
        if (score < bestScore) {
            bestScore = score;
            best = i + 1;
        }
    }
    return best;
}

void Autopilot::plan(int target) {
    target_ = target;
    const GameObject* truck = parts_.truck->gameObject();
    const Vec3 at = truck->position(), facing = truck->forward();
    const Vec3 goalPlace = parts_.targets[static_cast<size_t>(target - 1)]->position();
    const RoadGraph& roads = *parts_.roads;
    Route route = planRoute(roads, at, facing, roads.nearestNode(goalPlace));
    std::vector<Vec3> centre;
    if (route.found()) {
        centre.push_back(roads.node(route.behind));
        for (int n : route.nodes) centre.push_back(roads.node(n));
    } else {
        say(fmt::format("no road to {}: driving straight at it", targetName(target)));
    }
    follower_.setPath(at, centre, goalPlace, kLane);
    bestRemaining_ = follower_.remaining();
    progressTime_ = now_;
    say(fmt::format("heading for {} (Target{}), {:.0f} m", targetName(target), target,
                    follower_.length()));
}

void Autopilot::startLevel() {
    const Component& manager = *parts_.levelManager;
    countdown_ = static_cast<float>(std::round(numberField(manager, "timeLeft").value_or(0)));
    level_ = static_cast<int>(numberField(manager, "levelcount").value_or(0));
}

void Autopilot::watchOutcome() {
    if (outcome_ != Outcome::Playing) return;
    const Component& manager = *parts_.levelManager;
    if (shown(parts_.winDialog.get())) {
        outcome_ = Outcome::Won;
        timeLeftAtWin_ = static_cast<float>(numberField(manager, "timeLeft").value_or(0));
        say(fmt::format("win dialog: {:.1f} s left of {:.0f} ({:.0f}%)", timeLeftAtWin_, countdown_,
                        countdown_ > 0 ? 100 * timeLeftAtWin_ / countdown_ : 0));
    } else if (shown(parts_.failDialog.get()) || shown(parts_.offer.get()) ||
               shown(parts_.timeUp.get())) {
        outcome_ = Outcome::Failed;
        say("time up: the level is lost");
    }
}

void Autopilot::beforeFrame(Engine& engine) {
    const Scene* scene = engine.scene();
    if (!scene) return;
    if (!parts_.root) {
        phase_ = Phase::ChooseMode;
        outcome_ = Outcome::Playing;
        target_ = pressedAt_ = level_ = 0;
        countdown_ = timeLeftAtWin_ = 0;
        follower_.clear();
        siteTriggers_.clear();
        openPlaces_.clear();
        if (!findParts(*scene)) return;
        findSiteTriggers(*scene);
    }
    if (!parts_.levelManager) return;
    now_ = static_cast<float>(engine.time().time);
    watchOutcome();
    if (outcome_ != Outcome::Playing) phase_ = Phase::Done;
    noteContacts();
    switch (phase_) {
        case Phase::ChooseMode:
            // The choice is made once the game stands still for it, as a player's would be.
            if (clickable(parts_.steeringClick.get()) && engine.timeScale() == 0) {
                engine.queueUi(Engine::UiEventType::Click, parts_.steeringButton.get());
                startLevel();
                say(fmt::format("level {}: steering with the arrow buttons, {:.0f} s on the clock",
                                level_, countdown_));
                phase_ = Phase::Drive;
            } else if (shown(parts_.controls.get()) && engine.timeScale() > 0) {
                // Switched on in a level that runs already (a script chose the steering).
                startLevel();
                say(fmt::format("level {}: driving from here, {:.0f} s on the clock", level_,
                                countdown_));
                phase_ = Phase::Drive;
            }
            break;
        case Phase::Drive:
            if (clickable(parts_.pickupClick.get())) {
                phase_ = Phase::Stop;
                apply(DriveCommand{0, 1, 0, false});
                break;
            }
            drive(now_);
            break;
        case Phase::Stop:
            apply(DriveCommand{0, 1, 0, false});
            if (std::abs(truckSpeed()) < kStoppedBelow && clickable(parts_.pickupClick.get())) {
                if (!(pressPickup_ && pressPickup_()))
                    engine.queueUi(Engine::UiEventType::Click, parts_.pickupButton.get());
                pressedAt_ = target_;
                say(fmt::format("{}: pickup pressed", targetName(target_)));
                phase_ = Phase::Wait;
            }
            break;
        case Phase::Wait:
            apply(DriveCommand{0, 1, 0, false});
            if (shown(parts_.controls.get()) && !shown(parts_.pickupButton.get())) {
                say(fmt::format("{}: collected", targetName(pressedAt_)));
                target_ = 0;
                phase_ = Phase::Drive;
            }
            break;
        case Phase::Recover: {
            DriveCommand cmd;
            if (now_ >= recoverUntil_) {
                phase_ = Phase::Drive;
                if (target_) plan(target_);
            } else if (truckSpeed() > 0.5f) {
                cmd.brake = 1;
            } else {
                cmd.reverse = true;
                cmd.throttle = 0.7f;
                cmd.steer = recoverSteer_;
            }
            apply(cmd);
            break;
        }
        case Phase::Done:
            apply(DriveCommand{0, 1, 0, false});
            break;
    }
}

void Autopilot::noteContacts() {
    const VehicleController* vc = parts_.truck.get();
    if (!vc || !vc->gameObject()) return;
    for (const std::string& car : traffic_.newContacts(*vc->gameObject())) {
        const Vec3 p = vc->gameObject()->position();
        say(fmt::format("contact with the traffic car {} at ({:.0f}, {:.0f})", car, p.x, p.z));
    }
}

void Autopilot::yieldToTraffic(DriveCommand& cmd, float now) {
    const GameObject& truck = *parts_.truck->gameObject();
    const float v = std::max(truckSpeed(), 0.0f);
    // Room to stop at the braking the speed plan counts on, and a little more.
    const float reach = 4 + v * v / (2 * follower_.limits().decel) + 0.5f * v;
    const TrafficWatch::Ahead a = traffic_.ahead(truck, reach);
    if (passing_ && (now >= passUntil_ || a.object != passing_)) passing_ = nullptr;
    if (!a.object) {
        // Out of sight for a moment (it turned, or the truck did) is not gone.
        if (now - lastSeen_ > 1) waitingFor_ = nullptr;
        return;
    }
    lastSeen_ = now;
    if (a.object == passing_) {
        cmd.throttle = std::min(cmd.throttle, kCreep);
        cmd.brake = 0;
        return;
    }
    if (a.object != waitingFor_) {
        waitingFor_ = a.object;
        waitingSince_ = now;
        waitingFrom_ = a.object->position();
        say(fmt::format("braking for {} {} m ahead", a.car ? "the car" : "the walker",
                        static_cast<int>(std::lround(a.distance))) +
            (a.car ? " (" + a.object->name() + ")" : ""));
    }
    progressTime_ = now;  // waiting for traffic is not being stuck
    // A car that keeps driving will clear the way; one that stands, stopped or wedged where it
    // cannot go on, is passed.
    const bool standing =
        a.carStopped || groundDistance(a.object->position(), waitingFrom_) < kStillWithin;
    if (now - waitingSince_ > kWaitAtMost && (!a.car || standing || a.distance < 1)) {
        say(fmt::format("passing {} after {:.0f} s", a.object->name(), now - waitingSince_));
        passing_ = a.object;
        passUntil_ = now + kPassFor;
        waitingFor_ = nullptr;
        return;
    }
    cmd.throttle = 0;
    cmd.brake = a.distance < 2 ? 1.0f : 0.6f;
}

void Autopilot::drive(float now) {
    int pointed = pointedTarget();
    if (pointed == 0) {
        apply(DriveCommand{0, 1, 0, false});
        return;
    }
    if (pointed != target_ || !follower_.hasPath()) plan(pointed);
    const GameObject* truck = parts_.truck->gameObject();
    DriveCommand cmd = follower_.drive(truck->position(), truck->forward(), truckSpeed());
    yieldToTraffic(cmd, now);
    if (follower_.remaining() < bestRemaining_ - 1) {
        bestRemaining_ = follower_.remaining();
        progressTime_ = now;
    } else if (now - progressTime_ > kStuckAfter) {
        const Vec3 p = truck->position();
        say(fmt::format("stuck at ({:.0f}, {:.0f}) on the way to {}: reversing and planning again",
                        p.x, p.z, targetName(target_)));
        phase_ = Phase::Recover;
        recoverUntil_ = now + kReverseFor;
        recoverSteer_ = -cmd.steer;
        cmd = DriveCommand{0, 1, 0, false};
    }
    apply(cmd);
}

}  // namespace bv
