/*
 * Smooths the frame time and the physics time at every draw and, while open, shows them with the
 * draw calls in the window's top right corner.
 */
#include "frontends/desktop/overlay/stats_panel.h"

#include <SDL.h>
#include <imgui.h>

#include "engine/core/engine.h"
#include "frontends/desktop/desktop_front_end.h"

namespace bv {

void StatsPanel::draw(const Engine& engine, const DesktopFrontEnd& frontEnd) {
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    // Moves the average a tenth of the way to the new gap: 16 ms followed by a 26 ms frame gives
    // 17 ms. The first call has no earlier time to measure from. This runs while the panel is
    // closed too, so that it opens with current figures.
    if (lastSeconds_ > 0) frameMs_ += ((now - lastSeconds_) * 1000.0 - frameMs_) * 0.1;
    lastSeconds_ = now;
    physicsMs_ += (engine.physicsMilliseconds() - physicsMs_) * 0.1;
    if (!open_) return;
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x - 10, 10), 0, ImVec2(1, 0));
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMs_, frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0);
    ImGui::Text("draw calls %.0f per frame", frontEnd.stats().drawCallsPerFrame());
    ImGui::Text("physics %.2f ms, %.0f%% of the frame", physicsMs_,
                frameMs_ > 0 ? 100.0 * physicsMs_ / frameMs_ : 0.0);
    ImGui::End();
}

}  // namespace bv
