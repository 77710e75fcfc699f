/*
 * Picks one ad network by testing readiness in a fixed order, with the splash network as the
 * untested last resort.
 */
#include "game/ads/interstitial_chain.h"

#include "platform/ads/banner_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/ads/video_ad_network.h"

namespace bv {

void runInterstitialFallbackChain() {
    auto& banner = BannerAdNetwork::instance();
    auto& video = VideoAdNetwork::instance();
    // The branches exclude each other, so one call asks one network.
    if (banner.interstitialReady()) {
        banner.showInterstitial();
        banner.loadInterstitial();
    } else if (video.ready()) {
        video.show();
    } else {
        SplashAdNetwork::instance().showAd();
    }
}

}  // namespace bv
