#pragma once
// The publisher network: started with the publisher's identifier, fetches and shows interstitials.
#include <string_view>

#include "platform/ads/ad_client.h"

namespace bv {

class PublisherAdNetwork : public AdClient {
  public:
    // The one client of the application.
    static PublisherAdNetwork& instance();

    // At ad start-up, with the publisher identifier (32 lowercase hex digits; another form: client
    // off) and option flags (the game passes 0: no options).
    void start(std::string_view publisherId, int optionFlags) const;
    // Starts fetching an interstitial.
    void fetchInterstitial() const;
    // Shows the fetched interstitial, if any.
    void showInterstitial() const;

  private:
    PublisherAdNetwork();
};

}  // namespace bv
