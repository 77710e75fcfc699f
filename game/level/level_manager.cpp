// LevelManager: binding table, Instance, the start step with its level table, the per-frame step
// and the steering-mode choice.
#include "game/level/level_manager.h"

#include "game/instance.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "game/level/missioncomplete.h"
#include "game/level/steering_mode.h"
#include "game/level/truck_paint.h"
#include "game/progress/level_selection_num.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

// Empty until start() stores the running manager or Instance() stores a bare one; a later start()
// replaces either.
Ref<LevelManager> LevelManager::instance;

namespace {

// What the start step does for each value of "levels" from 1 to 8.
struct LevelSetUp {
    // A pointer to member, so the constant table can name a field without an object; setUpLevel()
    // applies it to this.
    Ref<GameObject> LevelManager::*root;
    const char* rootName;
    float time;  // the countdown's start value, seconds
};
// The index is the level number minus 1, so the rows must stay in level order: level 4 reads
// kLevels[3], root level4 with 230 seconds.
constexpr std::array<LevelSetUp, 8> kLevels{{
    {&LevelManager::level1, "level1", 160},
    {&LevelManager::level2, "level2", 160},
    {&LevelManager::level3, "level3", 160},
    {&LevelManager::level4, "level4", 230},
    {&LevelManager::level5, "level5", 250},
    {&LevelManager::level6, "level6", 230},
    {&LevelManager::level7, "level7", 250},
    {&LevelManager::level8, "level8", 250},
}};

// Entries 0 to 22 of levelspoints are switched at start: the first point of every level opens,
// the others close. Entry 23 (level 8's third point) and later ones are left as the scene has them.
constexpr int kSwitchedPoints = 23;
// Each value is the index where a level's run of points begins: level 1 has entry 0, level 2
// entries 1 and 2, level 3 entries 3 to 5, level 4 entries 6 to 9. A point inserted into the
// scene's list shifts every later start.
constexpr std::array<int, 8> kFirstPoints{0, 1, 3, 6, 10, 15, 18, 21};

// Entry 6 gives true, as level 4 starts there; entry 7, level 4's second point, gives false.
constexpr bool opensAtStart(int entry) {
    for (int first : kFirstPoints)
        if (first == entry) return true;
    return false;
}

}  // namespace

void LevelManager::bind(Binding<LevelManager>& b) {
    b.field("rightarrow", &LevelManager::rightarrow)
        .field("level1", &LevelManager::level1)
        .field("level2", &LevelManager::level2)
        .field("level3", &LevelManager::level3)
        .field("level4", &LevelManager::level4)
        .field("level5", &LevelManager::level5)
        .field("level6", &LevelManager::level6)
        .field("level7", &LevelManager::level7)
        .field("level8", &LevelManager::level8)
        .field("level1p1", &LevelManager::level1p1)
        .field("level2p1", &LevelManager::level2p1)
        .field("level2p2", &LevelManager::level2p2)
        .field("level3p1", &LevelManager::level3p1)
        .field("level3p2", &LevelManager::level3p2)
        .field("level3p3", &LevelManager::level3p3)
        .field("level4p1", &LevelManager::level4p1)
        .field("level4p2", &LevelManager::level4p2)
        .field("level4p3", &LevelManager::level4p3)
        .field("level4p4", &LevelManager::level4p4)
        .field("level5p1", &LevelManager::level5p1)
        .field("level5p2", &LevelManager::level5p2)
        .field("level5p3", &LevelManager::level5p3)
        .field("level5p4", &LevelManager::level5p4)
        .field("level5p5", &LevelManager::level5p5)
        .field("level6p1", &LevelManager::level6p1)
        .field("level6p2", &LevelManager::level6p2)
        .field("level6p3", &LevelManager::level6p3)
        .field("level7p1", &LevelManager::level7p1)
        .field("level7p2", &LevelManager::level7p2)
        .field("level7p3", &LevelManager::level7p3)
        .field("level8p1", &LevelManager::level8p1)
        .field("level8p2", &LevelManager::level8p2)
        .field("level8p3", &LevelManager::level8p3)
        .field("selectcarcontrol", &LevelManager::selectcarcontrol)
        .field("txt", &LevelManager::txt)
        .field("levelspoints", &LevelManager::levelspoints)
        .field("missionComplete", &LevelManager::missionComplete)
        .field("text", &LevelManager::text)
        .field("timeLeft", &LevelManager::timeLeft)
        .field("controls", &LevelManager::controls)
        .field("lastpoint", &LevelManager::lastpoint)
        .field("gamecontrolls", &LevelManager::gamecontrolls)
        .field("watchvideo", &LevelManager::watchvideo)
        .field("timer", &LevelManager::timer)
        .field("timeupimg", &LevelManager::timeupimg)
        .field("check", &LevelManager::check)
        .field("fulllight", &LevelManager::fulllight)
        .field("fulllight_on", &LevelManager::fulllight_on)
        .field("fulllight_off", &LevelManager::fulllight_off)
        .field("RedLight", &LevelManager::RedLight)
        .field("levelcount", &LevelManager::levelcount, Access::Private)
        .field("materials", &LevelManager::materials)
        .field("truckBody", &LevelManager::truckBody)
        .field("au", &LevelManager::au)
        .field("waste", &LevelManager::waste)
        .field("brakesound", &LevelManager::brakesound)
        .staticField("instance", &LevelManager::instance);
    // The names this class hands to invoke(), "hideads", "showwatchvideo", "waste1" and "waste2",
    // are among these strings, so both spellings must change together.
    b.op("hideads", &LevelManager::hideads)
        .op("steering", &LevelManager::steering)
        .op("accelero", &LevelManager::accelero)
        .op("showwatchvideo", &LevelManager::showwatchvideo)
        .op("rewardsuccess", &LevelManager::rewardsuccess)
        .op("gamefailed", &LevelManager::gamefailed)
        .op("truckslection", &LevelManager::truckslection)
        .op("fulllight_button", &LevelManager::fulllight_button)
        .op("fulllight_button_off", &LevelManager::fulllight_button_off)
        .op("BackRedLightBreak", &LevelManager::BackRedLightBreak)
        .op("BackLightRace", &LevelManager::BackLightRace)
        .op("wastage", &LevelManager::wastage)
        .op("waste1", &LevelManager::waste1)
        .op("waste2", &LevelManager::waste2)
        .op("brakesound1", &LevelManager::brakesound1)
        .op("brakesound2", &LevelManager::brakesound2);
}

LevelManager* LevelManager::Instance() { return instanceOrBare(instance); }

// The order matters in two places: setUpLevel() must run before checkWatchedObjects(), which picks
// its row by levelcount, and the time scale is set to 1 before the delayed hideads() sets it to 0.
void LevelManager::start() {
    setEnabled(true);
    instance = this;
    // LookAtBehaviour tests this key last in its chain; a 1 left from an earlier run would turn
    // the pointer to Target25 whenever no other key is 1.
    PreferencesStore::store(keys::lastpoint, 0);
    truckslection();
    check = false;
    // testTimeOut() returns at once while this key is not 0, so a leftover 1 would keep this run
    // from timing out.
    PreferencesStore::store(keys::timestoped, 0);
    engine().setVolume(PreferencesStore::read(keys::soundOnOff) != 0 ? 1.0f : 0.0f);
    switchObject(selectcarcontrol, true, "selectcarcontrol");
    switchLevelPoints();
    enableFreeMode();
    // loadingbar goes to the main menu on 0 and to gameplay on 1, so the next loading screen leads
    // to the menu unless a 1 is stored in between.
    PreferencesStore::store(keys::load, 0);
    engine().setTimeScale(1);
    setUpLevel();
    checkWatchedObjects();
    invoke("hideads", 0.01f);
}

// A short list is reported but still handled as far as it goes: with 20 entries, 0 to 19 are
// switched. An empty entry is reported by its index and skipped.
void LevelManager::switchLevelPoints() {
    const int n = static_cast<int>(levelspoints.size());
    if (n < kSwitchedPoints)
        setupFault("levelspoints",
                   fmt::format("{} entries, at least {} expected", n, kSwitchedPoints));
    for (int i = 0; i < kSwitchedPoints && i < n; ++i) {
        GameObject* point = levelspoints[static_cast<size_t>(i)].get();
        if (point)
            point->setActive(opensAtStart(i));
        else
            setupFault("levelspoints", fmt::format("entry {} is empty", i));
    }
}

// The component is looked up by class name on the manager's own object; a manager on no object
// takes the same fault path as a missing component.
void LevelManager::enableFreeMode() {
    Component* freeMode = gameObject() ? gameObject()->getComponent("freemodepoints") : nullptr;
    if (!freeMode) {
        setupFault("freemodepoints", "no freemodepoints component beside the level manager");
        return;
    }
    // Only an exact 1 turns free mode off; 0 or another value leaves it enabled.
    freeMode->setEnabled(PreferencesStore::read(keys::freemodescriptoff) != 1);
}

// Copies the chosen level into levelcount, which the time-out test and level 1's counter then use.
// With no valid level it returns before touching roots, time or activity keys, and levelcount
// keeps its value.
void LevelManager::setUpLevel() {
    const int chosen = PreferencesStore::read(keys::levels);
    if (chosen < 1 || chosen > 8) return;  // no level: the scene's own timeLeft falls, no time-out
    const LevelSetUp& row = kLevels[static_cast<size_t>(chosen - 1)];
    timeLeft = row.time;
    // The chosen root opens first, then the other seven close in level order.
    switchObject(this->*row.root, true, row.rootName);
    // For level 4 this closes the roots of levels 1 to 3 and 5 to 8; the chosen one is skipped so
    // that it stays open.
    for (int l = 1; l <= 8; ++l) {
        const LevelSetUp& other = kLevels[static_cast<size_t>(l - 1)];
        if (l != chosen) switchObject(this->*other.root, false, other.rootName);
    }
    levelcount = chosen;
    if (chosen == 1) setLevelSelectionNum(1);
    // LookAtBehaviour tests both of these level 3 keys before level 4's own, so a 1 left in either
    // would hold the pointer on a level 3 target.
    if (chosen == 4) {
        PreferencesStore::store(keys::isActive[2], 0);
        PreferencesStore::store(keys::level3point3, 0);
    }
    // The key array counts from 0: level 4 sets isActive[3], which LookAtBehaviour maps to
    // Target6.
    PreferencesStore::store(keys::isActive[static_cast<size_t>(chosen - 1)], 1);
}

// showCountdown() lowers timeLeft before testTimeOut() reads it, so the time-out is noticed in the
// same frame that the value drops below 0.
void LevelManager::update() {
    showCounter();
    showCountdown();
    if (levelcount >= 1 && levelcount <= 8) testTimeOut();
}

// With scaled time at a standstill the countdown stops too, until steering() or accelero() sets
// the scale back to 1.
void LevelManager::hideads() { engine().setTimeScale(0); }

// Neither the wheel nor tilt steers in this mode. The stored 0 lets restoreSteering() return to it
// after the extra-time offer.
void LevelManager::steering() {
    engine().setTimeScale(1);
    PreferencesStore::store(keys::steeringoff, 0);
    setSteering(false, false);
    switchObject(selectcarcontrol, false, "selectcarcontrol");
    switchObject(gamecontrolls, true, "gamecontrolls");
}

// Turns the steering wheel on and leaves tilt off; the stored 1 makes restoreSteering() bring the
// wheel back after the offer.
void LevelManager::accelero() {
    engine().setTimeScale(1);
    setSteering(true, false);
    switchObject(selectcarcontrol, false, "selectcarcontrol");
    PreferencesStore::store(keys::steeringoff, 1);
    switchObject(gamecontrolls, true, "gamecontrolls");
}

// The bv:: prefix is needed: an unqualified call would find this member instead of the free
// function of the same name.
void LevelManager::truckslection() { bv::truckslection(*this, materials, truckBody); }

// Both flags are written together, so the mode chosen before cannot linger. With no controls
// reference nothing is set.
void LevelManager::setSteering(bool wheel, bool tilt) {
    if (VehicleController* c = need(controls, "controls")) {
        c->steeringWheelControl = wheel;
        c->useAccelerometerForSteer = tilt;
    }
}

bool LevelManager::restoreSteering() { return restoreSteeringMode(*this, controls, "controls"); }

// A missing missionComplete counts as no dialog, so the time-out and the offer go ahead.
// testTimeOut() passes false and is held back by either dialog; showwatchvideo() passes true, so
// an open fail dialog does not stop the offer.
bool LevelManager::dialogShowing(bool winOnly) const {
    const missioncomplete* m = need(missionComplete, "missionComplete");
    if (!m) return false;
    // An empty reference counts as not showing, and so does a dialog under an inactive parent.
    auto showing = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    return showing(m->completedialogs) || (!winOnly && showing(m->faileddialogs));
}

}  // namespace bv
