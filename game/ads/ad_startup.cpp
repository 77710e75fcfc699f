#include "game/ads/ad_startup.h"

#include "platform/ads/sdk_key_ad_network.h"
#include "platform/ads/splash_ad_network.h"
#include "platform/settings.h"

namespace bv {

void startSplashAndSdkKeyNetworks(const Settings& ids) {
    const SplashAdNetwork& splash = SplashAdNetwork::instance();
    splash.initialise();
    splash.loadAd();
    // The one SDK key of the build, whichever start-up passes it.
    const SdkKeyAdNetwork& sdk = SdkKeyAdNetwork::instance();
    sdk.setSdkKey(ids.sdkKey);
    sdk.initialise();
    sdk.preloadInterstitial();
}

}  // namespace bv
