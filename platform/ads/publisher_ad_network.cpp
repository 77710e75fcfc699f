/*
 * Records the start, fetch and show requests for one interstitial network through the AdClient
 * base; start comes first, then a fetch before each show.
 */
#include "platform/ads/publisher_ad_network.h"

#include <fmt/format.h>

#include "platform/ads/ad_client_names.h"
#include "platform/identifier_forms.h"

namespace bv {

PublisherAdNetwork::PublisherAdNetwork() : AdClient(adclient::kPublisher) {}

PublisherAdNetwork& PublisherAdNetwork::instance() {
    static PublisherAdNetwork client;
    return client;
}

void PublisherAdNetwork::start(std::string_view publisherId, int optionFlags) const {
    record("start", fmt::format("{},{}", publisherId, optionFlags));
    // Exactly 32 characters from 0-9 and a-f; uppercase hex digits do not pass.
    requireForm(isLowerHex(publisherId, 32), "the publisher identifier");
}

void PublisherAdNetwork::fetchInterstitial() const {
    recordLoad("fetch_interstitial");
}

void PublisherAdNetwork::showInterstitial() const {
    recordFullScreenShow("show_interstitial");
}

}  // namespace bv
