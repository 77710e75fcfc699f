/*
 * Turns each ad request into a record entry through the AdClient base, which takes this network's
 * name from the constructor. Start-up calls initialise with both unit identifiers first. An
 * interstitial is then loaded, queried and shown, while the banner goes through recordShow.
 */
#include "platform/ads/banner_ad_network.h"

#include <fmt/format.h>

#include "platform/ads/ad_client_names.h"
#include "platform/identifier_forms.h"

namespace bv {
namespace {

std::string_view sizeName(BannerSize size) {
    switch (size) {
        case BannerSize::Standard:
            return "standard";
    }
    // Reached only by a value that is not an enumerator; with no default case, compilers can warn
    // when a new enumerator lacks a name.
    return "?";
}

std::string_view anchorName(BannerAnchor anchor) {
    switch (anchor) {
        case BannerAnchor::TopLeft:
            return "top-left";
        case BannerAnchor::BottomCentre:
            return "bottom-centre";
    }
    return "?";
}

}  // namespace

BannerAdNetwork::BannerAdNetwork() : AdClient(adclient::kBanner) {}

BannerAdNetwork& BannerAdNetwork::instance() {
    static BannerAdNetwork client;
    return client;
}

void BannerAdNetwork::initialise(std::string_view bannerUnit,
                                 std::string_view interstitialUnit) const {
    // Recorded before the form checks, so an ill-formed identifier still shows in the record.
    record("initialise", fmt::format("{},{}", bannerUnit, interstitialUnit));
    requireForm(isAdUnitId(bannerUnit), "the banner unit identifier");
    requireForm(isAdUnitId(interstitialUnit), "the interstitial unit identifier");
}

void BannerAdNetwork::showBanner(BannerSize size, BannerAnchor anchor, int verticalMargin,
                                 std::string_view instanceName) const {
    // For example (Standard, TopLeft, 5, "top") is recorded as "standard,top-left,5,top".
    recordShow("show_banner", fmt::format("{},{},{},{}", sizeName(size), anchorName(anchor),
                                          verticalMargin, instanceName));
}

void BannerAdNetwork::loadInterstitial() const {
    recordLoad("load_interstitial");
}

bool BannerAdNetwork::interstitialReady() const {
    return recordReadyQuery("interstitial_ready");
}

void BannerAdNetwork::showInterstitial() const {
    recordFullScreenShow("show_interstitial");
}

}  // namespace bv
