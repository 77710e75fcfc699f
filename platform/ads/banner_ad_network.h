#pragma once
// The banner and interstitial network: one shared client for the whole application.
#include <string_view>

#include "platform/ads/ad_client.h"

namespace bv {

enum class BannerSize { Standard };
enum class BannerAnchor { TopLeft, BottomCentre };

class BannerAdNetwork : public AdClient {
  public:
    // The one client every caller talks to.
    static BannerAdNetwork& instance();

    // At ad start-up, with the banner and interstitial unit identifiers (a wrong form: client off).
    void initialise(std::string_view bannerUnit, std::string_view interstitialUnit) const;
    // Shows the banner, e.g. (Standard, BottomCentre, 0, "defaultBanner"); it stays up.
    void showBanner(BannerSize size, BannerAnchor anchor, int verticalMargin,
                    std::string_view instanceName) const;
    // Starts loading the next interstitial.
    void loadInterstitial() const;
    // Whether a loaded interstitial can be shown; the fallback chain asks before showing.
    bool interstitialReady() const;
    // Shows the loaded interstitial, if any.
    void showInterstitial() const;

  private:
    BannerAdNetwork();
};

}  // namespace bv
