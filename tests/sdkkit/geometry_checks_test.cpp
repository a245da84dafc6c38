/*
 * Checks the finiteness and nearness tests for floats, points and matrices by spoiling one value
 * at a time, so that a check which skips a coordinate or a row fails for that very place.
 */
#include <gtest/gtest.h>

#include <limits>

#include "geometry_checks.h"

using sdkkit::IsFinite;
using sdkkit::Near;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A finite matrix with one value replaced; row 3 is the position.
Matrix3 WithValue(int row, int column, float value) {
    Matrix3 m({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6});
    m.m[row][column] = value;
    return m;
}

TEST(GeometryChecks, APointIsFiniteOnlyWhenEachCoordinateIs) {
    EXPECT_TRUE(IsFinite(Point3(1, -2, 3e38f)));
    for (int c = 0; c < 3; ++c) {
        for (float bad : {Inf, -Inf, NaN}) {
            Point3 p(1, 2, 3);
            p[c] = bad;
            EXPECT_FALSE(IsFinite(p)) << "coordinate " << c << " = " << bad;
        }
    }
}

TEST(GeometryChecks, AMatrixIsFiniteOnlyWhenEachOfItsTwelveValuesIs) {
    // Writes the 1 that is already there, so this is the unspoiled matrix.
    EXPECT_TRUE(IsFinite(WithValue(0, 0, 1)));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_FALSE(IsFinite(WithValue(r, c, NaN))) << "row " << r << ", column " << c;
            EXPECT_FALSE(IsFinite(WithValue(r, c, -Inf))) << "row " << r << ", column " << c;
        }
}

TEST(GeometryChecks, TheFlagsAreNotValues) {
    Matrix3 m = WithValue(0, 0, 1);
    // Sets every bit of the flags, which must not count against the twelve values.
    m.flags = ~0u;
    EXPECT_TRUE(IsFinite(m));
}

TEST(GeometryChecks, NearIsWithinTheToleranceOnEachCoordinate) {
    // The difference equals the tolerance exactly, as these values have no rounding: the limit
    // itself still counts as near.
    EXPECT_TRUE(Near(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(Near(1.0f, 1.5f, 0.25f));
    EXPECT_TRUE(Near(Point3(1, 2, 3), Point3(1.1f, 1.9f, 3), 0.125f));
    for (int c = 0; c < 3; ++c) {
        Point3 p(1, 2, 3);
        // The other two coordinates stay equal, so one that is off must be enough to refuse.
        p[c] += 1.0f;
        EXPECT_FALSE(Near(Point3(1, 2, 3), p, 0.5f)) << "coordinate " << c;
    }
}

// Infinity minus itself is NaN, and a comparison with NaN is false, so even equal infinities are
// not near, however wide the tolerance.
TEST(GeometryChecks, NothingIsNearAValueThatIsNoNumberNorAnInfinity) {
    EXPECT_FALSE(Near(NaN, NaN, 1e30f));
    EXPECT_FALSE(Near(Inf, Inf, 1e30f));
    EXPECT_FALSE(Near(Point3(NaN, 0, 0), Point3(NaN, 0, 0), 1e30f));
    EXPECT_FALSE(Near(Point3(0, 0, Inf), Point3(0, 0, Inf), 1e30f));
}

}  // namespace
