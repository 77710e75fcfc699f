// What the autopilot sees of the traffic: the nearest car or walker in the truck's way ahead
// (not one beside its lane or behind it), and each new contact of the truck with a car.
#include <gtest/gtest.h>

#include "frontends/common/traffic_watch.h"
#include "tests/unit/scene_text_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kStreet = R"(
  {"name": "truck", "position": [0, 0, 0]},
  {"name": "car", "tag": "Traffic", "position": [0, 0, 20], "rotation": [0, 180, 0], "components": [{"class": "waypoints"}]},
  {"name": "walker", "position": [0, 0, 12], "components": [{"class": "WayPoint"}]})";

class TrafficWatchTest : public SceneTextTest {
protected:
    void SetUp() override {
        load(kStreet);
        watch.find(*engine.scene());
    }
    GameObject& truck() { return object("/truck"); }
    TrafficWatch watch;
};

TEST_F(TrafficWatchTest, SeesTheNearestInItsWayAhead) {
    TrafficWatch::Ahead a = watch.ahead(truck(), 30);
    ASSERT_EQ(a.object, &object("/walker"));
    EXPECT_NEAR(a.distance, 12 - 4 - 0.5, 1e-4);
    EXPECT_FALSE(a.car);
    object("/walker").setPosition({3, 0, 12});  // on the pavement beside the lane
    a = watch.ahead(truck(), 30);
    ASSERT_EQ(a.object, &object("/car"));
    EXPECT_TRUE(a.car);
    EXPECT_NEAR(a.distance, 20 - 4 - 0.9, 1e-4);
    EXPECT_FALSE(watch.ahead(truck(), 10).object);  // out of reach
    object("/car").setPosition({3.2f, 0, 20});        // on the centre line of a lane 3 m over
    EXPECT_FALSE(watch.ahead(truck(), 30).object);
    object("/car").setPosition({0, 0, -12});          // behind
    EXPECT_FALSE(watch.ahead(truck(), 30).object);
}

TEST_F(TrafficWatchTest, CountsEachContactWithACarOnce) {
    EXPECT_TRUE(watch.newContacts(truck()).empty());
    object("/car").setPosition({0, 0, 6});
    EXPECT_EQ(watch.newContacts(truck()), std::vector<std::string>{"car"});
    EXPECT_TRUE(watch.newContacts(truck()).empty());  // still touching: the same contact
    object("/car").setPosition({0, 0, 30});
    EXPECT_TRUE(watch.newContacts(truck()).empty());
    object("/car").setPosition({2, 0, 0});            // alongside, touching
    EXPECT_EQ(watch.newContacts(truck()).size(), 1u);
    EXPECT_EQ(watch.contacts(), 2);
}

}  // namespace
}  // namespace bv::test
