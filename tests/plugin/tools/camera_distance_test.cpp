// The camera distance's geometry: what the spinner shows and the slide that
// sets it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera_distance.h"
#include "support/near.h"

namespace {

using support::ExpectNear;
using support::Text;

TEST(CameraDistance, IsTheLengthBetweenThePositions) {
    EXPECT_EQ(5.0f, CameraDistance({1, 2, 3}, {4, 6, 3}));
    EXPECT_EQ(5.0f, CameraDistance({4, 6, 3}, {1, 2, 3}));
    EXPECT_EQ(0.0f, CameraDistance({1, 2, 3}, {1, 2, 3}));
}

TEST(DistanceShown, OnlyAboveAHundredth) {
    struct Case {
        const char* name;
        float distance;
        bool shown;
    };
    const Case cases[] = {
        {"zero", 0.0f, false},
        {"a hundredth", 0.01f, false},
        {"the float above a hundredth", std::nextafter(0.01f, 1.0f), true},
        {"far", 1234.5f, true},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, DistanceShown(c.distance)) << c.name;
}

TEST(DistanceStep, IsAThousandthOfTheDistance) {
    EXPECT_EQ(0.25f, DistanceStep(250.0f));
    EXPECT_EQ(0.001f, DistanceStep(1.0f));
}

TEST(SlideAlongSight, PutsTheNodeAtTheDistanceOnTheCamerasLineThroughIt) {
    struct Case {
        const char* name;
        Point3 camera, node;
        float distance;
        Point3 moved;
    };
    const Case cases[] = {
        {"twice as far", {0, 0, 0}, {3, 4, 0}, 10, {6, 8, 0}},
        {"nearer", {10, 20, 30}, {10, 20, 40}, 5, {10, 20, 35}},
        {"farther along a slanted line", {1, 1, 1}, {1, -2, 5}, 10, {1, -5, 9}},
        {"onto the camera", {2, 3, 4}, {5, 7, 4}, 0, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 moved(99, 99, 99);
        ASSERT_TRUE(SlideAlongSight(c.camera, c.node, c.distance, moved));
        ExpectNear(c.moved, moved, 1e-5f, "moved");
    }
}

TEST(SlideAlongSight, ANodeOnTheCameraHasNoLineAndStays) {
    Point3 moved(99, 99, 99);
    EXPECT_FALSE(SlideAlongSight({2, 3, 4}, {2, 3, 4}, 10.0f, moved));
    EXPECT_EQ(Point3(99, 99, 99), moved) << Text(moved);
}

}  // namespace
