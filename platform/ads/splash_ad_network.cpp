/*
 * Records start-up, loading and showing through the AdClient base, with no identifier to check.
 */
#include "platform/ads/splash_ad_network.h"

#include "platform/ads/ad_client_names.h"

namespace bv {

SplashAdNetwork::SplashAdNetwork() : AdClient(adclient::kSplash) {}

SplashAdNetwork& SplashAdNetwork::instance() {
    static SplashAdNetwork client;
    return client;
}

void SplashAdNetwork::initialise() const {
    record("initialise");
}

void SplashAdNetwork::loadAd() const {
    recordLoad("load_ad");
}

void SplashAdNetwork::showAd() const {
    recordFullScreenShow("show_ad");
}

// Uses recordShow instead of recordFullScreenShow, as the splash has no load step before it.
void SplashAdNetwork::showSplash() const {
    recordShow("show_splash");
}

}  // namespace bv
