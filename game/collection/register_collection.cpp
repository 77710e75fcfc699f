/*
 * Adds the collection and dump classes to the one shared ClassRegistry, each as its concrete type.
 */
#include "engine/core/binding.h"
#include "game/collection/animatiotrucktexture.h"
#include "game/collection/level1_points.h"
#include "game/collection/level2_points.h"
#include "game/collection/level3_points.h"
#include "game/collection/level4_points.h"
#include "game/collection/level5_points.h"
#include "game/collection/level6_points.h"
#include "game/collection/level7_points.h"
#include "game/collection/level8_points.h"
#include "game/collection/pickupgarbage.h"
#include "game/collection/trashdetectorscript.h"
#include "game/collection/trashthrow.h"
#include "game/game_classes.h"

namespace bv {

void registerCollectionClasses() {
    // Bound by reference, so that every add reaches the shared registry and not a local copy.
    auto& r = ClassRegistry::instance();
    r.add<collidescript>();
    r.add<collidescriptlevel2>();
    r.add<level2point2>();
    r.add<colliderscriptllevel3p222>();
    r.add<colliderscriptllevel3p333>();
    r.add<colliderscriptlv3p2>();
    r.add<collidescriptlevel4>();
    r.add<colliderscriptllevel4p22>();
    r.add<colliderscriptllevel4p33>();
    r.add<colliderscriptllevel4p44>();
    r.add<colliderscriptllevel5p1>();
    r.add<colliderscriptllevel5p2>();
    // This type and the one added next differ by a single letter "l" in their names. They are
    // separate classes and both are registered, so neither line is a duplicate of the other.
    r.add<colliderscriptllevel5p3>();
    r.add<colliderscriptlevel5p3>();
    r.add<colliderscriptllevel5p4>();
    r.add<colliderscriptllevel5p5>();
    r.add<colliderscriptl6p1>();
    r.add<colliderscriptl6p2>();
    r.add<colliderscriptl6p3>();
    r.add<colliderscriptl7p1>();
    r.add<colliderscriptl7p2>();
    r.add<colliderscriptl7p3>();
    r.add<colliderscriptl8p1>();
    r.add<colliderscriptl8p2>();
    r.add<colliderscriptl8p3>();
    // pickupgarbage sets pickup requests, which trashthrow can take as the dump point; the two
    // work together at run time, but nothing in this function links them.
    r.add<pickupgarbage>();
    r.add<animatiotrucktexture>();
    r.add<trashthrow>();
    r.add<trashdetectorscript>();
}

}  // namespace bv
