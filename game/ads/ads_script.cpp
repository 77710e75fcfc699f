/*
 * Starts five ad networks in one pass, with the last two handled by the steps shared with the
 * loading scene. The show operations use the same network singletons, so they rely on start()
 * having initialised them first.
 */
#include "game/ads/ads_script.h"

#include "game/ads/ad_startup.h"

#include "platform/ads/banner_ad_network.h"
#include "platform/ads/publisher_ad_network.h"
#include "platform/ads/sdk_key_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/settings.h"

namespace bv {

// These names are what scene controls call, so renaming one breaks its binding.
void AdsScript::bind(Binding<AdsScript>& b) {
    b.op("BannerInter", &AdsScript::BannerInter)
        .op("Video", &AdsScript::Video)
        .op("Publisher", &AdsScript::Publisher)
        .op("Splash", &AdsScript::Splash)
        .op("SdkKey", &AdsScript::SdkKey);
}

void AdsScript::start() {
    const Settings& ids = Settings::current();
    const BannerAdNetwork& banner = BannerAdNetwork::instance();
    banner.initialise(ids.bannerUnit1, ids.interstitialUnit1);
    banner.showBanner(BannerSize::Standard, BannerAnchor::BottomCentre, 0, "defaultBanner");
    banner.loadInterstitial();
    VideoAdNetwork::instance().initialise(ids.videoGameId1);
    const PublisherAdNetwork& publisher = PublisherAdNetwork::instance();
    publisher.start(ids.publisherId, 0);
    publisher.fetchInterstitial();
    startSplashAndSdkKeyNetworks(ids);
}

// The next interstitial is requested right after the show, ready for a later call.
void AdsScript::BannerInter() {
    BannerAdNetwork::instance().showInterstitial();
    BannerAdNetwork::instance().loadInterstitial();
}

void AdsScript::Video() { VideoAdNetwork::instance().show(); }

// Shows only; the one fetch is made in start().
void AdsScript::Publisher() { PublisherAdNetwork::instance().showInterstitial(); }

// Show first, then load, as in BannerInter().
void AdsScript::Splash() {
    SplashAdNetwork::instance().showAd();
    SplashAdNetwork::instance().loadAd();
}

void AdsScript::SdkKey() {
    SdkKeyAdNetwork::instance().showInterstitial();
    SdkKeyAdNetwork::instance().preloadInterstitial();
}

}  // namespace bv
