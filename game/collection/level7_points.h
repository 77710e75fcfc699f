#pragma once
// Level 7: three points.
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptl7p3 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl7p3";
    static void bind(Binding<colliderscriptl7p3>& b) {
        bindPoint(b, &colliderscriptl7p3::point3, &colliderscriptl7p3::trash);
    }
    colliderscriptl7p3() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point3;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptl7p2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl7p2";
    static void bind(Binding<colliderscriptl7p2>& b) {
        bindPoint(b, &colliderscriptl7p2::point2, &colliderscriptl7p2::level7p3);
    }
    colliderscriptl7p2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return level7p3.get(); }

    Ref<GameObject> point2;  // own root
    Ref<colliderscriptl7p3> level7p3;  // the next point
};

class colliderscriptl7p1 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptl7p1";
    static void bind(Binding<colliderscriptl7p1>& b) {
        bindPoint(b, &colliderscriptl7p1::level6, &colliderscriptl7p1::level7p2);
    }
    colliderscriptl7p1() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level6; }
    Component* nextPoint() const override { return level7p2.get(); }

    Ref<GameObject> level6;  // own root
    Ref<colliderscriptl7p2> level7p2;  // the next point
};

}  // namespace bv
