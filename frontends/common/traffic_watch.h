#pragma once
// TrafficWatch: what the autopilot sees of the town's traffic. Found once per loaded scene by
// class name ("waypoints" cars, "waypointstraffic" pedestrians, "WayPoint" patrol walkers), it
// tells which of them stands in the truck's way ahead, and counts the truck's contacts with the
// cars (each rising edge of their footprints overlapping on the ground), which the timeline notes.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class Component;
class GameObject;
class Scene;

class TrafficWatch {
  public:
    // Forgets the last scene's traffic and finds this one's.
    void find(const Scene& scene);
    void clear();

    struct Ahead {
        const GameObject* object = nullptr;  // the nearest one in the way, or null
        float distance = 0;                  // m from the truck's front to it
        bool car = false;
        bool carStopped = false;             // a car standing (its isMov off)
    };
    // The nearest car or walker within `reach` m ahead of the truck's front, in a corridor of
    // its width plus a margin along its heading.
    Ahead ahead(const GameObject& truck, float reach) const;

    // The cars the truck has begun to touch since the last call, by name.
    std::vector<std::string> newContacts(const GameObject& truck);
    int contacts() const { return contacts_; }
    void resetContacts() { contacts_ = 0; }

  private:
    struct Car {
        Ref<Component> driver;  // the car's waypoints component
        bool touching = false;
    };
    std::vector<Car> cars_;
    std::vector<Ref<GameObject>> walkers_;  // pedestrians and patrol walkers
    int contacts_ = 0;
};

}  // namespace bv
