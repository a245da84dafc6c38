// Transforms as written: composed from and decomposed into their parts, and
// aimed.

#include "scene_fixture.h"

namespace {

// Transforms as written -----------------------------------------------------------

TEST(TransformPartsTest, DecomposeGivesBackWhatComposeTook) {
    const TransformParts cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{10, -20, 30}, {0, 0, 30}, {1, 1, 1}},
        {{1, 2, 3}, {10, -20, 130}, {2, 3, 4}},
        {{0, 0, 0}, {-170, 45, -60}, {0.5f, 0.5f, 0.5f}},
        {{5, 5, 5}, {30, 0, 0}, {-1, 2, 2}},  // mirrored
    };
    for (const TransformParts& c : cases) {
        SCOPED_TRACE("rot " + Text(c.rotationDegrees));
        const TransformParts got = DecomposeTransform(ComposeTransform(c));
        ExpectNear(c.position, got.position);
        ExpectNear(c.rotationDegrees, got.rotationDegrees, 1e-2f);
        ExpectNear(c.scale, got.scale);
    }
}

// A row's length is the node's scale even where its square lies outside
// what a float holds, above or below.
TEST(TransformPartsTest, ScalesBeyondASquaredFloatComeBackAsTheyWere) {
    const TransformParts cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1e30f, 1e30f, 1e30f}},
        {{1, 2, 3}, {10, -20, 130}, {1.85e19f, 2e19f, 3e38f}},
        {{0, 0, 0}, {30, 0, 0}, {-1e30f, 1e30f, 1e30f}},  // mirrored
        {{0, 0, 0}, {0, 45, 0}, {1e-25f, 1e-25f, 1e-25f}},
        {{5, 0, 0}, {0, 0, 60}, {1e-30f, 1e25f, 1}},
    };
    for (const TransformParts& c : cases) {
        SCOPED_TRACE("scale " + Text(c.scale) + ", rot " + Text(c.rotationDegrees));
        const TransformParts got = DecomposeTransform(ComposeTransform(c));
        ExpectNear(c.position, got.position);
        ExpectNear(c.rotationDegrees, got.rotationDegrees, 1e-2f);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(1.0, double(got.scale[i]) / c.scale[i], 1e-5) << Text(got.scale);
    }
}

TEST(TransformPartsTest, RotationsApplyAboutXThenYThenZ) {
    // (0, 1, 0) turned 90 about x becomes (0, 0, 1); then 90 about y: (1, 0, 0).
    const Matrix3 tm = ComposeTransform({{0, 0, 0}, {90, 90, 0}, {1, 1, 1}});
    ExpectNear({1, 0, 0}, Point3(0, 1, 0) * tm);
    // At a quarter turn about y the x and z turns share an axis; the matrix
    // still comes back whole.
    const Matrix3 locked = ComposeTransform({{0, 0, 0}, {20, 90, 30}, {1, 1, 1}});
    const Matrix3 back = ComposeTransform(DecomposeTransform(locked));
    for (int r = 0; r < 4; ++r) ExpectNear(locked.Row(r), back.Row(r), 1e-4f);
}

TEST(TransformPartsTest, LookAtLooksAlongLocalMinusZWithWorldZUp) {
    struct Case {
        Point3 eye, target, along, right;
    };
    const Case cases[] = {
        {{0, -100, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{100, 0, 50}, {0, 0, 50}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 100}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}},  // straight down: world +Y up
        // Differences whose squares, or the difference itself, a float cannot hold.
        {{0, -2e19f, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{3e38f, 0, 0}, {-3e38f, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1e-30f, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("eye " + Text(c.eye) + ", target " + Text(c.target));
        const Matrix3 tm = LookAtTransform(c.eye, c.target);
        ExpectNear(c.eye, tm.Translation());
        ExpectNear(c.along, -tm.Row(2));
        ExpectNear(c.right, tm.Row(0));
        EXPECT_GE(tm.Row(1).z, 0.0f);
        EXPECT_NEAR(1.0f, DotProd(CrossProd(tm.Row(0), tm.Row(1)), tm.Row(2)), kEps) << "right-handed";
    }
}

// Where the difference and its length fit a float, the aim is the one the
// host always gave, to the bit: the default scene's cameras stand where they stood.
TEST(TransformPartsTest, AnOrdinaryAimIsTheNormalisedDifference) {
    const std::pair<Point3, Point3> cases[] = {
        {{170, -190, 100}, {0, -10, 15}},
        {{-190, -170, 120}, {0, -10, 15}},
        {{0.001f, 0.002f, -0.003f}, {5, 5, 5}},
    };
    for (const auto& [eye, target] : cases) {
        const Point3 back = LookAtTransform(eye, target).Row(2);
        const Point3 want = Normalize(eye - target);
        EXPECT_TRUE(back.x == want.x && back.y == want.y && back.z == want.z)
            << Text(eye) << ": " << Text(back) << " for " << Text(want);
    }
}

}  // namespace
