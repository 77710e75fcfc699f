#pragma once
// The ad start-up of the start-up scene: initialises the five networks with the first set of
// identifiers, shows the bottom banner and preloads the full-screen ads. Its show operations are
// for binding to scene controls; nothing in the game calls them.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class AdsScript : public Component {
public:
    static constexpr const char* kClassName = "AdsScript";
    static void bind(Binding<AdsScript>& b);

    // The whole start-up sequence, in the networks' order.
    void start() override;

    // One show per network, each loading the next ad where the network needs it.
    void BannerInter();
    void Video();
    void Publisher();
    void Splash();
    void SdkKey();
};

}  // namespace bv
