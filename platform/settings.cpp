/*
 * Turns a JSON settings file into a Settings value, builds the menu's web addresses from it and
 * holds the one in force. load() picks and reads the file, parse() checks its syntax and top
 * level, and FileReader walks the two known groups and matches each member against the tables of
 * text and flag settings. Faults inside the document are reported and passed over one at a time,
 * so the other settings still apply. Parsing never touches the settings in force; only use()
 * replaces them.
 */
#include "platform/settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/input_file.h"
#include "engine/io/json_reader.h"
#include "platform/ads/ad_client_names.h"
#include "platform/identifier_forms.h"

namespace bv {
namespace {
namespace fs = std::filesystem;
// Ordered, so faults are reported in the order the file has them.
using json = nlohmann::ordered_json;

// One text setting of the file: where it lives, its form, and the ad client it feeds (none for
// the links).
struct TextSetting {
    std::string_view group;
    std::string_view key;
    // Where an accepted value is written, as a pointer to member, so one readText() serves every
    // row.
    std::string Settings::*member;
    bool (*valid)(std::string_view);
    // Completes the "expected ..." part of the message, so it has to describe what `valid`
    // accepts.
    std::string_view expected;
    std::string_view client;
    // Keeps a refused value out of the message; only the expected form is then printed.
    bool secret = false;
};

// A new text setting needs a row here, with the array's size raised to match. Rows that share a
// client fail together: one wrong banner or interstitial unit switches that client off for all
// four.
const std::array<TextSetting, 12> kTextSettings{{
    {"links", "store_host", &Settings::storeHost, isHostName,
     "a host name of letters, digits, dots and hyphens", ""},
    {"links", "game_id", &Settings::gameId, isPackageId,
     "a package identifier of letters, digits, dots and underscores", ""},
    {"links", "publisher_name", &Settings::publisherName, isPublisherName,
     "a name of letters, digits and spaces", ""},
    {"links", "privacy_host", &Settings::privacyHost, isHostName,
     "a host name of letters, digits, dots and hyphens", ""},
    {"ads", "banner_unit_1", &Settings::bannerUnit1, isAdUnitId,
     "\"sim-ad-pub-\", 16 digits, \"/\", 10 digits", adclient::kBanner},
    {"ads", "interstitial_unit_1", &Settings::interstitialUnit1, isAdUnitId,
     "\"sim-ad-pub-\", 16 digits, \"/\", 10 digits", adclient::kBanner},
    {"ads", "banner_unit_2", &Settings::bannerUnit2, isAdUnitId,
     "\"sim-ad-pub-\", 16 digits, \"/\", 10 digits", adclient::kBanner},
    {"ads", "interstitial_unit_2", &Settings::interstitialUnit2, isAdUnitId,
     "\"sim-ad-pub-\", 16 digits, \"/\", 10 digits", adclient::kBanner},
    {"ads", "video_game_id_1", &Settings::videoGameId1,
     [](std::string_view t) { return isDecimalDigits(t, 6); }, "6 decimal digits",
     adclient::kVideo},
    {"ads", "video_game_id_2", &Settings::videoGameId2,
     [](std::string_view t) { return isDecimalDigits(t, 7); }, "7 decimal digits",
     adclient::kVideo},
    {"ads", "publisher_id", &Settings::publisherId,
     [](std::string_view t) { return isLowerHex(t, 32); }, "32 lowercase hexadecimal digits",
     adclient::kPublisher},
    {"ads", "sdk_key", &Settings::sdkKey, isSdkKey,
     "86 characters of letters, digits, \"_\" and \"-\"", adclient::kSdkKey, true},
}};

struct FlagSetting {
    std::string_view group;
    std::string_view key;
    bool Settings::*member;
};

const std::array<FlagSetting, 1> kFlagSettings{{{"ads", "fill_on_load", &Settings::fillOnLoad}}};

std::string typeName(const json& value) {
    return value.type_name();
}

// A value as it appears in a message: JSON-quoted (control characters escaped), cut when long.
std::string shown(const json& value) {
    // The `replace` handler puts a substitute character in place of invalid UTF-8, where the
    // default would throw. A dump of 70 characters is cut to 57 plus "...", 60 in all, and a long
    // string loses its closing quote.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Text from the file (a setting's name, a refused number) as a message shows it: control
// characters as '?', cut when long.
std::string plainText(std::string_view text) {
    std::string shown(text.substr(0, 60));
    if (text.size() > 60) shown += "...";
    std::replace_if(
        shown.begin(), shown.end(),
        [](char c) {
            // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 would be
            // negative, fall below 0x20 and turn into '?'.
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        },
        '?');
    return shown;
}

// Applies a parsed document to a Settings that the caller owns and that must outlive the reader.
// Members never named in the file keep the values they had.
class FileReader {
  public:
    FileReader(Settings& settings, std::string_view where) : settings_(settings), where_(where) {}

    void readGroups(const json& doc) {
        for (const auto& [group, members] : doc.items()) {
            if (group != "links" && group != "ads") {
                report(fmt::format("unknown setting \"{}\"; ignored", plainText(group)));
            } else if (!members.is_object()) {
                // Unlike a wrong value within "ads", a group of the wrong type switches no client
                // off.
                report(fmt::format(
                    "setting \"{}\" must be an object of settings (got {}); its defaults kept",
                    group, typeName(members)));
            } else {
                for (const auto& [key, value] : members.items()) readSetting(group, key, value);
            }
        }
    }

    void report(std::string_view what) const {
        Log::error(fmt::format("settings file {}: {}", where_, what));
    }

  private:
    void readSetting(std::string_view group, std::string_view key, const json& value) {
        // The tables are searched by group and key together, so a known key under the wrong group
        // counts as unknown.
        for (const auto& s : kTextSettings)
            if (s.group == group && s.key == key) return readText(s, value);
        for (const auto& s : kFlagSettings)
            if (s.group == group && s.key == key) return readFlag(s, value);
        report(fmt::format("unknown setting \"{}.{}\"; ignored", plainText(group), plainText(key)));
    }

    void readText(const TextSetting& s, const json& value) {
        std::string fault;
        // The type is tested first because get_ref() throws on a value that is not a string. This
        // message gives only the type's name, so it cannot show a secret either.
        if (!value.is_string()) {
            fault = fmt::format("must be a string (got {})", typeName(value));
        } else if (!s.valid(value.get_ref<const std::string&>())) {
            // For "12" as video_game_id_1 this reads: has the wrong form "12" (expected 6 decimal
            // digits).
            fault = fmt::format("has the wrong form {}(expected {})",
                                s.secret ? "" : shown(value) + " ", s.expected);
        } else {
            settings_.*s.member = value.get<std::string>();
            return;
        }
        if (s.client.empty()) {
            report(fmt::format("setting \"{}.{}\" {}; the built-in default is used", s.group, s.key,
                               fault));
        } else {
            report(fmt::format("setting \"{}.{}\" {}; {} is off", s.group, s.key, fault, s.client));
            // The member keeps its default, but the client stays off even if its other identifiers
            // are right. The set holds a name once however many of them are wrong.
            settings_.adClientsOff.emplace(s.client);
        }
    }

    void readFlag(const FlagSetting& s, const json& value) {
        // Only a JSON boolean will do; 1 or "true" is refused and the default stays.
        if (value.is_boolean()) {
            settings_.*s.member = value.get<bool>();
            return;
        }
        report(fmt::format(
            "setting \"{}.{}\" must be true or false (got {}); the built-in default is used",
            s.group, s.key, shown(value)));
    }

    Settings& settings_;
    std::string where_;
};

// A host or id that escaped the file's checks (set in code) never reaches an address.
const std::string& checked(const std::string& value, bool (*valid)(std::string_view),
                           const std::string Settings::*member) {
    // Built once and never changed, so the returned reference to a default stays good. The other
    // result refers to `value` itself, which has to outlive its use.
    static const Settings defaults;
    return valid(value) ? value : defaults.*member;
}

// Built on first use, so current() has the defaults to give even before use() is called.
Settings& inForce() {
    static Settings settings;
    return settings;
}

}  // namespace

std::string Settings::storePageUrl() const {
    return fmt::format("https://{}/store/apps/details?id={}",
                       checked(storeHost, isHostName, &Settings::storeHost),
                       checked(gameId, isPackageId, &Settings::gameId));
}

std::string Settings::moreGamesUrl() const {
    // A copy, so the setting itself keeps its spaces. The check comes before the replacement
    // because '+' is not part of a valid name: "Two Words" passes and then becomes "Two+Words".
    std::string name = checked(publisherName, isPublisherName, &Settings::publisherName);
    std::replace(name.begin(), name.end(), ' ', '+');
    return fmt::format("https://{}/store/apps/developer?id={}",
                       checked(storeHost, isHostName, &Settings::storeHost), name);
}

std::string Settings::privacyPolicyUrl() const {
    return fmt::format("https://{}/privacy-policy",
                       checked(privacyHost, isHostName, &Settings::privacyHost));
}

bool Settings::adClientOn(std::string_view client) const {
    // Only names that a fault put in the set are off, so a name no setting mentions counts as on.
    return !adClientsOff.contains(client);
}

std::optional<fs::path> Settings::defaultUserFile() {
    // XDG wants an absolute path; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "binrovia" / "settings.json";
    // An empty HOME counts as unset; otherwise the path would be relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "binrovia" / "settings.json";
    return std::nullopt;
}

Settings Settings::load(const std::optional<fs::path>& userFile) {
    const auto file = userFile ? userFile : defaultUserFile();
    if (!file) return {};
    std::error_code ec;
    // Only the default file may be missing without a word. An error while looking, put in `ec`
    // instead of thrown, also counts as missing; a file named by the caller goes on to
    // readInputFile() and has its failure logged.
    if (!userFile && !fs::exists(*file, ec)) return {};
    const std::string where = file->string();
    std::string text, why;
    if (!readInputFile(*file, kMaxSettingsFileBytes, text, why)) {
        Log::error(fmt::format("settings file {}: {}; the built-in defaults are used", where, why));
        return {};
    }
    return parse(text, where);
}

Settings Settings::parse(std::string_view text, std::string_view where) {
    Settings settings;
    FileReader reader(settings, where);
    json doc;
    std::string error;
    if (!readJson(text, where, doc, error)) {
        // `error` follows "settings file" directly, as readJson() was given `where` to name the
        // file; report() would add the name itself.
        Log::error(fmt::format(
            "settings file {}; the whole file is ignored and the built-in defaults are used",
            error));
        return Settings{};
    }
    if (!doc.is_object()) {
        reader.report(
            fmt::format("must hold one JSON object of settings (got {}); the whole file is ignored "
                        "and the built-in defaults are used",
                        typeName(doc)));
        return settings;
    }
    reader.readGroups(doc);
    return settings;
}

const Settings& Settings::current() {
    return inForce();
}

void Settings::use(Settings settings) {
    // Assigns into the same object, so references from current() stay valid and see the new
    // values. Views into its old strings do not survive.
    inForce() = std::move(settings);
}

}  // namespace bv
