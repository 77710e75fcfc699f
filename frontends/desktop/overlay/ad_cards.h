#pragma once
// The simulated ad clients on screen. A full-screen ad (an interstitial, a video, a splash) is a
// card over the whole window with a close control that appears after kCloseDelay; while it shows
// the game's frame loop waits, as a phone app does under a full-screen ad. Shows that come in the
// same frame make one card. A banner is a strip at its anchor from its show on (the game never
// hides it). The share sheet copies its message to the clipboard, with a toast saying so.
//
// Each card says on stdout when it shows, where its close control is (window pixels) and when it
// closed, with the frame count, so that tests and people can follow:
//   ad: BannerAdNetwork show_interstitial on screen at frame 812
//   ad: close control at 1228,52
//   ad: closed at frame 812 after 2.4 s
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_service.h"

union SDL_Event;

namespace bv {

class Toasts;

class AdCards {
  public:
    static constexpr double kCloseDelay = 2.0;

    // Watches the ad service and the share sheet until destroyed.
    AdCards(Toasts& toasts, std::function<double()> clock);
    ~AdCards();
    AdCards(const AdCards&) = delete;
    AdCards& operator=(const AdCards&) = delete;

    bool cardWaiting() const { return card_.has_value(); }
    // The card starts showing now (the frame loop waits from here).
    void beginCard(long long frame);
    // An event while the card shows; true once the card was closed by it.
    bool handle(const SDL_Event& event);
    // Inside an ImGui frame: the card over everything.
    void drawCard();
    // Inside an ImGui frame: the banner strip, when one was shown.
    void drawBanner();

  private:
    void shown(const AdCall& call);
    bool closeVisible() const;
    void close();

    Toasts& toasts_;
    std::function<double()> clock_;
    std::optional<AdCall> card_;
    double cardSince_ = 0;
    long long cardFrame_ = 0;
    bool began_ = false, closeSaid_ = false;
    float closeX_ = 0, closeY_ = 0, closeR_ = 0;  // the control, in window pixels
    std::optional<std::string> bannerAnchor_;     // "top-left" or "bottom-centre"
};

}  // namespace bv
