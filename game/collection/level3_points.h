#pragma once
// Level 3: three points; the second wins on completion (a replay with all keys still stored).
// Each class binds its own-root and next-point fields to the shared sequence
// (collection_point.h); its literals are its row in collection_table.cpp.
#include "game/collection/collection_point.h"
#include "game/collection/trashthrow.h"

namespace bv {

class colliderscriptlv3p2 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptlv3p2";
    static void bind(Binding<colliderscriptlv3p2>& b) {
        bindPoint(b, &colliderscriptlv3p2::point3, &colliderscriptlv3p2::trash);
    }
    colliderscriptlv3p2() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point3; }
    Component* nextPoint() const override { return trash.get(); }

    Ref<GameObject> point3;  // own root
    Ref<trashthrow> trash;  // the dump point
};

class colliderscriptllevel3p333 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel3p333";
    static void bind(Binding<colliderscriptllevel3p333>& b) {
        bindPoint(b, &colliderscriptllevel3p333::point2, &colliderscriptllevel3p333::level3p3);
    }
    colliderscriptllevel3p333() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point2; }
    Component* nextPoint() const override { return level3p3.get(); }

    Ref<GameObject> point2;  // own root
    Ref<colliderscriptlv3p2> level3p3;  // the next point
};

class colliderscriptllevel3p222 final : public CollectionPoint {
public:
    static constexpr const char* kClassName = "colliderscriptllevel3p222";
    static void bind(Binding<colliderscriptllevel3p222>& b) {
        bindPoint(b, &colliderscriptllevel3p222::point1, &colliderscriptllevel3p222::level3p2, Access::Public);
        b.field("pickupmethode", &colliderscriptllevel3p222::pickupmethode);
    }
    colliderscriptllevel3p222() : CollectionPoint(kClassName) {}
    const Ref<GameObject>& ownRoot() const override { return point1; }
    Component* nextPoint() const override { return level3p2.get(); }

    Ref<GameObject> point1;  // own root
    Ref<colliderscriptllevel3p333> level3p2;  // the next point
    Ref<pickupgarbage> pickupmethode;  // kept for the scene; read by nothing
    using CollectionPoint::check;  // set in the scene; the pickup button reads it
};

}  // namespace bv
