/*
 * Moves a showcase model along a list of display points and repaints it on the way. Move picks the
 * next point and colour and sets the move flag; update then travels a little each frame and clears
 * the flag on arrival. After the last point the index wraps to 0 and the model jumps back to the
 * position saved in start, from where it travels to the first point again.
 */
#include "game/menus/showcase_mover.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/level/truck_paint.h"

namespace bv {

void movetowards::bind(Binding<movetowards>& b) { bindShared(b); }
void movetowards2::bind(Binding<movetowards2>& b) { bindShared(b); }

void ShowcaseMover::start() {
    // Four materials give 3, the highest index stepColour lets arraypos reach.
    maxmaterials = static_cast<int>(Mymaterials.size()) - 1;
    playerpos = gameObject()->position();
}

void ShowcaseMover::update() {
    const bool onList = arrayindex >= 0 && static_cast<size_t>(arrayindex) < destinations.size();
    GameObject* target = onList ? destinations[static_cast<size_t>(arrayindex)].get() : nullptr;
    if (!target) {
        // A missing target is a fault only while travelling; an idle showcase stays silent.
        if (move)
            setupFault("destinations", onList ? "the display point headed for is empty"
                                              : "no display point at arrayindex");
    } else {
        GameObject& self = *gameObject();
        // The step is scaled by frame time, so speed 2 with a frame of 0.02 s covers 0.04 units.
        if (move)
            self.setPosition(moveTowards(self.position(), target->position(),
                                         speed * engine().time().deltaTime));
        if (glm::distance(self.position(), target->position()) <= kArrivalDistance) move = false;
    }
    // Works with or without a target. It paints the current number first and advances afterwards,
    // whereas both Move methods advance first and then paint.
    if (engine().input().keyDown("U")) {
        recolour();
        stepColour();
    }
}

void ShowcaseMover::recolour() {
    if (!need(abc, "abc")) return;
    paintTruck(*this, Mymaterials, abc, arraypos);
}

void ShowcaseMover::stepColour() {
    ++arraypos;
    // With four materials, 3 becomes 4 and then 0.
    if (arraypos > maxmaterials) arraypos = 0;
}

void ShowcaseMover::hideTruck2() {
    switchObject(truck2, false, "truck2");
}

bool ShowcaseMover::atLastPoint() const {
    return arrayindex == static_cast<int>(destinations.size()) - 1;
}

void ShowcaseMover::returnToStart() { gameObject()->setPosition(playerpos); }

// At the last point the colour is kept and the index wraps, so with three points index 2 goes to 0
// and the block at the end puts the model back at its start.
void movetowards::Move(int x) {
    if (atLastPoint()) {
        arrayindex = 0;
    } else {
        // For the colour below, arraypos 1 and x = -6 give 1 + -2 = -1, then -1 + 4 = 3, so colour
        // 3 is painted.
        ++arrayindex;
        // x is positive in every scene; a negative or huge one still lands on a colour number
        // (reduced first, so that the sum cannot overflow).
        arraypos = ((arraypos + x % kColours) % kColours + kColours) % kColours;
        recolour();
        hideTruck2();
        Log::debug(std::to_string(arrayindex));
    }
    move = true;
    Log::debug(std::to_string(arrayindex) + "in else");
    if (arrayindex == 0) {
        hideTruck2();
        returnToStart();
        Log::debug(std::to_string(arrayindex) + "truck active");
    }
}

void movetowards2::Move(int) {
    if (atLastPoint()) {
        arrayindex = 0;
    } else {
        ++arrayindex;
        // Wraps at the length of Mymaterials, not at kColours as movetowards does.
        stepColour();
        recolour();
        Log::debug(std::to_string(arraypos) + "materials pos");
        hideTruck2();
        Log::debug(std::to_string(arrayindex) + "truck index");
    }
    move = true;
    Log::debug(std::to_string(arrayindex) + "in else");
    if (arrayindex == 0) {
        returnToStart();
        hideTruck2();
        Log::debug(std::to_string(arrayindex) + "truck active");
    }
}

}  // namespace bv
