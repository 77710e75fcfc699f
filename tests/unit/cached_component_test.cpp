// A component kept from an earlier look-up is the one a fresh look-up finds: the first of its type
// on that object, for as long as it and the object live.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/core/cached_component.h"
#include "engine/core/game_object.h"

namespace bv {
namespace {

TEST(CachedComponent, FindsWhatAFreshLookUpFinds) {
    CachedComponent<Animation> cache;
    auto a = std::make_unique<GameObject>("a");
    GameObject b("b");
    EXPECT_EQ(cache.on(*a), nullptr);
    a->addComponent<Animator>();
    Animation* first = a->addComponent<Animation>();  // added after the look that found none
    EXPECT_EQ(cache.on(*a), first);
    a->addComponent<Animation>();  // a second one does not displace the first
    EXPECT_EQ(cache.on(*a), first);
    Animation* onB = b.addComponent<Animation>();
    EXPECT_EQ(cache.on(b), onB);  // another object: its own
    EXPECT_EQ(cache.on(*a), first);
    a.reset();  // the kept one dies with its object
    EXPECT_EQ(cache.on(b), onB);
}

}  // namespace
}  // namespace bv
