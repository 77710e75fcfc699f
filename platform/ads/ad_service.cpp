/*
 * Keeps the call record, the readiness flags and the switched-off clients that all ad clients
 * share. Recording is separate from the rest and never checks whether a client is on. Loads and
 * shows first pass through on(), which joins the switched-off set with the current settings, and
 * shows that pass end at the observer.
 */
#include "platform/ads/ad_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "platform/settings.h"

namespace bv {

AdService& AdService::instance() {
    static AdService service;
    return service;
}

void AdService::record(std::string_view client, std::string_view op, std::string_view args) {
    calls_.push_back({std::string(client), std::string(op), std::string(args)});
}

int AdService::count(std::string_view client, std::string_view op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) {
        return c.client == client && c.op == op;
    }));
}

const std::vector<AdCall>& AdService::calls() const {
    return calls_;
}

void AdService::clear() {
    calls_.clear();
    ready_.clear();
    switchedOff_.clear();
}

void AdService::clearCalls() {
    calls_.clear();
}

void AdService::setReady(std::string_view client, bool ready) {
    if (ready) {
        ready_.emplace(client);
    } else if (auto it = ready_.find(client); it != ready_.end()) {
        // Erased through the iterator because std::set takes a string_view key in find, but not in
        // erase before C++23.
        ready_.erase(it);
    }
}

bool AdService::ready(std::string_view client) const {
    // A flag set while the client is off stays stored but does not count.
    return on(client) && ready_.contains(client);
}

void AdService::switchOff(std::string_view client, std::string_view why) {
    // A client already off, by an earlier call or by the settings, returns here, so the error is
    // not repeated.
    if (!on(client)) return;
    switchedOff_.emplace(client);
    Log::error(std::string(client) + ": " + std::string(why) + "; the client is off");
}

bool AdService::on(std::string_view client) const {
    return !switchedOff_.contains(client) && Settings::current().adClientOn(client);
}

void AdService::loaded(std::string_view client) {
    if (on(client) && Settings::current().fillOnLoad) setReady(client, true);
}

void AdService::showFullScreen(const AdCall& call) {
    if (!ready(call.client)) return;
    // Used up before the observer runs, so a load made from inside the observer leaves the client
    // ready again.
    if (Settings::current().fillOnLoad) setReady(call.client, false);
    shown(call);
}

void AdService::showAlways(const AdCall& call) {
    if (on(call.client)) shown(call);
}

void AdService::setShowObserver(std::function<void(const AdCall&)> observer) {
    observer_ = std::move(observer);
}

void AdService::shown(const AdCall& call) const {
    if (observer_) observer_(call);
}

}  // namespace bv
