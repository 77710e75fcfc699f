/*
 * Records the game identifier, checks its form and reports the network as loaded, all during
 * initialise.
 */
#include "platform/ads/video_ad_network.h"

#include "platform/ads/ad_client_names.h"
#include "platform/ads/ad_service.h"
#include "platform/identifier_forms.h"

namespace bv {

VideoAdNetwork::VideoAdNetwork() : AdClient(adclient::kVideo) {}

VideoAdNetwork& VideoAdNetwork::instance() {
    static VideoAdNetwork client;
    return client;
}

void VideoAdNetwork::initialise(std::string_view gameId) const {
    record("initialise", gameId);
    // isDecimalDigits tests one exact length, so two accepted lengths take two calls.
    requireForm(isDecimalDigits(gameId, 6) || isDecimalDigits(gameId, 7), "the game identifier");
    // No load method exists here, so initialise itself reports the load.
    AdService::instance().loaded(name());
}

bool VideoAdNetwork::ready() const {
    return recordReadyQuery("ready");
}

void VideoAdNetwork::show() const {
    recordFullScreenShow("show");
}

}  // namespace bv
