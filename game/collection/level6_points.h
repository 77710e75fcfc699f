#pragma once
// Level 6: three points; the second never completes the level.
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptl6p3 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl6p3";
    static void bind(Binding<colliderscriptl6p3>& b) {
        bindPoint(b, &colliderscriptl6p3::point3, &colliderscriptl6p3::trash);
    }
    colliderscriptl6p3() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point3;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptl6p2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl6p2";
    static void bind(Binding<colliderscriptl6p2>& b) {
        bindPoint(b, &colliderscriptl6p2::point1, &colliderscriptl6p2::level6p3);
    }
    colliderscriptl6p2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point1; }
    Component* nextPoint() const override { return level6p3.get(); }

    Ref<GameObject> point1;  // own root
    Ref<colliderscriptl6p3> level6p3;  // the next point
};

class colliderscriptl6p1 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl6p1";
    static void bind(Binding<colliderscriptl6p1>& b) {
        bindPoint(b, &colliderscriptl6p1::level6, &colliderscriptl6p1::level6p1);
    }
    colliderscriptl6p1() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level6; }
    Component* nextPoint() const override { return level6p1.get(); }

    Ref<GameObject> level6;  // own root
    Ref<colliderscriptl6p2> level6p1;  // the next point
};

}  // namespace bv
