// The two ad start-ups, call by call: AdsScript with the first identifiers and the bottom banner,
// adsss with the second identifiers, the interstitial loaded before the top-left banner and no
// publisher network at all; and AdsScript's show operations with their reloads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_script.h"
#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

using ::testing::ElementsAreArray;

// "Client op" per recorded call, arguments left out.
std::vector<std::string> calls() {
    std::vector<std::string> out;
    // One space between client and op is the form that every expected list below is written in, in
    // the order the calls were made.
    for (const AdCall& c : AdService::instance().calls()) out.push_back(c.client + " " + c.op);
    return out;
}

// Gives the arguments of the first recorded call that matches both client and op; a repeat of the
// same call later is not looked at. When nothing matches, the text "(not called)" comes back, so a
// comparison with expected arguments fails with a readable reason instead of an empty string.
std::string argsOf(std::string_view client, std::string_view op) {
    for (const AdCall& c : AdService::instance().calls())
        if (c.client == client && c.op == op) return c.args;
    return "(not called)";
}

using AdStartUp = MenuTest;

TEST_F(AdStartUp, AdsScriptStartsTheFiveNetworksInOrderWithTheFirstIdentifiers) {
    loadText(R"({"objects": [{"name": "startup", "components": [{"class": "AdsScript"}]}]})");
    engine.frame(0.01f);
    // The whole record is compared in order after one frame, so a missing, extra or swapped call
    // fails, not just a wrong one.
    EXPECT_THAT(calls(), ElementsAreArray({
                             "BannerAdNetwork initialise",
                             "BannerAdNetwork show_banner",
                             "BannerAdNetwork load_interstitial",
                             "VideoAdNetwork initialise",
                             "PublisherAdNetwork start",
                             "PublisherAdNetwork fetch_interstitial",
                             "SplashAdNetwork initialise",
                             "SplashAdNetwork load_ad",
                             "SdkKeyAdNetwork set_sdk_key",
                             "SdkKeyAdNetwork initialise",
                             "SdkKeyAdNetwork preload_interstitial",
                         }));
    // The identifiers are taken from the current settings rather than written out, so these checks
    // pin which setting goes to which network and in what order the arguments are joined: banner
    // unit, comma, interstitial unit.
    const Settings& s = Settings::current();
    EXPECT_EQ(argsOf("BannerAdNetwork", "initialise"), s.bannerUnit1 + "," + s.interstitialUnit1);
    EXPECT_EQ(argsOf("BannerAdNetwork", "show_banner"), "standard,bottom-centre,0,defaultBanner");
    EXPECT_EQ(argsOf("VideoAdNetwork", "initialise"), s.videoGameId1);
    EXPECT_EQ(argsOf("PublisherAdNetwork", "start"), s.publisherId + ",0");
}

TEST_F(AdStartUp, AdsssUsesTheSecondIdentifiersAndNoPublisherNetwork) {
    loadText(R"({"objects": [{"name": "Loading", "components": [{"class": "adsss"}]}]})");
    engine.frame(0.01f);
    // The interstitial load comes second and the banner third here, the reverse of AdsScript's
    // order, so the two lists cannot be shared.
    EXPECT_THAT(calls(), ElementsAreArray({
                             "BannerAdNetwork initialise",
                             "BannerAdNetwork load_interstitial",
                             "BannerAdNetwork show_banner",
                             "VideoAdNetwork initialise",
                             "SplashAdNetwork initialise",
                             "SplashAdNetwork load_ad",
                             "SdkKeyAdNetwork set_sdk_key",
                             "SdkKeyAdNetwork initialise",
                             "SdkKeyAdNetwork preload_interstitial",
                         }));
    const Settings& s = Settings::current();
    EXPECT_EQ(argsOf("BannerAdNetwork", "initialise"), s.bannerUnit2 + "," + s.interstitialUnit2);
    EXPECT_EQ(argsOf("BannerAdNetwork", "show_banner"), "standard,top-left,0,defaultBanner");
    EXPECT_EQ(argsOf("VideoAdNetwork", "initialise"), s.videoGameId2);
    // Looks only at how the client's name begins, so a publisher call fails here whatever its
    // operation is.
    for (const std::string& c : calls()) EXPECT_THAT(c, ::testing::Not(::testing::StartsWith("Publisher")));
}

TEST_F(AdStartUp, ShowOperationsShowAndLoadTheNextAd) {
    loadText(R"({"objects": [{"name": "startup", "components": [{"class": "AdsScript"}]}]})");
    auto* ads = object("/startup").getComponent<AdsScript>();
    // Each row pairs one show operation, held as a member function pointer, with the complete list
    // of calls it may make.
    struct Case {
        void (AdsScript::*op)();
        std::vector<std::string> calls;
    };
    // The banner, splash and SDK key rows expect a load straight after the show; the video and
    // publisher rows expect the show alone, so a reload added there would fail.
    const Case cases[] = {
        {&AdsScript::BannerInter, {"BannerAdNetwork show_interstitial", "BannerAdNetwork load_interstitial"}},
        {&AdsScript::Video, {"VideoAdNetwork show"}},
        {&AdsScript::Publisher, {"PublisherAdNetwork show_interstitial"}},
        {&AdsScript::Splash, {"SplashAdNetwork show_ad", "SplashAdNetwork load_ad"}},
        {&AdsScript::SdkKey, {"SdkKeyAdNetwork show_interstitial", "SdkKeyAdNetwork preload_interstitial"}},
    };
    for (const Case& c : cases) {
        // Without this the record would still hold the calls of the rows before, and the exact
        // comparison below would fail from the second row on.
        AdService::instance().clear();
        (ads->*c.op)();
        EXPECT_THAT(calls(), ElementsAreArray(c.calls));
    }
}

}  // namespace
}  // namespace bv::test
