// The build settings: defaults of the right form, each identifier's form, faults in the file
// (syntax, unknown setting, wrong type) reported with file and place, the main menu's addresses,
// and hosts or ids that try to reshape an address.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/identifier_forms.h"
#include "platform/settings.h"

namespace bv {
namespace {
namespace fs = std::filesystem;

// A settings parse with what it printed on stderr.
struct Parsed {
    Settings settings;
    std::string err;
};

// `where` is only a label for messages. The default path isn't read, and the tests look for it in
// the printed text.
Parsed parseText(const std::string& text,
                 const std::string& where = "/home/p/.config/binrovia/settings.json") {
    testing::internal::CaptureStderr();
    Settings s = Settings::parse(text, where);
    // Parsing is finished before the capture ends, so `err` holds all that parse() printed and
    // nothing from later code.
    return {std::move(s), testing::internal::GetCapturedStderr()};
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A temporary folder, removed afterwards.
class TempDir {
  public:
    // mkdtemp fills in the X's in place, which is why the pattern is a local array.
    TempDir() {
        char pattern[] = "/tmp/settings_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Creates the folders in between, so a nested name such as "xdg/binrovia/settings.json" works
    // directly. The temporary stream closes within its statement, so the text is on disk when the
    // full path is returned.
    fs::path write(const fs::path& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

  private:
    fs::path path_;
};

// Sets (or unsets, for nullopt) an environment variable for one test.
class ScopedEnv {
  public:
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned. Only the pointer to the name is kept, so the name must outlive this object;
    // the tests pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again instead of being left empty, since the two
    // states can mean different things to the code that reads it.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsTest, DefaultsHaveTheRightFormsAndMatchTheExampleFile) {
    const Settings d;
    EXPECT_TRUE(isHostName(d.storeHost));
    EXPECT_TRUE(isHostName(d.privacyHost));
    EXPECT_TRUE(isPackageId(d.gameId));
    EXPECT_TRUE(isPublisherName(d.publisherName));
    for (const auto* unit :
         {&d.bannerUnit1, &d.interstitialUnit1, &d.bannerUnit2, &d.interstitialUnit2})
        EXPECT_TRUE(isAdUnitId(*unit)) << *unit;
    // "sim-ad-pub-" is 11 characters long, so substr(11, 16) picks the 16 digits between that
    // prefix and the slash. The units of the two sets must differ there.
    EXPECT_NE(d.bannerUnit1.substr(11, 16), d.bannerUnit2.substr(11, 16))
        << "two publisher accounts";
    // The second argument is the exact number of digits, and the two ids differ in it: 6 for the
    // first and 7 for the second.
    EXPECT_TRUE(isDecimalDigits(d.videoGameId1, 6));
    EXPECT_TRUE(isDecimalDigits(d.videoGameId2, 7));
    EXPECT_TRUE(isLowerHex(d.publisherId, 32));
    EXPECT_TRUE(isSdkKey(d.sdkKey));
    EXPECT_FALSE(d.fillOnLoad);
    EXPECT_TRUE(d.adClientsOff.empty());

    std::ifstream in(fs::path(BINROVIA_SOURCE_DIR) / "config" / "settings.example.json");
    ASSERT_TRUE(in);
    const std::string example{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Parsed p = parseText(example, "settings.example.json");
    EXPECT_EQ(p.err, "");
    // Comparing whole Settings objects makes this fail when a default is changed in the code and
    // not in the example file, or the other way round. Both have to be edited together.
    EXPECT_TRUE(p.settings == d) << "the example file and the built-in defaults differ";
}

TEST(SettingsTest, EachIdentifierAcceptsItsFormOnly) {
    struct Case {
        const char* key;
        std::string value;
        bool good;
        const char* client;  // switched off by a bad value; nullptr for links (default kept)
    };
    // The valid form has 16 digits, a slash and 10 digits after the prefix. The bad values below
    // are variations of this one.
    const std::string unit = "sim-ad-pub-1234567890123456/1234567890";
    // Six characters plus 80 give the required 86, and the first six cover lower case, upper case,
    // digits, underscore and hyphen.
    const std::string key86 = "aZ09_-" + std::string(80, 'q');
    // Several bad values change one property and keep the rest. The unit with 15 and 11 digits has
    // the right total length but the slash in the wrong place, and `key86.substr(1) + "."` is
    // still 86 characters long, so only its last character can be the reason for refusal.
    const std::vector<Case> cases = {
        {"banner_unit_1", unit, true, "BannerAdNetwork"},
        {"interstitial_unit_1", "xx-ad-pub-1234567890123456/1234567890", false, "BannerAdNetwork"},
        {"banner_unit_2", "sim-ad-pub-123456789012345/12345678901", false, "BannerAdNetwork"},
        {"interstitial_unit_2", "sim-ad-pub-12345678901234561234567890", false, "BannerAdNetwork"},
        {"banner_unit_1", unit + "0", false, "BannerAdNetwork"},
        {"banner_unit_1", "sim-ad-pub-1234567890123456/123456789a", false, "BannerAdNetwork"},
        {"video_game_id_1", "123456", true, "VideoAdNetwork"},
        {"video_game_id_1", "1234567", false, "VideoAdNetwork"},
        {"video_game_id_1", "12345a", false, "VideoAdNetwork"},
        {"video_game_id_2", "1234567", true, "VideoAdNetwork"},
        {"video_game_id_2", "123456", false, "VideoAdNetwork"},
        {"publisher_id", "0123456789abcdef0123456789abcdef", true, "PublisherAdNetwork"},
        {"publisher_id", "0123456789ABCDEF0123456789ABCDEF", false, "PublisherAdNetwork"},
        {"publisher_id", "0123456789abcdef0123456789abcde", false, "PublisherAdNetwork"},
        {"publisher_id", "0123456789abcdef0123456789abcdeg", false, "PublisherAdNetwork"},
        {"sdk_key", key86, true, "SdkKeyAdNetwork"},
        {"sdk_key", key86.substr(1), false, "SdkKeyAdNetwork"},
        {"sdk_key", key86 + "q", false, "SdkKeyAdNetwork"},
        {"sdk_key", key86.substr(1) + ".", false, "SdkKeyAdNetwork"},
        {"sdk_key", key86.substr(1) + "+", false, "SdkKeyAdNetwork"},
        {"store_host", "cdn-2.apps.example.org", true, nullptr},
        {"store_host", "apps.example.org:8080", false, nullptr},
        {"store_host", "-apps.example.org", false, nullptr},
        {"store_host", "apps..example.org", false, nullptr},
        {"store_host", "", false, nullptr},
        {"game_id", "com.binrovia.truck_2", true, nullptr},
        {"game_id", "com.binrovia-truck", false, nullptr},
        {"publisher_name", "Binrovia Games 2", true, nullptr},
        {"publisher_name", "Binrovia_Games", false, nullptr},
        {"publisher_name", "   ", false, nullptr},
        {"privacy_host", "legal.binrovia.example", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.value + "\"");
        const std::string group = c.client ? "ads" : "links";
        // The value is pasted into the JSON as it is, giving for example {"ads":
        // {"video_game_id_1": "123456"}}. A new case with a quote, a backslash or a control
        // character would break the syntax and test the wrong thing; such values belong in the
        // reshaping test, which escapes them.
        const Parsed p =
            parseText(R"({")" + group + R"(": {")" + c.key + R"(": ")" + c.value + R"("}})");
        const std::string setting = group + "." + c.key;
        // A good value must be silent and leave every ad client on, so a form check that is too
        // strict shows up here.
        if (c.good) {
            EXPECT_EQ(p.err, "");
            EXPECT_TRUE(p.settings.adClientsOff.empty());
            continue;
        }
        EXPECT_EQ(lineCount(p.err), 1) << p.err;
        EXPECT_TRUE(contains(p.err, "/home/p/.config/binrovia/settings.json")) << p.err;
        EXPECT_TRUE(contains(p.err, "\"" + setting + "\"")) << p.err;
        if (c.client) {
            // One bad id switches off the whole client that uses it, even though the client's
            // other ids still have their valid defaults.
            EXPECT_FALSE(p.settings.adClientOn(c.client));
            EXPECT_TRUE(contains(p.err, std::string(c.client) + " is off")) << p.err;
        } else {
            // A bad link setting has no client to switch off. The complete result must equal the
            // defaults, so the bad value can't have leaked into another setting either.
            EXPECT_TRUE(p.settings == Settings{}) << "a bad link setting keeps its default";
        }
    }
    // A good value is taken.
    EXPECT_EQ(parseText(R"({"ads": {"video_game_id_2": "7654321"}})").settings.videoGameId2,
              "7654321");
}

TEST(SettingsTest, SyntaxErrorNamesFileLineAndColumnAndKeepsAllDefaults) {
    struct Case {
        const char* name;
        std::string text;
        const char* place;
    };
    const std::vector<Case> cases = {
        {"missing colon",
         "{\n  // links first\n  \"links\": {\"store_host\": \"x.example\",\n    \"game_id\" 2}\n}",
         "settings.json:4:15: "},
        {"cut short", "{\n  \"ads\": {\"fill_on_load\": true,\n", "settings.json:3:1: "},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.write("settings.json", c.text);
        testing::internal::CaptureStderr();
        const Settings s = Settings::load(file);
        const std::string err = testing::internal::GetCapturedStderr();
        // The first text sets a valid store_host and the second sets fill_on_load before the
        // error, so this would fail if settings were applied while parsing.
        EXPECT_TRUE(s == Settings{}) << "values before the error are not used either";
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_TRUE(contains(err, file.string())) << err;
        EXPECT_TRUE(contains(err, c.place)) << err;
        EXPECT_TRUE(contains(err, "defaults")) << err;
    }
}

TEST(SettingsTest, UnknownSettingsAndWrongTypesAreReportedAndTheRestIsUsed) {
    const Parsed p = parseText(R"({
        "links": {"store_hots": "x.example", "store_host": 5, "game_id": "com.binrovia.other"},
        "adz": {},
        "ads": {"fill_on_load": "yes", "video_game_id_1": 123456, "banner_unit_1": null}
    })");
    // Two faults in "links", one for the unknown group "adz" and three in "ads" make six. Each has
    // its own message, and none stops the reading of the others.
    EXPECT_EQ(lineCount(p.err), 6) << p.err;
    for (const char* named :
         {"\"links.store_hots\"", "\"adz\"", "\"links.store_host\" must be a string",
          "\"ads.fill_on_load\" must be true or false", "\"ads.video_game_id_1\" must be a string",
          "\"ads.banner_unit_1\" must be a string"})
        EXPECT_TRUE(contains(p.err, named)) << named << "\n" << p.err;
    // This valid entry comes after two faulty ones in the same group and still takes effect.
    EXPECT_EQ(p.settings.gameId, "com.binrovia.other");
    EXPECT_EQ(p.settings.storeHost, Settings{}.storeHost);
    EXPECT_FALSE(p.settings.fillOnLoad);
    // An id of the wrong type switches its client off just as a malformed string does, even where
    // the number 123456 would have had the right digits.
    EXPECT_FALSE(p.settings.adClientOn("VideoAdNetwork"));
    EXPECT_FALSE(p.settings.adClientOn("BannerAdNetwork"));
    // A client with no faulty id stays on, so the faults of the others don't spread.
    EXPECT_TRUE(p.settings.adClientOn("SplashAdNetwork"));

    // Valid JSON that isn't an object has no settings to look through, so it gives one message for
    // the file and all defaults.
    const Parsed notAnObject = parseText("[1, 2]");
    EXPECT_EQ(lineCount(notAnObject.err), 1) << notAnObject.err;
    EXPECT_TRUE(notAnObject.settings == Settings{});
}

TEST(SettingsTest, AddressesFollowTheSettingsWithPlusForSpaces) {
    const Parsed p =
        parseText(R"({"links": {"store_host": "store.example.org", "game_id": "org.example.trucks",
                                             "publisher_name": "Example  Truck Games",
                                             "privacy_host": "legal.example.org"}})");
    ASSERT_EQ(p.err, "");
    EXPECT_EQ(p.settings.storePageUrl(),
              "https://store.example.org/store/apps/details?id=org.example.trucks");
    // The name has two spaces between its first words, and each becomes its own plus sign: runs of
    // spaces are not merged.
    EXPECT_EQ(p.settings.moreGamesUrl(),
              "https://store.example.org/store/apps/developer?id=Example++Truck+Games");
    EXPECT_EQ(p.settings.privacyPolicyUrl(), "https://legal.example.org/privacy-policy");
    EXPECT_EQ(Settings{}.moreGamesUrl(),
              "https://apps.binrovia.example/store/apps/developer?id=Binrovia+Games");
}

TEST(SettingsTest, HostsAndIdsThatWouldReshapeAnAddressAreRejected) {
    struct Case {
        const char* key;
        std::string value;
    };
    // Each value carries a character that would end or extend its part of an address, such as `/`,
    // `?`, `#`, `@`, `&`, `%` or a line break. For instance, "com.x&id=evil" would add a second id
    // to the store page's query.
    const std::vector<Case> cases = {
        {"store_host", "evil.example/phish?x="},
        {"store_host", "user@evil.example"},
        {"store_host", "evil.example#"},
        {"store_host", "a.example\r\nLocation: x"},
        {"privacy_host", "evil.example/"},
        {"privacy_host", "evil.example\\@a"},
        {"game_id", "com.x&id=evil"},
        {"game_id", "../../admin"},
        {"game_id", "com.x#frag"},
        {"publisher_name", "A+B&id=evil"},
        {"publisher_name", "A%20B"},
        {"publisher_name", "A\nB"},
    };
    const Settings defaults;
    // All three addresses are compared for each case, so a value that slipped into an address
    // other than its own would be noticed too.
    const std::vector<std::string> defaultUrls = {defaults.storePageUrl(), defaults.moreGamesUrl(),
                                                  defaults.privacyPolicyUrl()};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // dump() escapes the line breaks and the backslash, so the parser decodes them to the
        // exact characters and the form check is what refuses them, not a syntax error.
        const Parsed p = parseText(nlohmann::json{{"links", {{c.key, c.value}}}}.dump());
        EXPECT_EQ(lineCount(p.err), 1) << p.err;
        EXPECT_TRUE(contains(p.err, std::string("\"links.") + c.key + "\"")) << p.err;
        EXPECT_EQ((std::vector<std::string>{p.settings.storePageUrl(), p.settings.moreGamesUrl(),
                                            p.settings.privacyPolicyUrl()}),
                  defaultUrls);

        // Set in code, past the file's checks, the value still never reaches an address.
        Settings direct;
        // The key is a C string, so one side is wrapped in std::string to compare the text and not
        // the pointers. A new key in the table needs its own line here, or this half of the test
        // would only compare defaults.
        if (c.key == std::string("store_host")) direct.storeHost = c.value;
        if (c.key == std::string("privacy_host")) direct.privacyHost = c.value;
        if (c.key == std::string("game_id")) direct.gameId = c.value;
        if (c.key == std::string("publisher_name")) direct.publisherName = c.value;
        // The address functions check the form themselves and fall back to the default for a bad
        // value. This second check is needed because the fields are public and can be set without
        // parse().
        EXPECT_EQ((std::vector<std::string>{direct.storePageUrl(), direct.moreGamesUrl(),
                                            direct.privacyPolicyUrl()}),
                  defaultUrls);
    }
}

TEST(SettingsTest, UserFileComesFromXdgConfigHomeThenHome) {
    TempDir dir;
    dir.write("xdg/binrovia/settings.json", R"({"links": {"game_id": "from.xdg"}})");
    dir.write("home/.config/binrovia/settings.json", R"({"links": {"game_id": "from.home"}})");
    {
        // Both files exist here, so the result shows which comes first. XDG_CONFIG_HOME is the
        // configuration folder itself, while HOME needs ".config" added. Each block restores the
        // environment at its end.
        ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
        ScopedEnv home("HOME", (dir.path() / "home").string());
        EXPECT_EQ(Settings::load(std::nullopt).gameId, "from.xdg");
    }
    {
        // A relative XDG_CONFIG_HOME counts as not set, so the search goes on to HOME instead of
        // depending on the working directory.
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", (dir.path() / "home").string());
        EXPECT_EQ(Settings::load(std::nullopt).gameId, "from.home");
    }
    {
        // No user file is no fault; a missing explicit file is.
        ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
        // The folder "nobody" is never created, so neither place has a file and a real user's
        // settings can't affect the result.
        ScopedEnv home("HOME", (dir.path() / "nobody").string());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Settings::load(std::nullopt) == Settings{});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        testing::internal::CaptureStderr();
        // A path given by the caller is expected to exist, so its absence prints one message with
        // the path. The result is still a usable set of defaults.
        EXPECT_TRUE(Settings::load(dir.path() / "missing.json") == Settings{});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(err), 1) << err;
        EXPECT_TRUE(contains(err, (dir.path() / "missing.json").string())) << err;
    }
}

}  // namespace
}  // namespace bv
