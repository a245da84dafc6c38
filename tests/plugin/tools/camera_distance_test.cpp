// The camera distance's geometry: what the spinner shows and the slide that
// sets it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera_distance.h"
#include "float_bits.h"
#include "near.h"

namespace {

using support::ExpectNear;
using support::Text;

TEST(CameraDistance, IsTheLengthBetweenThePositions) {
    // The offsets are 3, 4 and 0, so the length is exactly 5 and can be compared without a
    // tolerance. Swapping the ends must not change it.
    EXPECT_EQ(5.0f, CameraDistance({1, 2, 3}, {4, 6, 3}));
    EXPECT_EQ(5.0f, CameraDistance({4, 6, 3}, {1, 2, 3}));
    EXPECT_EQ(0.0f, CameraDistance({1, 2, 3}, {1, 2, 3}));
}

// Distances and positions measured in double, where nothing overflows.
double DistanceInDouble(const Point3& a, const Point3& b) {
    // Casting the first operand makes the subtraction itself run in double. Even an offset of 6e38
    // squares to about 3.6e77, far inside double's range.
    const double x = double(a.x) - b.x, y = double(a.y) - b.y, z = double(a.z) - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

TEST(CameraDistance, NodesFarBeyondWhereTheSquaresOverflowAreMeasured) {
    struct Case {
        const char* name;
        Point3 camera, node;
    };
    // Each case has an offset that fits a float but whose square does not: 2e19 squared is 4e38,
    // above the largest float of about 3.4e38. The last case reaches an offset of 2e38 by
    // subtracting coordinates of opposite sign.
    const Case cases[] = {
        {"1e20 along x", {0, 0, 0}, {1e20f, 0, 0}},
        {"2e19 each way", {10, 20, 30}, {2e19f, -2e19f, 2e19f}},
        {"camera and node far out on either side", {-1e38f, 5, 0}, {1e38f, 0, 1e38f}},
    };
    for (const Case& c : cases) {
        const float d = CameraDistance(c.camera, c.node);
        // The ratio is checked, not the difference, because an absolute tolerance means nothing at
        // these magnitudes.
        EXPECT_NEAR(1.0, d / DistanceInDouble(c.camera, c.node), 1e-6) << c.name << ": " << d;
    }
}

TEST(CameraDistance, ADistanceNoFloatHoldsIsInfiniteAndNotShown) {
    // The true distance is 6e38, which exceeds the float range, so infinity is the expected result
    // and the display test has to reject it.
    const float d = CameraDistance({-3e38f, 0, 0}, {3e38f, 0, 0});
    EXPECT_TRUE(std::isinf(d)) << d;
    EXPECT_FALSE(DistanceShown(d));
}

TEST(CameraDistance, OrdinaryDistancesKeepTheirBits) {
    // Exact bits pin the rounding of the ordinary path, so handling for huge values must not
    // disturb it. In the second case the squares add up to about 2e38, still just inside the float
    // range.
    EXPECT_EQ(0x43878807u, support::BitsOf(CameraDistance({170, -190, 100}, {45, 35, 15})));
    EXPECT_EQ(0x5F4442F5u, support::BitsOf(CameraDistance({0, 0, 0}, {1e19f, 0, 1e19f})));
}

TEST(DistanceShown, OnlyAboveAHundredth) {
    struct Case {
        const char* name;
        float distance;
        bool shown;
    };
    // The bound is strict: 0.01f itself is refused and the very next float accepted. NaN and
    // infinity are refused, yet the largest finite float passes.
    const Case cases[] = {
        {"zero", 0.0f, false},
        {"a hundredth", 0.01f, false},
        {"the float above a hundredth", std::nextafter(0.01f, 1.0f), true},
        {"far", 1234.5f, true},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
        {"infinite", std::numeric_limits<float>::infinity(), false},
        {"the largest float", std::numeric_limits<float>::max(), true},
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
    // The offset from camera to node is scaled by distance over length. In the slanted case the
    // offset (0, -3, 4) has length 5, so a distance of 10 doubles it to (0, -6, 8) and lands on
    // (1, -5, 9). A requested distance of zero succeeds and lands on the camera itself.
    const Case cases[] = {
        {"twice as far", {0, 0, 0}, {3, 4, 0}, 10, {6, 8, 0}},
        {"nearer", {10, 20, 30}, {10, 20, 40}, 5, {10, 20, 35}},
        {"farther along a slanted line", {1, 1, 1}, {1, -2, 5}, 10, {1, -5, 9}},
        {"onto the camera", {2, 3, 4}, {5, 7, 4}, 0, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker no case expects, so a result that was never written shows up.
        Point3 moved(99, 99, 99);
        ASSERT_TRUE(SlideAlongSight(c.camera, c.node, c.distance, moved));
        ExpectNear(c.moved, moved, 1e-5f, "moved");
    }
}

TEST(SlideAlongSight, ANodeOnTheCameraHasNoLineAndStays) {
    Point3 moved(99, 99, 99);
    // With a zero offset there is no direction to slide along. The call reports false and must
    // leave the output untouched.
    EXPECT_FALSE(SlideAlongSight({2, 3, 4}, {2, 3, 4}, 10.0f, moved));
    EXPECT_EQ(Point3(99, 99, 99), moved) << Text(moved);
}

TEST(SlideAlongSight, FarNodesSlideToTheDistanceOnTheirLine) {
    struct Case {
        const char* name;
        Point3 camera, node;
        float distance;
    };
    // In the last case the x offset alone is 6e38, too large for a float, yet the slide must
    // succeed because the landing point itself fits.
    const Case cases[] = {
        {"from 1e20 to 100", {0, 0, 0}, {1e20f, 0, 0}, 100},
        {"from 2e19 each way to 5e19", {10, 20, 30}, {2e19f, -2e19f, 2e19f}, 5e19f},
        {"from 1e20 to 999999", {-5, 7, 1}, {3e19f, 1e20f, -4e19f}, 999999},
        {"from across the float range to 1e37", {-3e38f, 1e38f, 0}, {3e38f, 0, 2e38f}, 1e37f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 moved(99, 99, 99);
        ASSERT_TRUE(SlideAlongSight(c.camera, c.node, c.distance, moved));
        ASSERT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.y) && std::isfinite(moved.z)) << Text(moved);
        // A success must leave the node apart from the camera; this also keeps the division by the
        // new distance below meaningful.
        EXPECT_NE(c.camera, moved) << Text(moved);
        const double along = DistanceInDouble(c.camera, moved);
        EXPECT_NEAR(1.0, along / c.distance, 1e-5) << Text(moved);
        // On the camera's line through the node, on the node's side.
        const double full = DistanceInDouble(c.camera, c.node);
        // Compares the unit directions from the camera to the old and new positions. Signs count,
        // so a node slid out behind the camera would fail although its distance is right.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((double(c.node[k]) - c.camera[k]) / full, (double(moved[k]) - c.camera[k]) / along, 1e-5)
                << "coordinate " << k << " of " << Text(moved);
    }
}

TEST(SlideAlongSight, ASlideThatCannotLandApartFromTheCameraOrInsideTheFloatsLeavesTheNode) {
    struct Case {
        const char* name;
        Point3 camera, node;
        float distance;
    };
    // Near 1e10 neighbouring floats are 1024 apart, so adding 1 rounds back to the camera. Near
    // 3e38 they are about 2e31 apart, which swallows 100 as well. In the last case the landing
    // would be at 4e38, past the largest float.
    const Case cases[] = {
        {"a distance that rounds onto the camera", {1e10f, 0, 0}, {1.1e10f, 0, 0}, 1},
        {"a distance that the camera's far coordinates swallow", {-3e38f, 0, 0}, {3e38f, 0, 0}, 100},
        {"a landing beyond the largest float", {3e38f, 0, 0}, {3.2e38f, 0, 0}, 1e38f},
    };
    for (const Case& c : cases) {
        Point3 moved(99, 99, 99);
        EXPECT_FALSE(SlideAlongSight(c.camera, c.node, c.distance, moved)) << c.name;
        // A refused slide must not write even part of the result.
        EXPECT_EQ(Point3(99, 99, 99), moved) << c.name << ": " << Text(moved);
    }
}

TEST(SlideAlongSight, OrdinarySlidesKeepTheirBits) {
    Point3 moved;
    ASSERT_TRUE(SlideAlongSight({170, -190, 100}, {45, 35, 15}, 123.4f, moved));
    EXPECT_EQ(0x42E2304Eu, support::BitsOf(moved.x)) << moved.x;
    EXPECT_EQ(0xC2AF23C1u, support::BitsOf(moved.y)) << moved.y;
    EXPECT_EQ(0x42753775u, support::BitsOf(moved.z)) << moved.z;
    // The squared offsets again sum to about 2e38, so no overflow occurs. The expected y bits are
    // all zero, which admits positive zero but not negative zero.
    ASSERT_TRUE(SlideAlongSight({1e19f, 0, 0}, {0, 0, 1e19f}, 5e18f, moved));
    EXPECT_EQ(0x5EB36CCBu, support::BitsOf(moved.x)) << moved.x;
    EXPECT_EQ(0x00000000u, support::BitsOf(moved.y)) << moved.y;
    EXPECT_EQ(0x5E4442F6u, support::BitsOf(moved.z)) << moved.z;
}

}  // namespace
