#pragma once
// animatiotrucktexture: dresses the truck model of the pickup clips in the player's colour (its
// first material only) and plays the waste sound when the scene asks for it by name. The last
// one to start is the current instance; level 1's collection point repaints through it.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

struct AudioClip;
struct Material;

class animatiotrucktexture : public Component {
public:
    static constexpr const char* kClassName = "animatiotrucktexture";
    static void bind(Binding<animatiotrucktexture>& b);

    // The current instance; when none is set (none started, or its scene has gone), a bare one
    // on no object, made now and kept as current. A bare one has nothing to paint.
    static animatiotrucktexture* Instance();

    // Becomes the current instance, then paints the clip truck.
    void start() override;
    // Paints the clip truck's first material in the colour "truckcolor" (logged first).
    void Animationtruck();
    // Called by name from the scene: the waste sound 1.5 s later.
    void wastage();
    void waste1();

    std::vector<Material*> materials;  // paint by colour number: red, green, yellow, blue
    Ref<GameObject> truckBody;         // the truck model of the pickup clips
    Ref<AudioSource> au;
    AudioClip* waste = nullptr;

    static constexpr float kWasteDelay = 1.5f;

private:
    static Ref<animatiotrucktexture> instance;
};

}  // namespace bv
