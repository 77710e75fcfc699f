// LevelManager's progress counter ("2/4" and the like). It only watches which point roots of the
// collection chain are active in the scene; the chain itself switches them.
#include <array>

#include "engine/core/log.h"
#include "game/level/level_manager.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {
namespace {

// How a level's tests set the text.
enum class Pattern {
    // The first test that holds sets the text; none holding leaves it.
    Chain,
    // Every test that holds sets it (the last one wins), except the final pair, which is a chain
    // of its own: the last test runs only when the one before it does not hold.
    Separate,
};

struct CounterTest {
    Ref<GameObject> LevelManager::*object;  // null: always holds (level 1's "otherwise")
    const char* field;
    const char* text;
    const char* debug;  // a debug line printed on every frame the test holds, or null
};

struct CounterRow {
    Pattern pattern;
    int count;
    std::array<CounterTest, 6> tests;
};

using LM = LevelManager;
// Row 0 is level 1, chosen by levelcount and written on every frame; rows 1 to 7 are levels 2 to 8,
// chosen by "levels".
const std::array<CounterRow, 8> kCounter{{
    {Pattern::Chain, 2, {{{&LM::level1p1, "level1p1", "2/2", nullptr},
                          {nullptr, nullptr, "1/2", nullptr}}}},
    {Pattern::Chain, 3, {{{&LM::level2p1, "level2p1", "3/3", nullptr},
                          {&LM::level2p2, "level2p2", "2/3", nullptr},
                          {&LM::lastpoint, "lastpoint", "1/3", nullptr}}}},
    {Pattern::Chain, 4, {{{&LM::level3p1, "level3p1", "4/4", nullptr},
                          {&LM::level3p2, "level3p2", "3/4", nullptr},
                          {&LM::level3p3, "level3p3", "2/4", nullptr},
                          {&LM::lastpoint, "lastpoint", "1/4", nullptr}}}},
    {Pattern::Chain, 5, {{{&LM::level4p1, "level4p1", "5/5", nullptr},
                          {&LM::level4p2, "level4p2", "4/5", nullptr},
                          {&LM::level4p3, "level4p3", "3/5", nullptr},
                          {&LM::level4p4, "level4p4", "2/5", nullptr},
                          {&LM::lastpoint, "lastpoint", "1/5", nullptr}}}},
    {Pattern::Separate, 6, {{{&LM::level5p1, "level5p1", "6/6", "level5p1111"},
                             {&LM::level5p2, "level5p2", "5/6", nullptr},
                             {&LM::level5p3, "level5p3", "4/6", nullptr},
                             {&LM::level5p4, "level5p4", "3/6", nullptr},
                             {&LM::level5p5, "level5p5", "2/6", nullptr},
                             {&LM::lastpoint, "lastpoint", "1/6", "ayaaaaaaaaaaaaaaa"}}}},
    {Pattern::Separate, 4, {{{&LM::level6p1, "level6p1", "4/4", nullptr},
                             {&LM::level6p2, "level6p2", "3/4", nullptr},
                             {&LM::level6p3, "level6p3", "2/4", nullptr},
                             {&LM::lastpoint, "lastpoint", "1/4", nullptr}}}},
    {Pattern::Separate, 4, {{{&LM::level7p1, "level7p1", "4/4", nullptr},
                             {&LM::level7p2, "level7p2", "3/4", nullptr},
                             {&LM::level7p3, "level7p3", "2/4", nullptr},
                             {&LM::lastpoint, "lastpoint", "1/4", nullptr}}}},
    {Pattern::Separate, 4, {{{&LM::level8p1, "level8p1", "4/4", nullptr},
                             {&LM::level8p2, "level8p2", "3/4", nullptr},
                             {&LM::level8p3, "level8p3", "2/4", nullptr},
                             {&LM::lastpoint, "lastpoint", "1/4", nullptr}}}},
}};

}  // namespace

void LevelManager::showCounter() {
    auto holds = [this](const CounterTest& t) {
        if (!t.object) return true;
        const GameObject* o = (this->*t.object).get();
        return o && o->activeInHierarchy();
    };
    auto apply = [this](const CounterTest& t) {
        if (Text* counter = txt.get(); counter && counter->text != t.text) counter->text = t.text;
        if (t.debug) Log::debug(t.debug);
    };
    auto run = [&](const CounterRow& row) {
        const auto n = static_cast<size_t>(row.count);
        if (row.pattern == Pattern::Chain) {
            for (size_t i = 0; i < n; ++i)
                if (holds(row.tests[i])) {
                    apply(row.tests[i]);
                    break;
                }
            return;
        }
        for (size_t i = 0; i + 2 < n; ++i)
            if (holds(row.tests[i])) apply(row.tests[i]);
        if (holds(row.tests[n - 2]))
            apply(row.tests[n - 2]);
        else if (holds(row.tests[n - 1]))
            apply(row.tests[n - 1]);
    };
    if (levelcount == 1) run(kCounter[0]);
    const int level = PreferencesStore::read(keys::levels);
    if (level >= 2 && level <= 8) run(kCounter[static_cast<size_t>(level - 1)]);
}

// Reports, once at start, the empty references the per-frame step would silently skip.
void LevelManager::checkWatchedObjects() const {
    need(text, "text");
    if (levelcount < 1 || levelcount > 8) return;
    need(txt, "txt");
    for (const CounterTest& t : kCounter[static_cast<size_t>(levelcount - 1)].tests)
        if (t.object) need(this->*t.object, t.field);
}

}  // namespace bv
