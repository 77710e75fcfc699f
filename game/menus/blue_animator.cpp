/*
 * Switches the showcase truck's clip player off once at start, then checks the loaded scene's name
 * each frame, so the log line and Back do nothing outside the store.
 */
#include "game/menus/blue_animator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/menus/menu_objects.h"

namespace bv {

void blueanimator::bind(Binding<blueanimator>& b) { b.field("Bluetruck", &blueanimator::Bluetruck); }

void blueanimator::start() { enableClipPlayer(*this, Bluetruck, "Bluetruck", false); }

void blueanimator::update() {
    if (scene().name() != "store") return;
    Log::debug("native ad hide");
    if (engine().input().actionDown(Action::Back)) engine().requestScene("levelselection");
}

}  // namespace bv
