#include "adsss.h"

#include "ads/banner_ad_network.h"
#include "ads/sdk_key_ad_network.h"
#include "ads/splash_ad_network.h"
#include "ads/video_ad_network.h"
#include "settings.h"

namespace bv {

void adsss::bind(Binding<adsss>&) {}

void adsss::start() {
    const Settings& ids = Settings::current();
    const BannerAdNetwork& banner = BannerAdNetwork::instance();
    banner.initialise(ids.bannerUnit2, ids.interstitialUnit2);
    banner.loadInterstitial();
    banner.showBanner(BannerSize::Standard, BannerAnchor::TopLeft, 0, "defaultBanner");
    VideoAdNetwork::instance().initialise(ids.videoGameId2);
    const SplashAdNetwork& splash = SplashAdNetwork::instance();
    splash.initialise();
    splash.loadAd();
    // The one SDK key of the build, as the first start-up passes it.
    const SdkKeyAdNetwork& sdk = SdkKeyAdNetwork::instance();
    sdk.setSdkKey(ids.sdkKey);
    sdk.initialise();
    sdk.preloadInterstitial();
}

}  // namespace bv
