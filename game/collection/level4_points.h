#pragma once
// Level 4: four points; the second and third win on completion (a replay).
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptllevel4p44 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel4p44";
    static void bind(Binding<colliderscriptllevel4p44>& b) {
        bindPoint(b, &colliderscriptllevel4p44::point4, &colliderscriptllevel4p44::trash);
    }
    colliderscriptllevel4p44() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point4; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point4;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptllevel4p33 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel4p33";
    static void bind(Binding<colliderscriptllevel4p33>& b) {
        bindPoint(b, &colliderscriptllevel4p33::point3, &colliderscriptllevel4p33::level4p4);
    }
    colliderscriptllevel4p33() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return level4p4.get(); }

    Ref<GameObject> point3;  // own root
    Ref<colliderscriptllevel4p44> level4p4;  // the next point
};

class colliderscriptllevel4p22 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel4p22";
    static void bind(Binding<colliderscriptllevel4p22>& b) {
        bindPoint(b, &colliderscriptllevel4p22::point2, &colliderscriptllevel4p22::level4p3);
    }
    colliderscriptllevel4p22() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return level4p3.get(); }

    Ref<GameObject> point2;  // own root
    Ref<colliderscriptllevel4p33> level4p3;  // the next point
};

class collidescriptlevel4 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "collidescriptlevel4";
    static void bind(Binding<collidescriptlevel4>& b) {
        bindPoint(b, &collidescriptlevel4::level4, &collidescriptlevel4::level4p2);
    }
    collidescriptlevel4() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level4; }
    Component* nextPoint() const override { return level4p2.get(); }

    Ref<GameObject> level4;  // own root
    Ref<colliderscriptllevel4p22> level4p2;  // the next point
};

}  // namespace bv
