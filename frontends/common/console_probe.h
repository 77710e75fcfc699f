#pragma once
// ConsoleProbe: a component for the console's own fixture scenes (tests/fixtures/console). It
// logs the hooks it receives and offers an operation for each engine service a console command
// reaches, so the console can be tested without depending on the game's classes.
//   "LABEL: start", "LABEL: enter TAG", "LABEL: leave TAG", "LABEL: pointer down|up",
//   "LABEL: bump N", "LABEL: say"
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"

namespace bv {

class ConsoleProbe : public Component {
  public:
    static constexpr const char* kClassName = "ConsoleProbe";
    static void bind(Binding<ConsoleProbe>& b);

    void start() override;
    void update() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerExit(const Collider& other) override;
    void onPointerDown() override;
    void onPointerUp() override;

    // Operations.
    void bump();       // count + 1, logged
    void add(int n);   // count + n
    void say();        // logs "LABEL: say"
    void later();      // say, after `delay` s of game time
    void store();      // stores count under `key`
    void gotoscene();  // requests the scene `nextScene`
    void timescale(int percent);
    void volume(int percent);
    void interstitial();  // shows the banner network's interstitial when it reports one ready

    // Set by scene files.
    std::string label = "probe";
    std::string key = "probe";
    std::string nextScene;
    std::string watchKey = "Escape";  // counted in keyDowns / keyHeldFrames
    float delay = 1;
    float value = 0;
    bool flag = false;
    Vec3 point{0, 0, 0};
    Ref<GameObject> target;
    Ref<ConsoleProbe> next;
    std::vector<Ref<GameObject>> marks;

  private:
    void logLine(std::string_view what) const;
    int count_ = 0;
    int updates_ = 0;
    int keyDowns_ = 0;
    int keyHeldFrames_ = 0;
    int entered_ = 0;
    int left_ = 0;
    std::string lastTag_;
    Ref<GameObject> lastOther_;
};

// Registers the console's own classes with the class registry.
void registerConsoleClasses();

}  // namespace bv
