#pragma once
// What the overlays share: the scale of the 1280x720 reference canvas in the window, and their
// colours (light text on dark panels, readable over any part of the game).
#include <imgui.h>

namespace bv::overlay {

// Window pixels per reference-canvas pixel.
inline float canvasScale() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    const float s = size.x / 1280.0f < size.y / 720.0f ? size.x / 1280.0f : size.y / 720.0f;
    return s > 0.1f ? s : 0.1f;
}

inline constexpr ImU32 kPanel = IM_COL32(20, 24, 30, 235);
inline constexpr ImU32 kText = IM_COL32(245, 245, 240, 255);
inline constexpr ImU32 kAccent = IM_COL32(255, 200, 40, 255);
inline constexpr ImU32 kMuted = IM_COL32(170, 176, 186, 255);

// A text centred on `centre` in the foreground draw list, at `size` pixels.
inline void centredText(ImDrawList* list, ImVec2 centre, float size, ImU32 colour,
                        const char* text) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text);
    list->AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), colour,
                  text);
}

}  // namespace bv::overlay
