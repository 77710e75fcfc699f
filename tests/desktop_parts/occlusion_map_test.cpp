// The coarse depth map that skips drawing what the nearest buildings hide wholly: only what is
// wholly behind them, never what shows past an edge, over the top or in front.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "frontends/desktop/render/occlusion_map.h"

namespace bv::test {
namespace {

glm::mat4 at(Vec3 p) { return glm::translate(glm::mat4(1), p); }

struct Case {
    const char* what;
    Vec3 centre, size;
    bool hidden;
};

TEST(OcclusionMap, OnlyWhatIsWhollyBehindAWallIsHidden) {
    const Vec3 eye{0, 1.5f, 0};
    const glm::mat4 view = glm::perspective(glm::radians(60.0f), 16.0f / 9, 0.3f, 1000.0f) *
                           glm::lookAt(eye, Vec3{0, 1.5f, 10}, Vec3{0, 1, 0});
    OcclusionMap map;
    map.begin(view);
    // A wall 10 m wide and 10 m high, 10 m ahead.
    map.addBox(at({0, 5, 10}), {10, 10, 1}, eye);
    const Case cases[] = {
        {"behind the wall", {0, 2, 30}, {4, 4, 4}, true},
        {"far behind the wall, small", {3, 1, 200}, {1, 1, 1}, true},
        {"above the wall's top", {0, 40, 30}, {4, 4, 4}, false},
        {"past its edge", {6, 2, 14}, {2, 2, 2}, false},
        {"in front of it", {0, 2, 5}, {2, 2, 2}, false},
        {"through it", {0, 2, 10}, {2, 2, 4}, false},
        {"around the eye", {0, 1.5f, 0}, {2, 2, 2}, false},
        {"behind the eye", {0, 2, -30}, {4, 4, 4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.hidden(boxCorners(at(c.centre), c.size)), c.hidden) << c.what;

    map.begin(view);
    EXPECT_FALSE(map.hidden(boxCorners(at({0, 2, 30}), {4, 4, 4}))) << "an empty map hides nothing";
    // A wall that reaches nearer than the near plane is cut there by GL: it hides nothing here.
    map.addBox(at({0, 5, 0.5f}), {20, 10, 1}, eye);
    EXPECT_FALSE(map.hidden(boxCorners(at({0, 2, 30}), {4, 4, 4})));
}

}  // namespace
}  // namespace bv::test
