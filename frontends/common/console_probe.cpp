/*
 * Counts the engine events that reach a component and writes most of them to the log, so a script
 * can check afterwards what happened. The hooks and operations change private counters, and
 * logLine puts the label in front of each line to tell several probes apart. bind gives the fields
 * and operations the names by which other code finds them, such as the field dump and the field
 * expectation. The remaining operations pass a bound field or an argument on to an engine service.
 */
#include "frontends/common/console_probe.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "platform/ads/banner_ad_network.h"
#include "platform/preferences_store.h"

namespace bv {

// These strings are the names scripts use, without the members' trailing underscore: count_ is
// read as "count". Renaming one breaks the scripts and scene files that mention it.
void ConsoleProbe::bind(Binding<ConsoleProbe>& b) {
    b.field("label", &ConsoleProbe::label)
        .field("key", &ConsoleProbe::key)
        .field("nextScene", &ConsoleProbe::nextScene)
        .field("watchKey", &ConsoleProbe::watchKey)
        .field("delay", &ConsoleProbe::delay)
        .field("value", &ConsoleProbe::value)
        .field("flag", &ConsoleProbe::flag)
        .field("point", &ConsoleProbe::point)
        .field("target", &ConsoleProbe::target)
        .field("next", &ConsoleProbe::next)
        .field("marks", &ConsoleProbe::marks)
        .field("count", &ConsoleProbe::count_, Access::Private)
        .field("updates", &ConsoleProbe::updates_, Access::Private)
        .field("keyDowns", &ConsoleProbe::keyDowns_, Access::Private)
        .field("keyHeldFrames", &ConsoleProbe::keyHeldFrames_, Access::Private)
        .field("entered", &ConsoleProbe::entered_, Access::Private)
        .field("left", &ConsoleProbe::left_, Access::Private)
        .field("lastTag", &ConsoleProbe::lastTag_, Access::Private)
        .field("lastOther", &ConsoleProbe::lastOther_, Access::Private);
    b.op("bump", &ConsoleProbe::bump)
        .op("add", &ConsoleProbe::add)
        .op("say", &ConsoleProbe::say)
        .op("later", &ConsoleProbe::later)
        .op("store", &ConsoleProbe::store)
        .op("gotoscene", &ConsoleProbe::gotoscene)
        .op("timescale", &ConsoleProbe::timescale)
        .op("volume", &ConsoleProbe::volume)
        .op("interstitial", &ConsoleProbe::interstitial);
}

void ConsoleProbe::logLine(std::string_view what) const {
    Log::debug(label + ": " + std::string(what));
}

void ConsoleProbe::start() {
    logLine("start");
}
void ConsoleProbe::update() {
    ++updates_;
    const Input& input = engine().input();
    if (input.keyDown(watchKey)) ++keyDowns_;
    if (input.keyHeld(watchKey)) ++keyHeldFrames_;
}

void ConsoleProbe::onTriggerEnter(const Collider& other) {
    ++entered_;
    // Enter and exit write the same two fields, so they describe the latest event of either kind;
    // only the counters keep the two apart.
    lastTag_ = other.gameObject()->tag();
    lastOther_ = other.gameObject();
    logLine("enter " + lastTag_);
}

void ConsoleProbe::onTriggerExit(const Collider& other) {
    ++left_;
    lastTag_ = other.gameObject()->tag();
    lastOther_ = other.gameObject();
    logLine("leave " + lastTag_);
}

void ConsoleProbe::onPointerDown() {
    logLine("pointer down");
}
void ConsoleProbe::onPointerUp() {
    logLine("pointer up");
}

void ConsoleProbe::bump() {
    ++count_;
    logLine("bump " + std::to_string(count_));
}

void ConsoleProbe::add(int n) {
    // Unlike bump, this leaves no log line, so its effect shows only in count.
    count_ += n;
}
void ConsoleProbe::say() {
    logLine("say");
}
void ConsoleProbe::later() {
    // The operation is named by a string, so the compiler will not notice if say is renamed.
    invoke("say", delay);
}
void ConsoleProbe::store() {
    PreferencesStore::store(key, count_);
}
void ConsoleProbe::gotoscene() {
    engine().requestScene(nextScene);
}
void ConsoleProbe::timescale(int percent) {
    // The cast comes before the division: 50 gives 0.5, where dividing integers would give 0.
    engine().setTimeScale(static_cast<float>(percent) / 100);
}
void ConsoleProbe::volume(int percent) {
    engine().setVolume(static_cast<float>(percent) / 100);
}

void ConsoleProbe::interstitial() {
    const auto& banner = BannerAdNetwork::instance();
    // When no interstitial is ready this does nothing and logs nothing.
    if (banner.interstitialReady()) banner.showInterstitial();
}

void registerConsoleClasses() {
    ClassRegistry::instance().add<ConsoleProbe>();
}

}  // namespace bv
