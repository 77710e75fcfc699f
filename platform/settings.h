#pragma once
// The build's configuration: the main menu's web addresses and the ad networks' identifiers.
//
// Built-in defaults (below, and documented in config/settings.example.json) can be overridden by
// the user's file, $XDG_CONFIG_HOME/binrovia/settings.json (else ~/.config/binrovia/settings.json),
// or by a file named on the command line (--settings FILE). The file is JSON with comments:
//
//   { "links": { "store_host": "...", "game_id": "...", "publisher_name": "...", "privacy_host":
//   "..." },
//     "ads":   { "banner_unit_1": "...", ..., "sdk_key": "...", "fill_on_load": false } }
//
// A bad file never stops the game; each fault is one line on stderr naming the file and the
// setting:
//  - a syntax error (FILE:LINE:COLUMN, never quoting the file's text), arrays and objects
//    nested deeper than kMaxJsonDepth, a number too large to read, or a top level that is not an
//    object: the whole file is ignored and the defaults kept;
//  - a file that is not a regular file (a folder, a FIFO, a device) or is over 1 MB: not read,
//    the defaults kept;
//  - an unknown setting: ignored;
//  - a wrong type or form of a link setting or of fill_on_load: that setting keeps its default;
//  - a wrong type or form of an ad identifier: its client is off (adClientOn() answers false), so
//    it records the game's calls but is never ready and shows nothing.
// The SDK key is never printed, not even when it is wrong.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace bv {

struct Settings {
    // links.*: the outward links of the main menu.
    std::string storeHost = "apps.binrovia.example";   // host of the app store pages
    std::string gameId = "com.binrovia.truck";         // the game's package identifier
    std::string publisherName = "Binrovia Games";      // the publisher's store name
    std::string privacyHost = "www.binrovia.example";  // host of the privacy policy page

    // ads.*: identifiers passed by the ad start-up components (placeholders of the right form).
    std::string bannerUnit1 = "sim-ad-pub-1000000000000001/1000000001";
    std::string interstitialUnit1 = "sim-ad-pub-1000000000000001/1000000002";
    std::string bannerUnit2 = "sim-ad-pub-2000000000000002/2000000001";
    std::string interstitialUnit2 = "sim-ad-pub-2000000000000002/2000000002";
    std::string videoGameId1 = "100001";   // 6 digits
    std::string videoGameId2 = "2000002";  // 7 digits
    std::string publisherId = "0123456789abcdef0123456789abcdef";
    std::string sdkKey =
        "sim-sdk-key-placeholder-of-the-simulated-ad-network_not-a-real-key_0123456789abcdefABC";
    // A load makes the simulated ad ready and a show uses it up (else only the console's `ready`).
    bool fillOnLoad = false;

    // Client names ("BannerAdNetwork", ...) switched off by a wrong identifier in the file.
    std::set<std::string, std::less<>> adClientsOff;

    // The game's store page: rate and share. https://<storeHost>/store/apps/details?id=<gameId>
    std::string storePageUrl() const;
    // The publisher's page: more games. https://<storeHost>/store/apps/developer?id=<name, ' ' as
    // '+'>
    std::string moreGamesUrl() const;
    // The privacy policy: https://<privacyHost>/privacy-policy
    std::string privacyPolicyUrl() const;
    // Whether the named ad client may serve ads (false after a wrong identifier in the file).
    bool adClientOn(std::string_view client) const;

    bool operator==(const Settings&) const = default;

    // The user's own file, from $XDG_CONFIG_HOME or $HOME; nullopt when neither is set.
    static std::optional<std::filesystem::path> defaultUserFile();
    // At start-up: the defaults overridden by `userFile` (a missing explicit file is reported) or,
    // without one, by the default user file when it exists. Faults go to stderr as above.
    static Settings load(const std::optional<std::filesystem::path>& userFile);
    // The defaults overridden by `text`, a settings file's contents; `where` names it in messages.
    static Settings parse(std::string_view text, std::string_view where);
    // The settings in force (the defaults until use() is called). Main thread only.
    static const Settings& current();
    // Makes `settings` the ones in force (the app after load(); tests).
    static void use(Settings settings);
};

}  // namespace bv
