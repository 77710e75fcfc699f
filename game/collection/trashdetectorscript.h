#pragma once
// trashdetectorscript: a collider tagged "trashout" entering its trigger shows the trash objects
// of every level's points, all 24 in field order, each time; nothing hides them again.
#include <array>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {

class trashdetectorscript : public Component {
public:
    static constexpr const char* kClassName = "trashdetectorscript";
    static void bind(Binding<trashdetectorscript>& b);

    void onTriggerEnter(const Collider& other) override;

    // One trash object per collection point, level by level.
    Ref<GameObject> trash;
    Ref<GameObject> trash1level2, trash2level2;
    Ref<GameObject> trash1level3, trash2level3, trash3level3;
    Ref<GameObject> trash1level4, trash2level4, trash3level4, trash4level4;
    Ref<GameObject> trash1level5, trash2level5, trash3level5, trash4level5, trash5level5;
    Ref<GameObject> trash1level6, trash2level6, trash3level6;
    Ref<GameObject> trash1level7, trash2level7, trash3level7;
    Ref<GameObject> trash1level8, trash2level8, trash3level8;

    static constexpr const char* kTrashOutTag = "trashout";

private:
    struct TrashField {
        const char* name;
        Ref<GameObject> trashdetectorscript::*member;
    };
    // The 24 fields in their order: bound by these names and shown in this order.
    static const std::array<TrashField, 24> kFields;
};

}  // namespace bv
