#pragma once
// The steps both ad start-ups end with: the splash network initialised with its first ad loading,
// and the SDK-key network keyed, initialised and preloading an interstitial.
namespace bv {
struct Settings;
void startSplashAndSdkKeyNetworks(const Settings& ids);
}  // namespace bv
