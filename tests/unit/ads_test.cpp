// The ad clients over the simulated ad service: the interstitial fallback chain, a client switched
// off by a wrong identifier, readiness that follows loads, and an SDK key that never shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/interstitial_chain.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/banner_ad_network.h"
#include "platform/ads/publisher_ad_network.h"
#include "platform/ads/sdk_key_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/settings.h"

namespace bv {
namespace {

// Each test calls the ad clients, or the interstitial chain that calls them, and then reads two
// records: the service's log of every call, and the list of ads shown that the fixture fills
// through the show observer. These strings are the network field of the expected AdCall values and
// the key for setReady and count, so they must match what the clients record. The clients, the
// service and the settings are shared by the whole process, so each test starts and ends by
// resetting the settings and the service.
constexpr const char* kBanner = "BannerAdNetwork";
constexpr const char* kVideo = "VideoAdNetwork";
constexpr const char* kPublisher = "PublisherAdNetwork";
constexpr const char* kSplash = "SplashAdNetwork";
constexpr const char* kSdkKey = "SdkKeyAdNetwork";

// A fresh service and default settings per test; the ads actually shown are collected.
class AdsTest : public ::testing::Test {
  protected:
    // The observer is installed once here, yet some tests call clear() halfway and still expect
    // shows to arrive, so clear() has to leave the observer in place.
    void SetUp() override {
        Settings::use(Settings{});
        service().clear();
        service().setShowObserver([this](const AdCall& call) { shown.push_back(call); });
    }
    // The observer captures this fixture, while the service outlives it, so it must be replaced
    // before the fixture is destroyed.
    void TearDown() override {
        service().setShowObserver({});
        service().clear();
        Settings::use(Settings{});
    }
    static AdService& service() { return AdService::instance(); }
    // Replaces the settings as a whole: everything except fillOnLoad goes back to its default.
    static void useSettings(bool fillOnLoad) {
        Settings s;
        s.fillOnLoad = fillOnLoad;
        Settings::use(s);
    }

    std::vector<AdCall> shown;
};

// Compares the full log for each case, so an extra question, a missing one or a changed order
// fails, not just a wrong choice of ad.
TEST_F(AdsTest, FallbackChainTakesTheFirstReadyNetworkAndAlwaysAsksForOneAd) {
    struct Case {
        const char* name;
        bool bannerReady;
        bool videoReady;
        std::vector<AdCall> calls;
        std::vector<AdCall> shown;
    };
    // Readiness questions are logged like other calls. In the first case the video network is
    // ready too but is never asked, and the banner network is told to load again after its show.
    // In the last case show_ad is requested without a readiness question, and since no splash ad
    // is served, the shown list stays empty.
    const std::vector<Case> cases = {
        {"banner ready wins over video",
         true,
         true,
         {{kBanner, "interstitial_ready", ""},
          {kBanner, "show_interstitial", ""},
          {kBanner, "load_interstitial", ""}},
         {{kBanner, "show_interstitial", ""}}},
        {"video when no interstitial",
         false,
         true,
         {{kBanner, "interstitial_ready", ""}, {kVideo, "ready", ""}, {kVideo, "show", ""}},
         {{kVideo, "show", ""}}},
        {"splash when nothing is ready",
         false,
         false,
         {{kBanner, "interstitial_ready", ""}, {kVideo, "ready", ""}, {kSplash, "show_ad", ""}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied and both flags set again for each case, so nothing carries over
        // from the case before.
        service().clear();
        shown.clear();
        service().setReady(kBanner, c.bannerReady);
        service().setReady(kVideo, c.videoReady);
        runInterstitialFallbackChain();
        EXPECT_EQ(service().calls(), c.calls);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(AdsTest, CallsAreRecordedInOrderWithReadableArguments) {
    BannerAdNetwork::instance().initialise("sim-ad-pub-1000000000000001/1000000001",
                                           "sim-ad-pub-1000000000000001/1000000002");
    // Enum arguments are logged as words and joined by commas: Standard, BottomCentre, 0 and the
    // placement become "standard,bottom-centre,0,defaultBanner".
    BannerAdNetwork::instance().showBanner(BannerSize::Standard, BannerAnchor::BottomCentre, 0,
                                           "defaultBanner");
    BannerAdNetwork::instance().showBanner(BannerSize::Standard, BannerAnchor::TopLeft, 0,
                                           "defaultBanner");
    PublisherAdNetwork::instance().start("0123456789abcdef0123456789abcdef", 0);
    SplashAdNetwork::instance().showSplash();
    SplashAdNetwork::instance().showSplash();

    const std::vector<AdCall> expected = {
        {kBanner, "initialise",
         "sim-ad-pub-1000000000000001/1000000001,sim-ad-pub-1000000000000001/1000000002"},
        {kBanner, "show_banner", "standard,bottom-centre,0,defaultBanner"},
        {kBanner, "show_banner", "standard,top-left,0,defaultBanner"},
        {kPublisher, "start", "0123456789abcdef0123456789abcdef,0"},
        {kSplash, "show_splash", ""},
        {kSplash, "show_splash", ""},
    };
    EXPECT_EQ(service().calls(), expected);
    // count() matches network and method together: the two splashes count for the splash network,
    // and the same method name under the banner network gives 0.
    EXPECT_EQ(service().count(kSplash, "show_splash"), 2);
    EXPECT_EQ(service().count(kBanner, "show_splash"), 0);
    // Banners and splashes need no load: both are shown at once.
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(AdsTest, ClientWithAWrongIdentifierInTheSettingsRecordsCallsButNeverServes) {
    // Capturing has to start before the settings are parsed and put to use, because the messages
    // are printed during those steps.
    testing::internal::CaptureStderr();
    // Only one interstitial unit is wrong, but the whole client goes off, banners included. The
    // second argument is the file name that the message must quote.
    Settings::use(Settings::parse(R"({"ads": {"interstitial_unit_2": "sim-ad-pub-123/456"}})",
                                  "/cfg/settings.json"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/cfg/settings.json"), std::string::npos) << err;
    EXPECT_NE(err.find("ads.interstitial_unit_2"), std::string::npos) << err;
    EXPECT_NE(err.find("BannerAdNetwork is off"), std::string::npos) << err;

    auto& banner = BannerAdNetwork::instance();
    service().setReady(kBanner, true);  // the console cannot switch it back on
    banner.loadInterstitial();
    banner.showBanner(BannerSize::Standard, BannerAnchor::TopLeft, 0, "defaultBanner");
    banner.showInterstitial();
    EXPECT_FALSE(banner.interstitialReady());
    // A client that is off still logs each request once; only the serving is suppressed, which the
    // empty shown list confirms.
    EXPECT_EQ(service().count(kBanner, "show_interstitial"), 1);
    EXPECT_EQ(service().count(kBanner, "show_banner"), 1);
    EXPECT_TRUE(shown.empty());

    // The chain moves on to the next network.
    service().clear();
    service().setReady(kVideo, true);
    runInterstitialFallbackChain();
    // Only the last entry is compared, so this does not fix what the switched-off banner client
    // logs before it.
    EXPECT_EQ(service().calls().back(), (AdCall{kVideo, "show", ""}));
}

TEST_F(AdsTest, WrongIdentifierArgumentSwitchesTheClientOffWithOneMessage) {
    testing::internal::CaptureStderr();
    VideoAdNetwork::instance().initialise("12345");
    // The repeated call is logged again but prints nothing new: three wrong calls give two lines,
    // one per client.
    VideoAdNetwork::instance().initialise("12345");
    // Hexadecimal digits in upper case; the other tests' identifier has the same digits in lower
    // case.
    PublisherAdNetwork::instance().start("0123456789ABCDEF0123456789ABCDEF", 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("VideoAdNetwork: the game identifier has the wrong form"), std::string::npos)
        << err;
    EXPECT_NE(err.find("PublisherAdNetwork: the publisher identifier has the wrong form"),
              std::string::npos)
        << err;

    service().setReady(kVideo, true);
    EXPECT_FALSE(VideoAdNetwork::instance().ready());
    EXPECT_EQ(service().count(kVideo, "initialise"), 2);
    // Other clients are untouched.
    service().setReady(kBanner, true);
    EXPECT_TRUE(BannerAdNetwork::instance().interstitialReady());

    // Forgetting the calls (the console's `ads clear`) keeps the client off and the other ready.
    service().clearCalls();
    EXPECT_EQ(service().count(kVideo, "initialise"), 0);
    EXPECT_FALSE(VideoAdNetwork::instance().ready());
    EXPECT_TRUE(BannerAdNetwork::instance().interstitialReady());
}

TEST_F(AdsTest, LoadsFillOnlyWithFillOnLoadAndShowsUseTheAdUp) {
    auto& banner = BannerAdNetwork::instance();
    auto& sdk = SdkKeyAdNetwork::instance();

    useSettings(false);
    banner.loadInterstitial();
    VideoAdNetwork::instance().initialise("100001");
    EXPECT_FALSE(banner.interstitialReady());
    EXPECT_FALSE(VideoAdNetwork::instance().ready());
    // Without the setting, readiness is the console's alone and a show keeps it.
    service().setReady(kBanner, true);
    banner.showInterstitial();
    EXPECT_TRUE(banner.interstitialReady());

    // Starts a second half with fillOnLoad on; emptying the shown list keeps the first half's show
    // out of the final comparison.
    service().clear();
    shown.clear();
    useSettings(true);
    banner.loadInterstitial();
    VideoAdNetwork::instance().initialise("100001");  // the video network loads by itself
    sdk.preloadInterstitial();
    EXPECT_TRUE(banner.interstitialReady());
    EXPECT_TRUE(VideoAdNetwork::instance().ready());
    banner.showInterstitial();
    banner.showInterstitial();  // nothing left to show
    sdk.showInterstitial();
    PublisherAdNetwork::instance().showInterstitial();  // never fetched
    EXPECT_FALSE(banner.interstitialReady());
    // Four shows were requested and two served: the second banner show found its ad used up, and
    // the publisher network had nothing fetched.
    EXPECT_EQ(shown, (std::vector<AdCall>{{kBanner, "show_interstitial", ""},
                                          {kSdkKey, "show_interstitial", ""}}));

    // The console overrides a load at any time.
    banner.loadInterstitial();
    service().setReady(kBanner, false);
    EXPECT_FALSE(banner.interstitialReady());
}

TEST_F(AdsTest, SdkKeyNeverAppearsInCallsOrOutput) {
    // Both keys are 86 characters long, so the "!" and not the length makes the second one wrong.
    const std::string key(86, 'K');
    const std::string wrongKey =
        std::string(85, 'W') + "!";  // a secret too, though of the wrong form
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SdkKeyAdNetwork::instance().setSdkKey(key);
    SdkKeyAdNetwork::instance().initialise();
    // The wrong key goes in by both routes, through the settings and then as an argument, since
    // either could print it.
    Settings::use(
        Settings::parse(R"({"ads": {"sdk_key": ")" + wrongKey + R"("}})", "settings.json"));
    SdkKeyAdNetwork::instance().setSdkKey(wrongKey);
    const std::string out =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    // Proves that a message about the key was printed, so the searches below do not pass merely
    // because the output was empty.
    EXPECT_NE(out.find("ads.sdk_key"), std::string::npos) << out;
    for (const std::string& secret : {key, wrongKey}) {
        // Searching for the first 20 characters also catches a key that was cut short before
        // printing.
        EXPECT_EQ(out.find(secret.substr(0, 20)), std::string::npos) << out;
        for (const auto& call : service().calls())
            EXPECT_EQ(call.args.find(secret.substr(0, 20)), std::string::npos);
    }
    // The log keeps a fixed mask and the key's length in place of the key.
    EXPECT_EQ(service().calls().front(),
              (AdCall{kSdkKey, "set_sdk_key", "sdk-key:**** (86 characters)"}));
    EXPECT_FALSE(SdkKeyAdNetwork::instance().on());
}

}  // namespace
}  // namespace bv
