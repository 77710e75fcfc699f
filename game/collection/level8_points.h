#pragma once
// Level 8: three points; the last level, which unlocks nothing.
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptl8p3 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl8p3";
    static void bind(Binding<colliderscriptl8p3>& b) {
        bindPoint(b, &colliderscriptl8p3::point3, &colliderscriptl8p3::trash);
    }
    colliderscriptl8p3() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point3;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptl8p2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl8p2";
    static void bind(Binding<colliderscriptl8p2>& b) {
        bindPoint(b, &colliderscriptl8p2::point2, &colliderscriptl8p2::level8p3);
    }
    colliderscriptl8p2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return level8p3.get(); }

    Ref<GameObject> point2;  // own root
    Ref<colliderscriptl8p3> level8p3;  // the next point
};

class colliderscriptl8p1 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl8p1";
    static void bind(Binding<colliderscriptl8p1>& b) {
        bindPoint(b, &colliderscriptl8p1::level6, &colliderscriptl8p1::level8p2);
    }
    colliderscriptl8p1() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level6; }
    Component* nextPoint() const override { return level8p2.get(); }

    Ref<GameObject> level6;  // own root
    Ref<colliderscriptl8p2> level8p2;  // the next point
};

}  // namespace bv
