// The side views' geometry: the grid's frame for each side and its size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object_side_view.h"
#include "float_bits.h"
#include "near.h"

namespace {

using support::BitsOf;
using support::ExpectNear;
using support::Text;

struct SideCase {
    const char* name;
    ObjectSide side;
    Point3 x, y, z;  // the grid's axes for a node at the identity: z leaves the side
};

// Worked out with a box in front of you: the front face looks toward -y,
// the left one toward -x; the grid's y runs up the face for the four around.
const std::vector<SideCase> sideCases = {
    {"Top", ObjectSide::Top, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"Front", ObjectSide::Front, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"Left", ObjectSide::Left, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
    {"Right", ObjectSide::Right, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {"Back", ObjectSide::Back, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {"Bottom", ObjectSide::Bottom, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
};

Matrix3 Identity() {
    Matrix3 m;
    m.IdentityMatrix();
    return m;
}

TEST(SideGridTransform, TurnsTheGridSoThatItsNormalLeavesTheChosenSide) {
    for (const SideCase& c : sideCases) {
        SCOPED_TRACE(c.name);
        const Matrix3 grid = SideGridTransform(Identity(), c.side);
        ExpectNear(c.x, grid.Row(0), 1e-6f, "grid x");
        ExpectNear(c.y, grid.Row(1), 1e-6f, "grid y");
        ExpectNear(c.z, grid.Row(2), 1e-6f, "grid z");
        ExpectNear(Point3(0, 0, 0), grid.Row(3), 0.0f, "position");
        // A turn, never a mirror: the grid stays right-handed.
        ExpectNear(grid.Row(2), CrossProd(grid.Row(0), grid.Row(1)), 1e-6f, "x cross y");
    }
}

TEST(SideGridTransform, FollowsTheNodesTurnAndPositionButNotItsScale) {
    // A node scaled 2, 3, 4 along its axes, turned a quarter about z (x to y),
    // standing at (7, -8, 9): its unit axes are y, -x and z of the world.
    const Matrix3 node({0, 2, 0}, {-3, 0, 0}, {0, 0, 4}, {7, -8, 9});
    const Point3 nodeX(0, 1, 0), nodeY(-1, 0, 0), nodeZ(0, 0, 1);
    struct Case {
        ObjectSide side;
        Point3 normal;  // in the world
    };
    const Case cases[] = {
        {ObjectSide::Top, nodeZ},   {ObjectSide::Front, -nodeY}, {ObjectSide::Left, -nodeX},
        {ObjectSide::Right, nodeX}, {ObjectSide::Back, nodeY},   {ObjectSide::Bottom, -nodeZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(int(c.side)));
        const Matrix3 grid = SideGridTransform(node, c.side);
        ExpectNear(c.normal, grid.Row(2), 1e-6f, "normal");
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(1.0f, Length(grid.Row(r)), 1e-6f) << "row " << r << " of " << Text(grid);
        EXPECT_EQ(Point3(7, -8, 9), grid.Row(3)) << "the position stays as it was";
    }
}

TEST(SideTurnAngles, AreTheNearestFloatsToHalfPiAndPi) {
    EXPECT_EQ(0x3FC90FDBu, BitsOf(QuarterTurn));
    EXPECT_EQ(0xBFC90FDBu, BitsOf(-QuarterTurn));
    EXPECT_EQ(0x40490FDBu, BitsOf(HalfTurn));
}

TEST(GridSizeOf, TakesTheLengthAlongYAndTheWidthAlongX) {
    struct Case {
        const char* name;
        Box3 box;
        float length, width;
    };
    const Case cases[] = {
        {"off the origin", {{-2, -4, 1}, {8, 16, 31}}, 20, 10},
        {"flat in z", {{0, 0, 5}, {3, 7, 5}}, 7, 3},
        {"a point", {{1, 1, 1}, {1, 1, 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        const GridSize size = GridSizeOf(c.box);
        EXPECT_EQ(c.length, size.length) << c.name;
        EXPECT_EQ(c.width, size.width) << c.name;
    }
}

}  // namespace
