// The order in which the menu handlers store keys, print their debug lines and request the next
// scene: the level pick and the free-mode button store the hand-over keys after their scene
// request (the change waits for the handler), the level pick's free-mode keys come before the
// lock test, and the store writes "load" before the colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/menus/free_mode.h"
#include "game/menus/levelselection.h"
#include "game/menus/store_control.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

// One timeline of stores ("key=value"), debug lines ("log ...") and the moment a scene request
// first shows ("request"), as the handler makes them.
class Timeline {
  public:
    explicit Timeline(Engine& engine, PrefsStore& prefs) : engine_(engine), prefs_(prefs) {
        prefs_.setObserver([this](std::string_view k, std::int32_t v) {
            note(std::string(k) + "=" + std::to_string(v));
        });
        Log::setObserver([this](std::string_view line) { note("log " + std::string(line)); });
    }
    ~Timeline() {
        prefs_.setObserver({});
        Log::setObserver({});
    }
    // The events so far, with a request made after the last event at the end.
    std::vector<std::string> events() {
        note("");
        return events_;
    }

  private:
    void note(std::string event) {
        if (!requested_ && engine_.sceneRequested()) {
            requested_ = true;
            events_.push_back("request");
        }
        if (!event.empty()) events_.push_back(std::move(event));
    }
    Engine& engine_;
    PrefsStore& prefs_;
    bool requested_ = false;
    std::vector<std::string> events_;
};

// The level hand-over after the request: "levels", then each car key between its two lines.
std::vector<std::string> handOver(int level) {
    std::vector<std::string> e{"request", "levels=" + std::to_string(level)};
    for (int i = 1; i <= 8; ++i) {
        e.push_back("log for loop workingggggggggggggggg" + std::to_string(i));
        e.push_back("level" + std::to_string(i) + " cars=" + (i == level ? "1" : "0"));
        e.push_back("log forloop elseeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee" + std::to_string(i));
    }
    return e;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using MenuHandlerOrder = MenuTest;

TEST_F(MenuHandlerOrder, TheLevelPickStoresTheFreeModeKeysFirstAndTheHandOverAfterItsRequest) {
    prefs.store("level3 unlock", 1);
    prefs.store("level4 unlock", 2);
    struct Case {
        int level;
        std::vector<std::string> events;
    };
    const std::vector<std::string> freeModeOff{"freemodeslect=1", "freemodescriptoff=1"};
    const Case cases[] = {
        {3, freeModeOff + handOver(3)},
        {1, freeModeOff + handOver(1)},  // level 1 needs no unlock key
        {4, freeModeOff},                // locked: nothing more, no request
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        loadText(
            R"({"objects": [{"name": "screen", "components": [{"class": "levelselection"}]}]})",
            "levelselection");
        auto* screen = object("/screen").getComponent<levelselection>();
        Timeline timeline(engine, prefs);
        screen->levelselect(c.level);
        EXPECT_THAT(timeline.events(), ::testing::ElementsAreArray(c.events));
        engine.frame(0.01f);  // the request is carried out, so the next case starts without one
    }
}

TEST_F(MenuHandlerOrder, TheFreeModeButtonStoresItsFlagsBeforeTheDrawAndTheLevelAfterItsRequest) {
    loadText(R"({"objects": [{"name": "button", "components": [{"class": "freemode"}]}]})");
    engine.random().seed(7);
    Timeline timeline(engine, prefs);
    object("/button").getComponent<freemode>()->freemode1();
    const int level = key("levels");
    std::vector<std::string> expected{"freemodeslect=0",
                                      "freemodescriptoff=0",
                                      "freemodepoints=1",
                                      "request",
                                      "log number" + std::to_string(level),
                                      "levels=" + std::to_string(level)};
    for (int i = 1; i <= 8; ++i)
        expected.push_back("level" + std::to_string(i) + " cars=" + (i == level ? "1" : "0"));
    EXPECT_THAT(timeline.events(), ::testing::ElementsAreArray(expected));
}

TEST_F(MenuHandlerOrder, TheStoreClearsItsFlagsInItsOrderAndWritesLoadBeforeTheColour) {
    loadText(R"({"objects": [{"name": "store", "components": [{"class": "StoreControl"}]}]})",
             "store");
    {
        Timeline timeline(engine, prefs);
        engine.frame(0.01f);
        EXPECT_THAT(timeline.events(), ::testing::ElementsAre("redtruck=0", "yellowtruck=0",
                                                              "greentruck=0", "bluetruck=0"));
    }
    auto* store = object("/store").getComponent<StoreControl>();
    store->SoniKuri();
    store->SoniKuri();  // yellow
    Timeline timeline(engine, prefs);
    store->select();
    EXPECT_THAT(timeline.events(),
                ::testing::ElementsAre("load=1", "truckcolor=2", "yellowtruck=1"));
}

}  // namespace
}  // namespace bv::test
