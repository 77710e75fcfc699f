/*
 * Turns calls reported by the ad service into one pending card and one banner anchor, which the
 * draw methods paint with ImGui. A full-screen show only fills card_; beginCard then starts its
 * clock, drawCard paints it and records where the close control is, and handle tests input against
 * that position until close() empties card_. The card therefore has to be begun and drawn before
 * pointer input can hit its control. The banner is independent of this cycle and stays once its
 * anchor is set.
 */
#include "frontends/desktop/overlay/ad_cards.h"

#include <SDL.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "frontends/desktop/overlay/overlay_style.h"
#include "frontends/desktop/overlay/toasts.h"
#include "platform/share_sheet.h"

namespace bv {

AdCards::AdCards(Toasts& toasts, std::function<double()> clock)
    : toasts_(toasts), clock_(std::move(clock)) {
    // Both callbacks capture `this`, which is why the class cannot be copied and the destructor
    // replaces them with empty ones; otherwise a later ad or share would call into a destroyed
    // object.
    AdService::instance().setShowObserver([this](const AdCall& call) { shown(call); });
    ShareSheet::setClipboard([this](std::string_view text) {
        // The text is copied into a std::string because SDL needs a terminated C string, which a
        // string_view does not promise.
        const bool ok = SDL_SetClipboardText(std::string(text).c_str()) == 0;
        toasts_.add(ok ? "Link copied to the clipboard" : "Could not copy the link",
                    Toasts::kShortSeconds, clock_());
        return ok;
    });
}

AdCards::~AdCards() {
    AdService::instance().setShowObserver({});
    ShareSheet::setClipboard({});
}

void AdCards::shown(const AdCall& call) {
    if (call.op == "show_banner") {
        // "standard,top-left,0,defaultBanner": the anchor is the second field.
        const auto a = call.args.find(','), b = call.args.find(',', a + 1);
        // In the example the commas are at 8 and 17, so the field starts at 9 and is 17 - 8 - 1 =
        // 8 characters long. Without any comma the banner goes to the bottom; without a second
        // one, substr takes the rest.
        bannerAnchor_ =
            a == std::string::npos ? "bottom-centre" : call.args.substr(a + 1, b - a - 1);
        return;
    }
    // The first show keeps the card; further ones are dropped until close() empties it, not
    // queued.
    if (!card_) card_ = call;
}

// Needs a waiting card, since card_ is dereferenced here. It also resets closeSaid_, so that each
// card reports its close control once.
void AdCards::beginCard(long long frame) {
    began_ = true;
    closeSaid_ = false;
    cardSince_ = clock_();
    cardFrame_ = frame;
    std::printf("ad: %s %s on screen at frame %lld\n", card_->client.c_str(), card_->op.c_str(),
                frame);
    std::fflush(stdout);
}

bool AdCards::closeVisible() const {
    return clock_() - cardSince_ >= kCloseDelay;
}

void AdCards::close() {
    // The frame printed is the one the card began at, the same number as in the opening line; the
    // duration comes from the clock.
    std::printf("ad: closed at frame %lld after %.1f s\n", cardFrame_, clock_() - cardSince_);
    std::fflush(stdout);
    card_.reset();
    began_ = false;
}

bool AdCards::handle(const SDL_Event& e) {
    // Until the delay has passed, keys and buttons are refused as well as the pointer, so a card
    // cannot be skipped early.
    if (!card_ || !closeVisible()) return false;
    bool hit = false;
    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        // Mouse coordinates are window points; the control is placed in drawable pixels.
        SDL_Window* window = SDL_GetWindowFromID(e.button.windowID);
        int w = 1, h = 1, pw = 1, ph = 1;
        if (window) {
            SDL_GetWindowSize(window, &w, &h);
            SDL_GL_GetDrawableSize(window, &pw, &ph);
        }
        // In a window 640 points wide with 1280 drawable pixels, a click at 614 becomes 614 * 1280
        // / 640 = 1228. Without a window both sizes stay 1 and the coordinate passes unchanged.
        const float x =
            static_cast<float>(e.button.x) * static_cast<float>(pw) / static_cast<float>(w);
        const float y =
            static_cast<float>(e.button.y) * static_cast<float>(ph) / static_cast<float>(h);
        // The reach is 30% wider than the drawn circle: a radius of 26 accepts hits up to 33.8
        // pixels away.
        hit = std::hypot(x - closeX_, y - closeY_) <= closeR_ * 1.3f;
    }
    if (e.type == SDL_FINGERUP) {
        // SDL gives finger positions as shares of the window from 0 to 1, so they are multiplied
        // by the display size rather than converted from points.
        ImVec2 d = ImGui::GetIO().DisplaySize;
        hit =
            std::hypot(e.tfinger.x * d.x - closeX_, e.tfinger.y * d.y - closeY_) <= closeR_ * 1.3f;
    }
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode k = e.key.keysym.sym;
        hit = k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_RETURN || k == SDLK_SPACE;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        hit = e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
              e.cbutton.button == SDL_CONTROLLER_BUTTON_B;
    if (hit) close();
    return hit;
}

void AdCards::drawCard() {
    // A card that is waiting but not yet begun is not drawn, as its start time is not set.
    if (!card_ || !began_) return;
    const float s = overlay::canvasScale();
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled(ImVec2(0, 0), d, IM_COL32(14, 18, 40, 255));
    // The advertisement itself: a framed poster in the middle.
    const ImVec2 c(d.x / 2, d.y / 2);
    list->AddRectFilled(ImVec2(c.x - 420 * s, c.y - 220 * s), ImVec2(c.x + 420 * s, c.y + 220 * s),
                        IM_COL32(40, 110, 200, 255), 24 * s);
    list->AddRect(ImVec2(c.x - 420 * s, c.y - 220 * s), ImVec2(c.x + 420 * s, c.y + 220 * s),
                  overlay::kAccent, 24 * s, 0, 4 * s);
    overlay::centredText(list, ImVec2(c.x, c.y - 90 * s), 30 * s, overlay::kAccent,
                         "ADVERTISEMENT");
    overlay::centredText(list, ImVec2(c.x, c.y), 48 * s, overlay::kText, card_->client.c_str());
    const std::string what = card_->op == "show"                ? "video"
                             : card_->op == "show_interstitial" ? "interstitial"
                                                                : "splash";
    overlay::centredText(list, ImVec2(c.x, c.y + 80 * s), 26 * s, IM_COL32(225, 235, 250, 255),
                         fmt::format("a simulated {} ad", what).c_str());

    // Set on every draw, before the countdown returns, so that handle() follows a resized window.
    closeR_ = 26 * s;
    closeX_ = d.x - 52 * s;
    closeY_ = 52 * s;
    // Rounded up for display, so 1.4 seconds left reads 2 and the number never shows 0 while the
    // control is locked.
    const double left = kCloseDelay - (clock_() - cardSince_);
    if (left > 0) {
        list->AddCircle(ImVec2(closeX_, closeY_), closeR_, overlay::kMuted, 32, 3 * s);
        overlay::centredText(list, ImVec2(closeX_, closeY_), 24 * s, overlay::kMuted,
                             fmt::format("{}", static_cast<int>(std::ceil(left))).c_str());
        return;
    }
    list->AddCircleFilled(ImVec2(closeX_, closeY_), closeR_, IM_COL32(245, 245, 240, 255), 32);
    const float k = closeR_ * 0.45f;
    list->AddLine(ImVec2(closeX_ - k, closeY_ - k), ImVec2(closeX_ + k, closeY_ + k),
                  IM_COL32(20, 24, 30, 255), 4 * s);
    list->AddLine(ImVec2(closeX_ - k, closeY_ + k), ImVec2(closeX_ + k, closeY_ - k),
                  IM_COL32(20, 24, 30, 255), 4 * s);
    // Said on the first draw after the delay, when a click there will really close the card.
    if (!closeSaid_) {
        closeSaid_ = true;
        // In window points, as pointer input (and xdotool) counts them.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        int w = 1, h = 1, pw = 1, ph = 1;
        if (window) {
            SDL_GetWindowSize(window, &w, &h);
            SDL_GL_GetDrawableSize(window, &pw, &ph);
        }
        std::printf("ad: close control at %d,%d\n",
                    static_cast<int>(closeX_ * static_cast<float>(w) / static_cast<float>(pw)),
                    static_cast<int>(closeY_ * static_cast<float>(h) / static_cast<float>(ph)));
        std::fflush(stdout);
    }
}

void AdCards::drawBanner() {
    if (!bannerAnchor_) return;
    const float s = overlay::canvasScale();
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    // The standard banner: 320 x 50 canvas pixels.
    const float w = 320 * s, h = 50 * s;
    // Any anchor other than "top-left" lands at the bottom centre: at scale 1 on a 1280 x 720
    // display, that is x = 640 - 160 = 480 and y = 670.
    const ImVec2 a = *bannerAnchor_ == "top-left" ? ImVec2(0, 0) : ImVec2(d.x / 2 - w / 2, d.y - h);
    const ImVec2 b(a.x + w, a.y + h);
    // The background list lies behind ImGui's windows, while the card uses the foreground list and
    // so covers the banner too.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRectFilled(a, b, IM_COL32(250, 250, 245, 255));
    list->AddRect(a, b, IM_COL32(120, 120, 120, 255));
    list->AddRectFilled(ImVec2(a.x + 6 * s, a.y + 6 * s), ImVec2(a.x + 38 * s, a.y + 22 * s),
                        overlay::kAccent, 3 * s);
    overlay::centredText(list, ImVec2(a.x + 22 * s, a.y + 14 * s), 13 * s,
                         IM_COL32(20, 24, 30, 255), "Ad");
    overlay::centredText(list, ImVec2((a.x + b.x) / 2 + 16 * s, (a.y + b.y) / 2), 20 * s,
                         IM_COL32(30, 60, 120, 255), "BannerAdNetwork");
}

}  // namespace bv
