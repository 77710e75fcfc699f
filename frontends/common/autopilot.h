#pragma once
// Autopilot: plays the gameplay scene's level the way a player would, through the player's own
// controls only. It picks the arrow-button steering mode, follows the direction pointer to its
// current target along the town's road graph (keeping to the right lane, slowing for corners),
// stops inside the point's trigger, presses the pickup button once it shows, waits out the
// pickup sequence, and does the same at the dump point. The truck is driven through
// VehicleController's own inputs (pedals, reverse switch, arrow hold levels); it never moves or
// turns the truck itself.
//
// It watches the town's traffic: it brakes for a car or a walker in its way ahead and waits; a
// car that stands for more than a few seconds (one the truck touched stops for 6 s) it passes,
// creeping by. Each contact with a car is told, and counted. Waiting for traffic is not being
// stuck. If the truck makes no progress along its route for 5 s it brakes, reverses for a few
// seconds and plans again, and says so. Everything it does is told through the report callback, one
// line per event, without time stamps (the caller adds them).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/maths.h"
#include "frontends/common/path_follower.h"
#include "frontends/common/traffic_watch.h"

namespace bv {

class Button;
class Collider;
class Component;
class Engine;
class GameObject;
class RoadGraph;
class Scene;
class VehicleController;

class Autopilot {
  public:
    using Report = std::function<void(const std::string& event)>;
    // `pressPickup`, when given and it returns true, has pressed the pickup button's key on a
    // device; otherwise the autopilot clicks the button.
    explicit Autopilot(Report report, std::function<bool()> pressPickup = {});

    // Call before every frame: looks at what the last frame left and sets the truck's inputs or
    // queues a click for the coming frame. Outside the gameplay scene it does nothing.
    void beforeFrame(Engine& engine);
    // Lets go of every input of the truck (the console's `autopilot off`).
    void release();

    enum class Outcome { Playing, Won, Failed };
    // How the level in the loaded gameplay scene ended, as far as the autopilot has seen.
    Outcome outcome() const { return outcome_; }
    // The countdown the level started with and the time left when the win dialog opened, s.
    float countdown() const { return countdown_; }
    float timeLeftAtWin() const { return timeLeftAtWin_; }
    // The level being played (from the key "levels"), 0 before the steering choice.
    int level() const { return level_; }
    // The truck's contacts with traffic cars since the autopilot was made.
    int contacts() const { return traffic_.contacts(); }

  private:
    enum class Phase { ChooseMode, Drive, Stop, Wait, Recover, Done };

    // The scene's parts the autopilot looks at, found once per loaded scene.
    struct Parts {
        Ref<GameObject> root;  // empty once the scene is gone
        Ref<Component> levelManager, missionComplete, pointer;
        Ref<VehicleController> truck;
        Ref<GameObject> steeringButton, pickupButton, controls;
        Ref<Button> steeringClick, pickupClick;  // their buttons, looked at every frame
        Ref<GameObject> winDialog, failDialog, offer, timeUp;
        std::array<Ref<GameObject>, 25> targets;
        const RoadGraph* roads = nullptr;
    };

    bool findParts(const Scene& scene);
    void findSiteTriggers(const Scene& scene);
    void startLevel();
    void watchOutcome();
    // The target the pointer faces now: 1..25, or 0.
    int pointedTarget();
    void plan(int target);
    void drive(float now);
    void apply(const DriveCommand& cmd);
    // Brakes for what stands in the way ahead, or lets the truck creep past it.
    void yieldToTraffic(DriveCommand& cmd, float now);
    void noteContacts();
    float truckSpeed() const;  // m/s, positive forward
    void say(const std::string& event) const;
    std::string targetName(int target) const;

    Report report_;
    std::function<bool()> pressPickup_;
    Parts parts_;
    std::vector<Ref<Collider>> siteTriggers_;  // the triggers standing at targets
    std::vector<Vec3> openPlaces_;             // where those running stand, when last asked
    Phase phase_ = Phase::ChooseMode;
    Outcome outcome_ = Outcome::Playing;
    PathFollower follower_;
    int target_ = 0;     // the target being driven to
    int pressedAt_ = 0;  // the target whose pickup was pressed last
    float countdown_ = 0, timeLeftAtWin_ = 0;
    int level_ = 0;
    // Stuck watch: the least distance left on the route and when it last fell by a metre.
    float bestRemaining_ = 0, progressTime_ = 0;
    float recoverUntil_ = 0, recoverSteer_ = 0;
    float now_ = 0;
    TrafficWatch traffic_;
    const GameObject* waitingFor_ = nullptr;  // what the truck brakes for now
    float waitingSince_ = 0, lastSeen_ = 0;
    Vec3 waitingFrom_{};                   // where it stood when the truck began to wait
    const GameObject* passing_ = nullptr;  // what it creeps past, until passUntil_
    float passUntil_ = 0;
};

// The place Target N of the direction pointer stands for: "level 4 point 2", "the dump point".
std::string pointerTargetName(int target);

// What the path follower may count on from this truck: its wheelbase, steering lock and top
// speed, read from its own settings.
DriveLimits truckLimits(const VehicleController& truck);

}  // namespace bv
