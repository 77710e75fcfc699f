// The console's side of the simulated ad service: readiness, counts of the game's ad calls, and
// the record of them.
#include <fmt/format.h>

#include "frontends/common/console_session.h"
#include "platform/ads/ad_client_names.h"
#include "platform/ads/ad_service.h"

namespace bv {
namespace {

// The clients that `ready` and `expect ads` accept, and the ones dumpAds asks for their readiness:
// one left out here is refused by the first two and never shows in the dump's last line.
constexpr std::string_view kClients[] = {adclient::kBanner, adclient::kVideo, adclient::kPublisher,
                                         adclient::kSplash, adclient::kSdkKey};

// Every operation an ad client records; a misspelt one would otherwise count 0 and pass.
constexpr std::string_view kOps[] = {"show_interstitial",
                                     "load_interstitial",
                                     "interstitial_ready",
                                     "show_banner",
                                     "show_ad",
                                     "show_splash",
                                     "load_ad",
                                     "initialise",
                                     "start",
                                     "fetch_interstitial",
                                     "set_sdk_key",
                                     "preload_interstitial",
                                     "ready",
                                     "show"};

template <size_t N>
std::string listed(const std::string_view (&names)[N]) {
    // Joins the names with ", " for the error message; the array's size N is deduced from the
    // argument.
    std::string out;
    for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Returns quietly on an exact match, otherwise ends the script with the full list of names. `what`
// is given in the singular, as the message adds the "s" itself: "ad client" gives "the ad clients:
// ...".
template <size_t N>
void requireOneOf(const std::string& word, const std::string_view (&names)[N],
                  std::string_view what) {
    for (auto n : names)
        if (n == word) return;
    throw CommandError(
        fmt::format("no {} named {} (the {}s: {})", what, inQuotes(word), what, listed(names)));
}

}  // namespace

void readyCommand(ConsoleSession&, Args args) {
    requireArgs(args, 2, 2, "ready CLIENT yes|no");
    requireOneOf(args[0], kClients, "ad client");
    AdService::instance().setReady(args[0], parseYesNo(args[1], "the readiness"));
}

// Passes on the exact count only, not on "at least". Both names are checked before the count, so
// even an expected 0 needs a known client and operation. With N = 2 and one recorded call the
// check fails with "... called 2 times, got 1".
void expectAds(ConsoleSession& s, Args args) {
    requireArgs(args, 3, 3, "expect ads CLIENT OP N");
    requireOneOf(args[0], kClients, "ad client");
    requireOneOf(args[1], kOps, "ad operation");
    // The upper bound fits in an int, the type of the count it is compared with.
    auto want = parseWhole(args[2], "the call count", 0, 1'000'000'000);
    int got = AdService::instance().count(args[0], args[1]);
    s.check(got == want,
            fmt::format("{} {} called {} time{}", args[0], args[1], want, want == 1 ? "" : "s"),
            std::to_string(got));
}

void clearAds() {
    AdService::instance().clearCalls();
}

void dumpAds(ConsoleSession& s) {
    const auto& calls = AdService::instance().calls();
    fmt::print(s.out(), "ad calls ({} since the start or the last \"ads clear\"):\n", calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const AdCall& c = calls[i];
        // Numbers the calls from 1. The space after the operation is printed only when arguments
        // follow, so a call without them leaves no trailing blank.
        fmt::print(s.out(), "  {:>4}  {} {}{}{}\n", i + 1, c.client, c.op,
                   c.args.empty() ? "" : " ", c.args);
    }
    // Readiness is asked for now, at the time of the dump; it does not tell what it was when the
    // calls above were made.
    std::string ready;
    for (auto client : kClients)
        if (AdService::instance().ready(client))
            ready += (ready.empty() ? "" : ", ") + std::string(client);
    fmt::print(s.out(), "ready: {}\n", ready.empty() ? "none" : ready);
}

}  // namespace bv
