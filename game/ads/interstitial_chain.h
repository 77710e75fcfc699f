#pragma once
// The interstitial fallback chain of the time-out and the gameplay dialogs.

namespace bv {

// Asks for one full-screen ad and returns at once: the banner network's interstitial when ready
// (and then loads the next), else the video network's video when ready, else the splash network's
// full-screen ad, so the chain never ends without a request.
void runInterstitialFallbackChain();

}  // namespace bv
