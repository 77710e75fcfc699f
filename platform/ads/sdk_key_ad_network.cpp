/*
 * Records key set-up, initialisation, preload and show through the AdClient base, in that calling
 * order.
 */
#include "platform/ads/sdk_key_ad_network.h"

#include <fmt/format.h>

#include "platform/ads/ad_client_names.h"
#include "platform/identifier_forms.h"

namespace bv {

SdkKeyAdNetwork::SdkKeyAdNetwork() : AdClient(adclient::kSdkKey) {}

SdkKeyAdNetwork& SdkKeyAdNetwork::instance() {
    static SdkKeyAdNetwork client;
    return client;
}

void SdkKeyAdNetwork::setSdkKey(std::string_view sdkKey) const {
    // Only the length may be formatted here: an 86-character key gives "sdk-key:**** (86
    // characters)".
    record("set_sdk_key", fmt::format("sdk-key:**** ({} characters)", sdkKey.size()));
    requireForm(isSdkKey(sdkKey), "the SDK key");
}

void SdkKeyAdNetwork::initialise() const {
    record("initialise");
}

void SdkKeyAdNetwork::preloadInterstitial() const {
    recordLoad("preload_interstitial");
}

void SdkKeyAdNetwork::showInterstitial() const {
    recordFullScreenShow("show_interstitial");
}

}  // namespace bv
