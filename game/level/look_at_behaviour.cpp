// LookAtBehaviour: the key-to-target chain as data.
#include "game/level/look_at_behaviour.h"

#include <array>

#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {

using LB = LookAtBehaviour;

// One link of the chain: when the key reads 1, the object turns to the target.
struct Step {
    const PrefKey* key;
    Ref<GameObject> LB::*target;
};

// Tested in this order after the level-2 override; the first key at 1 wins.
const std::array<Step, 24> kChain{{
    {&keys::isActive[0], &LB::Target15},    {&keys::point2IsDisable, &LB::Target2},
    {&keys::isActive[2], &LB::Target3},     {&keys::level3point2, &LB::Target4},
    {&keys::level3point3, &LB::Target5},    {&keys::isActive[3], &LB::Target6},
    {&keys::level4point2, &LB::Target7},    {&keys::level4point3, &LB::Target8},
    {&keys::level4point4, &LB::Target9},    {&keys::isActive[4], &LB::Target10},
    {&keys::level5point2, &LB::Target11},   {&keys::level5point3, &LB::Target12},
    {&keys::level5point4, &LB::Target13},   {&keys::level5point5, &LB::Target14},
    {&keys::isActive[5], &LB::Target16},    {&keys::level6point2, &LB::Target17},
    {&keys::level6point3, &LB::Target18},   {&keys::isActive[6], &LB::Target19},
    {&keys::level7point2, &LB::Target20},   {&keys::level7point3, &LB::Target21},
    {&keys::isActive[7], &LB::Target22},    {&keys::level8point2, &LB::Target23},
    {&keys::level8point3, &LB::Target24},   {&keys::lastpoint, &LB::Target25},
}};

// Every target field with its name, for binding and the start check.
struct TargetField {
    const char* name;
    Ref<GameObject> LB::*member;
};
// One table serves both bind() and start(), so a target added here is bound and checked, but it is
// faced only if update() or kChain also uses it.
const std::array<TargetField, 25> kTargets{{
    {"Target1", &LB::Target1},   {"Target2", &LB::Target2},   {"Target3", &LB::Target3},
    {"Target4", &LB::Target4},   {"Target5", &LB::Target5},   {"Target6", &LB::Target6},
    {"Target7", &LB::Target7},   {"Target8", &LB::Target8},   {"Target9", &LB::Target9},
    {"Target10", &LB::Target10}, {"Target11", &LB::Target11}, {"Target12", &LB::Target12},
    {"Target13", &LB::Target13}, {"Target14", &LB::Target14}, {"Target15", &LB::Target15},
    {"Target16", &LB::Target16}, {"Target17", &LB::Target17}, {"Target18", &LB::Target18},
    {"Target19", &LB::Target19}, {"Target20", &LB::Target20}, {"Target21", &LB::Target21},
    {"Target22", &LB::Target22}, {"Target23", &LB::Target23}, {"Target24", &LB::Target24},
    {"Target25", &LB::Target25},
}};

}  // namespace

void LookAtBehaviour::bind(Binding<LookAtBehaviour>& b) {
    for (const TargetField& t : kTargets) b.field(t.name, t.member);
    b.field("cube", &LB::cube);
}

void LookAtBehaviour::start() {
    // A leftover 1 would match in the chain and turn the pointer to Target2 while level 2's first
    // point is still the goal.
    PreferencesStore::store(keys::point2IsDisable, 0);
    for (const TargetField& t : kTargets) need(this->*t.member, t.name);
}

void LookAtBehaviour::update() {
    // There is no return here, so the chain can still override in the same frame: with isActive[1]
    // and point2IsDisable both at 1, the object ends up facing Target2.
    if (PreferencesStore::read(keys::isActive[1]) == 1) face(Target1);
    // Order decides when several keys are 1: with isActive[3] and level4point2 both set, Target6
    // wins over Target7. The pointer moves on to a later point only once the earlier keys no
    // longer read 1.
    for (const Step& s : kChain)
        if (PreferencesStore::read(*s.key) == 1) {
            // The search ends here even if the target is empty; later keys are not tried as a
            // substitute.
            face(this->*s.target);
            return;
        }
}

// An empty target leaves the direction as it was; start() has already reported it, so nothing is
// logged on each frame.
void LookAtBehaviour::face(const Ref<GameObject>& target) {
    if (const GameObject* t = target.get()) gameObject()->lookAt(t->position());
}

}  // namespace bv
