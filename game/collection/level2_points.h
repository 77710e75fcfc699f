#pragma once
// Level 2: two points, both tagged "level2".
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "engine/ui/ui.h"
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class level2point2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "level2point2";
    static void bind(Binding<level2point2>& b) {
        bindPoint(b, &level2point2::point2, &level2point2::trash);
        b.field("txt", &level2point2::txt);
    }
    level2point2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point2;  // own root
    Ref<trashthrow> trash;  // the dump point
    Ref<Text> txt;  // kept for the scene; read by nothing
};

class collidescriptlevel2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "collidescriptlevel2";
    static void bind(Binding<collidescriptlevel2>& b) {
        bindPoint(b, &collidescriptlevel2::point1, &collidescriptlevel2::level2p2);
        b.field("once", &collidescriptlevel2::once, Access::Private);
    }
    collidescriptlevel2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point1; }
    Component* nextPoint() const override { return level2p2.get(); }

    Ref<GameObject> point1;  // own root
    Ref<level2point2> level2p2;  // the next point

private:
    bool once = false;  // kept for the scene; read by nothing
};

}  // namespace bv
