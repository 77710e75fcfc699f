#pragma once
// Level 5: five points; point 3 exists as two classes with the same literals (the chain
// reaches colliderscriptllevel5p3; colliderscriptlevel5p3 keeps the steering at its pickup).
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptllevel5p5 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel5p5";
    static void bind(Binding<colliderscriptllevel5p5>& b) {
        bindPoint(b, &colliderscriptllevel5p5::point5, &colliderscriptllevel5p5::trash);
    }
    colliderscriptllevel5p5() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point5; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point5;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptllevel5p4 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel5p4";
    static void bind(Binding<colliderscriptllevel5p4>& b) {
        bindPoint(b, &colliderscriptllevel5p4::point4, &colliderscriptllevel5p4::level5p5);
    }
    colliderscriptllevel5p4() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point4; }
    Component* nextPoint() const override { return level5p5.get(); }

    Ref<GameObject> point4;  // own root
    Ref<colliderscriptllevel5p5> level5p5;  // the next point
};

class colliderscriptlevel5p3 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptlevel5p3";
    static void bind(Binding<colliderscriptlevel5p3>& b) {
        bindPoint(b, &colliderscriptlevel5p3::point3, &colliderscriptlevel5p3::level5p4);
    }
    colliderscriptlevel5p3() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return level5p4.get(); }

    Ref<GameObject> point3;  // own root
    Ref<colliderscriptllevel5p4> level5p4;  // the next point
};

class colliderscriptllevel5p3 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel5p3";
    static void bind(Binding<colliderscriptllevel5p3>& b) {
        bindPoint(b, &colliderscriptllevel5p3::point3, &colliderscriptllevel5p3::level5p4);
    }
    colliderscriptllevel5p3() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return level5p4.get(); }

    Ref<GameObject> point3;  // own root
    Ref<colliderscriptllevel5p4> level5p4;  // the next point
};

class colliderscriptllevel5p2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel5p2";
    static void bind(Binding<colliderscriptllevel5p2>& b) {
        bindPoint(b, &colliderscriptllevel5p2::point2, &colliderscriptllevel5p2::level5p3);
    }
    colliderscriptllevel5p2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return level5p3.get(); }

    Ref<GameObject> point2;  // own root
    Ref<colliderscriptllevel5p3> level5p3;  // the next point
};

class colliderscriptllevel5p1 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel5p1";
    static void bind(Binding<colliderscriptllevel5p1>& b) {
        bindPoint(b, &colliderscriptllevel5p1::level4, &colliderscriptllevel5p1::level5p2);
    }
    colliderscriptllevel5p1() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return level4; }
    Component* nextPoint() const override { return level5p2.get(); }

    Ref<GameObject> level4;  // own root
    Ref<colliderscriptllevel5p2> level5p2;  // the next point
};

}  // namespace bv
