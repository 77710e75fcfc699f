/*
 * Keeps the toasts on screen in the order they were added and stacks them upwards from the bottom
 * of the window. The caller passes the time in, so add and draw must be given the same clock.
 */
#include "frontends/desktop/overlay/toasts.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "frontends/desktop/overlay/overlay_style.h"
#include "platform/toast_board.h"

namespace bv {

void Toasts::takeFromBoard(double now) {
    for (const Toast& toast : ToastBoard::take())
        add(toast.text, toast.duration == 1 ? kLongSeconds : kShortSeconds, now);
}

void Toasts::add(std::string text, double seconds, double now) {
    std::printf("toast: %s\n", text.c_str());
    std::fflush(stdout);
    shown_.push_back({std::move(text), now + seconds});
}

void Toasts::draw(double now) {
    // Expiry happens here alone: a toast added at 10.0 for 2 s is gone from the first draw at or
    // after 12.0.
    std::erase_if(shown_, [now](const Shown& s) { return s.until <= now; });
    if (shown_.empty()) return;
    const float scale = overlay::canvasScale();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float size = 22 * scale, pad = 14 * scale;
    // The newest lowest, 60 canvas pixels above the bottom edge.
    float bottom = display.y - 60 * scale;
    // Goes from newest to oldest; the top of one box, less a gap, is the bottom of the next, so a
    // new toast pushes the older ones up.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, it->text.c_str());
        const ImVec2 a(display.x / 2 - extent.x / 2 - pad, bottom - extent.y - 2 * pad);
        const ImVec2 b(display.x / 2 + extent.x / 2 + pad, bottom);
        list->AddRectFilled(a, b, overlay::kPanel, 12 * scale);
        overlay::centredText(list, ImVec2(display.x / 2, (a.y + b.y) / 2), size, overlay::kText,
                             it->text.c_str());
        bottom = a.y - 8 * scale;
    }
}

}  // namespace bv
