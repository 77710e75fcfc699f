#pragma once
// The simulated ad service behind the five ad clients: no network, every call recorded in order,
// and a readiness flag per client.
//
// Readiness: the console's `ready CLIENT yes|no` sets it at any time (setReady). With the setting
// ads.fill_on_load, a client's load also makes it ready and a full-screen show uses it up. A client
// that is off (a wrong identifier) is never ready and shows nothing, though its calls are recorded.
//
// Main thread only, like every ad call of the game.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

// One call of the game to an ad client, e.g. {"BannerAdNetwork", "show_banner",
// "standard,top-left,0,defaultBanner"}.
struct AdCall {
    std::string client;
    std::string op;
    std::string args;
    bool operator==(const AdCall&) const = default;
};

class AdService {
  public:
    // The one service of the application.
    static AdService& instance();

    // Appends a call to the record (the clients, for each operation they are asked).
    void record(std::string_view client, std::string_view op, std::string_view args = {});
    // How many times `client` was asked `op` since the last clear().
    int count(std::string_view client, std::string_view op) const;
    // Every recorded call, oldest first.
    const std::vector<AdCall>& calls() const;
    // Forgets the calls, the readiness flags and the clients switched off by bad arguments
    // (tests; the show observer stays).
    void clear();
    // Forgets only the recorded calls (the console's `ads clear`): readiness and switched-off
    // clients stay as they are.
    void clearCalls();

    // The console's `ready CLIENT yes|no`.
    void setReady(std::string_view client, bool ready);
    // Whether `client` has an ad to show: its flag, and false whenever the client is off.
    bool ready(std::string_view client) const;

    // Switches a client off for the rest of the run after a bad identifier argument; says so once
    // on stderr with `why`.
    void switchOff(std::string_view client, std::string_view why);
    // Whether `client` serves ads: not switched off, and no wrong identifier in the settings.
    bool on(std::string_view client) const;

    // A client's load finished: with ads.fill_on_load the client becomes ready.
    void loaded(std::string_view client);
    // A full-screen show: when the client is on and ready it is shown (the observer sees `call`)
    // and, with ads.fill_on_load, the ad is used up.
    void showFullScreen(const AdCall& call);
    // A banner or splash, which need no load: shown whenever the client is on.
    void showAlways(const AdCall& call);

    // Called with every ad actually shown (the desktop window draws it); empty = nobody.
    void setShowObserver(std::function<void(const AdCall&)> observer);

  private:
    AdService() = default;
    void shown(const AdCall& call) const;

    std::vector<AdCall> calls_;
    std::set<std::string, std::less<>> ready_;
    std::set<std::string, std::less<>> switchedOff_;
    std::function<void(const AdCall&)> observer_;
};

}  // namespace bv
