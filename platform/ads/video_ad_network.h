#pragma once
// The video network: it loads its ads by itself once initialised.
#include <string_view>

#include "platform/ads/ad_client.h"

namespace bv {

class VideoAdNetwork : public AdClient {
  public:
    // The one client of the application.
    static VideoAdNetwork& instance();

    // At ad start-up, with the game identifier (6 or 7 digits; another form: client off). The
    // network then fetches its first video itself, so with ads.fill_on_load this makes it ready.
    void initialise(std::string_view gameId) const;
    // Whether a video ad can be shown; the fallback chain asks before showing.
    bool ready() const;
    // Shows the video ad, if one is ready.
    void show() const;

  private:
    VideoAdNetwork();
};

}  // namespace bv
