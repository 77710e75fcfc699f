#pragma once
// The second ad start-up, in the loading scene: the networks again with the second set of
// identifiers, the interstitial loaded before the top-left banner is shown, and no publisher
// network at all. It runs each time the loading screen opens, so an interstitial is on its way
// before every gameplay scene.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class adsss : public Component {
public:
    static constexpr const char* kClassName = "adsss";
    static void bind(Binding<adsss>& b);

    // The whole start-up sequence.
    void start() override;
};

}  // namespace bv
