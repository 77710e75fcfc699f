// Handles: every copy, move and assignment keeps the object's life token, which reads empty once
// the object dies and goes when the last handle does (the sanitizer build's leak check sees a
// token left behind).
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bv {
namespace {

TEST(Ref, EveryCopyMoveAndAssignmentReadsEmptyOnceTheObjectDies) {
    Ref<GameObject> kept, moved, assigned, reassigned;
    {
        GameObject o("o"), other("other");
        kept = Ref<GameObject>(&o);
        Ref<GameObject> copy(kept);
        moved = std::move(copy);
        EXPECT_TRUE(copy.unset());
        assigned = moved;
        Ref<GameObject>& same = assigned;
        assigned = same;
        reassigned = Ref<GameObject>(&other);
        reassigned = kept;
        for (const Ref<GameObject>* r : {&kept, &moved, &assigned, &reassigned}) EXPECT_EQ(r->get(), &o);
        Ref<Object> base(kept);
        EXPECT_EQ(base.get(), static_cast<Object*>(&o));
    }
    for (const Ref<GameObject>* r : {&kept, &moved, &assigned, &reassigned}) {
        EXPECT_FALSE(*r);
        EXPECT_FALSE(r->unset());
    }
}

TEST(Ref, HandlesLetGoOnAnotherThreadWhileObjectsAreMade) {
    std::vector<Ref<GameObject>> handles;
    std::vector<std::unique_ptr<GameObject>> objects;
    for (int i = 0; i < 2000; ++i) {
        objects.push_back(std::make_unique<GameObject>("o"));
        handles.emplace_back(objects.back().get());
    }
    std::thread dropping([moved = std::move(handles)]() mutable { moved.clear(); });
    for (int i = 0; i < 2000; ++i) objects.push_back(std::make_unique<GameObject>("p"));
    dropping.join();
    objects.clear();
}

}  // namespace
}  // namespace bv
