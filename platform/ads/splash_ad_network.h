#pragma once
// The splash network: takes its identifiers from its own configuration, so it is never off. Its
// full-screen ad needs a load; its splash does not.
#include "platform/ads/ad_client.h"

namespace bv {

class SplashAdNetwork : public AdClient {
  public:
    // The one client of the application.
    static SplashAdNetwork& instance();

    // At ad start-up.
    void initialise() const;
    // Starts loading the full-screen ad.
    void loadAd() const;
    // Shows the full-screen ad, if loaded; the end of the fallback chain.
    void showAd() const;
    // Shows the splash.
    void showSplash() const;

  private:
    SplashAdNetwork();
};

}  // namespace bv
