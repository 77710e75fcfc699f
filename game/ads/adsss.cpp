/*
 * Runs the loading scene's ad start-up in one pass: banner network, video network, then the splash
 * and SDK-key steps shared with AdsScript.
 */
#include "game/ads/adsss.h"

#include "game/ads/ad_startup.h"

#include "platform/ads/banner_ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/settings.h"

namespace bv {

// Nothing to bind: the component has no fields or named operations.
void adsss::bind(Binding<adsss>&) {}

void adsss::start() {
    const Settings& ids = Settings::current();
    const BannerAdNetwork& banner = BannerAdNetwork::instance();
    banner.initialise(ids.bannerUnit2, ids.interstitialUnit2);
    banner.loadInterstitial();
    banner.showBanner(BannerSize::Standard, BannerAnchor::TopLeft, 0, "defaultBanner");
    VideoAdNetwork::instance().initialise(ids.videoGameId2);
    startSplashAndSdkKeyNetworks(ids);
}

}  // namespace bv
