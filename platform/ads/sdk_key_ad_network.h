#pragma once
// The network configured by an SDK key. The key is a secret: it is never recorded, printed or
// logged; the record shows only its length.
#include <string_view>

#include "platform/ads/ad_client.h"

namespace bv {

class SdkKeyAdNetwork : public AdClient {
  public:
    // The one client of the application.
    static SdkKeyAdNetwork& instance();

    // At ad start-up, before initialise (86 characters of [A-Za-z0-9_-]; another form: client off).
    void setSdkKey(std::string_view sdkKey) const;
    // At ad start-up, after the key.
    void initialise() const;
    // Starts loading an interstitial.
    void preloadInterstitial() const;
    // Shows the preloaded interstitial, if any.
    void showInterstitial() const;

  private:
    SdkKeyAdNetwork();
};

}  // namespace bv
