#pragma once
// Level 1: its only point, which completes the level unconditionally.
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class collidescript final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "collidescript";
    static void bind(Binding<collidescript>& b) {
        bindPoint(b, &collidescript::level1, &collidescript::trash);
    }
    collidescript() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level1; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> level1;  // own root
    Ref<trashthrow> trash;  // the dump point
};

}  // namespace bv
