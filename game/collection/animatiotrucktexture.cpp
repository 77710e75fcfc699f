/*
 * Paints the clip truck from the stored colour number at start and on request, and plays a delayed
 * sound. The static instance lets other components ask for a repaint without holding a scene
 * reference.
 */
#include "game/collection/animatiotrucktexture.h"

#include "game/instance.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/level/truck_paint.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace bv {

Ref<animatiotrucktexture> animatiotrucktexture::instance;

void animatiotrucktexture::bind(Binding<animatiotrucktexture>& b) {
    b.field("materials", &animatiotrucktexture::materials)
        .field("truckBody", &animatiotrucktexture::truckBody)
        .field("au", &animatiotrucktexture::au)
        .field("waste", &animatiotrucktexture::waste)
        .staticField("instance", &animatiotrucktexture::instance);
    // "waste1" has to stay bound under this name, because wastage() schedules it by that string.
    b.op("Animationtruck", &animatiotrucktexture::Animationtruck)
        .op("wastage", &animatiotrucktexture::wastage)
        .op("waste1", &animatiotrucktexture::waste1);
}

animatiotrucktexture* animatiotrucktexture::Instance() { return instanceOrBare(instance); }

void animatiotrucktexture::start() {
    instance = this;
    Animationtruck();
}

void animatiotrucktexture::Animationtruck() {
    const int colour = PreferencesStore::read(keys::truckcolor, 0);
    Log::debug(fmt::format("abc value is = {}", colour));
    paintTruck(*this, materials, truckBody, colour, 1);
}

void animatiotrucktexture::wastage() { invoke("waste1", kWasteDelay); }

// Source and clip are checked separately, so a missing clip is reported even when the source is
// missing too; playing needs both.
void animatiotrucktexture::waste1() {
    AudioSource* source = need(au, "au");
    if (!waste) setupFault("waste", "no audio clip set");
    if (source && waste) source->playOneShot(waste, 1);
}

}  // namespace bv
