// Autoplay on a start-up scene it has no button for: it must count the stall and end, even when
// the scene holds no objects at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "frontends/common/autoplay.h"
#include "frontends/headless/headless_front_end.h"

namespace bv {
namespace {

TEST(Autoplay, AStartSceneWithoutObjectsStallsAndEnds) {
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    engine.setScene(std::make_unique<Scene>("empty", 0));
    constexpr int kFps = 10;
    HeadlessFrontEnd frontEnd(kFps);
    long long frames = 0;
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    AutoplayOptions options{1, &frontEnd, kFps, out, [&] { return ++frames > 100000; }};
    EXPECT_EQ(runAutoplay(engine, options), 1);
    std::rewind(out);
    std::string timeline;
    for (int c; (c = std::fgetc(out)) != EOF;) timeline += static_cast<char>(c);
    std::fclose(out);
    EXPECT_NE(timeline.find("autoplay failed: stalled in the scene empty"), std::string::npos)
        << timeline.substr(0, 500);
    EXPECT_LT(frames, 1000);  // the 90 s menu limit at 10 frames a second
}

}  // namespace
}  // namespace bv
