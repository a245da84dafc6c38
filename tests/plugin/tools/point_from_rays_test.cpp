// The geometry of the two-view pick (ray of a pick, pair test, the point two
// rays aim at), without a host.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "point_from_rays.h"
#include "assert_recorder.h"
#include "float_bits.h"
#include "near.h"

namespace {

using support::ExpectNear;
using support::FloatFromBits;
using support::Text;

// The direction has unit length as long as the target lies apart from the eye, which holds for
// each pair passed in these tests.
Ray RayThrough(const Point3& eye, const Point3& target) { return {eye, Normalize(target - eye)}; }

// The length of (1, 1, 0) and of (-1, 1, 0); dividing by it turns those diagonals into unit
// directions.
const float kRoot2 = std::sqrt(2.0f);
const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

Matrix3 Identity() {
    Matrix3 m;
    m.IdentityMatrix();
    return m;
}

// A view from an eye turned about y by `angle`: the world-to-view matrix is
// the inverse of the eye's own transform.
Matrix3 ViewFrom(const Point3& eye, float angle) {
    // Row 3 of the eye's own transform is the eye's position, so the inverse takes the eye to the
    // view's origin. The translation goes in after the turn and is not itself turned.
    Matrix3 eyeTm = RotateYMatrix(angle);
    eyeTm.SetTranslation(eye);
    return Inverse(eyeTm);
}

// Views at the float limit. Their inverses are beyond float: an eye at
// 3.4e38 on every axis, turned, is further out than a float reaches; a
// view's rows scaled by 1e13, or by 1e-20, have a determinant past float
// range either way, which Inverse takes as none.
Matrix3 ViewOfAnEyeBeyondFloatRange() {
    // Each value of this view is finite. The trouble shows in the inverse: turned back by 0.7, one
    // coordinate of the eye is about 3.4e38 * (0.765 + 0.644) = 4.8e38 in size, over a float's
    // limit of about 3.4028e38.
    Matrix3 view = RotateZMatrix(0.7f);
    view.SetTranslation({3.4e38f, 3.4e38f, 3.4e38f});
    return view;
}
// The determinant is the cube of the scale: 1e13 gives 1e39, over a float's limit, and 1e-20 gives
// 1e-60, which a float rounds to zero. A scale of 0 gives rows of zero and a determinant of
// exactly zero.
Matrix3 ViewScaledBy(float scale) {
    return Matrix3({scale, 0, 0}, {0, scale, 0}, {0, 0, scale}, {5, 5, 5});
}

// --- The estimate ------------------------------------------------------------------

struct EstimateCase {
    // The rays and the point expected of them. For rays that miss each other the point lies
    // halfway between the spots where they cross the plane through M.
    const char* name;
    Ray first, second;
    Point3 point;
};

// A user may pick in either view first, so the order of the rays must not move the point. The
// swapped result is held against the forward one, which is itself held against the expected point.
TEST(EstimatePointFromRays, GivesThePointBothRaysAimAtInEitherOrder) {
    const Point3 target(3.0f, -2.0f, 5.0f);
    const Point3 p1(0, 0, 0), p2(2, 0, 0);
    const std::vector<EstimateCase> cases = {
        {"rays that meet", {p1, Point3(1, 1, 0) / kRoot2}, {p2, Point3(-1, 1, 0) / kRoot2}, {1, 1, 0}},
        {"rays that miss", {p1, Point3(1, 1, 0) / kRoot2}, {p2, {-2.0f / 3, 2.0f / 3, 1.0f / 3}},
         {1.05573f, 1.0f, 0.23607f}},
        {"rays that meet off the axes", RayThrough({0, 0, 0}, target), RayThrough({10, 4, -1}, target), target},
        {"eyes far from the origin", RayThrough({-40, 25, 12}, target), RayThrough({30, 20, 8}, target), target},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RayEstimate forward = EstimatePointFromRays(c.first, c.second);
        EXPECT_TRUE(forward.GivesPoint());
        ExpectNear(c.point, forward.R, 1e-4f, "first, second:");
        const RayEstimate swapped = EstimatePointFromRays(c.second, c.first);
        EXPECT_TRUE(swapped.GivesPoint());
        ExpectNear(forward.R, swapped.R, 1e-4f, "second, first:");
    }
}

// Follows the steps for rays that miss. The first ray leaves the baseline at 45 degrees, so tA =
// 1; the second rises 0.745 for each 0.667 along, so tB = 1.11803. Then k = tB / (tA + tB) =
// 1.11803 / 2.11803 = 0.52786, and M lies at 2 * 0.52786 = 1.05573 along the baseline. The rays
// cross the plane through M at X1 and X2, and R is the middle of the two.
TEST(EstimatePointFromRays, WorkedCasesGoThroughThePlaneAcrossTheBaseline) {
    struct Case {
        const char* name;
        Ray second;  // the first is from the origin along (1, 1, 0)
        float tB, k;
        // M is where the plane cuts the baseline, X1 and X2 are where the first and second ray
        // cross the plane, and R = (X1 + X2) / 2.
        Point3 M, X1, X2, R;
    };
    const std::vector<Case> cases = {
        {"rays that meet", {{2, 0, 0}, Point3(-1, 1, 0) / kRoot2}, 1.0f, 0.5f, {1, 0, 0}, {1, 1, 0}, {1, 1, 0},
         {1, 1, 0}},
        {"rays that miss", {{2, 0, 0}, {-2.0f / 3, 2.0f / 3, 1.0f / 3}}, 1.11803f, 0.52786f, {1.05573f, 0, 0},
         {1.05573f, 1.05573f, 0}, {1.05573f, 0.94427f, 0.47214f}, {1.05573f, 1.0f, 0.23607f}},
    };
    const Ray first{{0, 0, 0}, Point3(1, 1, 0) / kRoot2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RayEstimate r = EstimatePointFromRays(first, c.second);
        // Both cases have their eyes at (0, 0, 0) and (2, 0, 0), so the baseline's length a, its
        // unit direction u and the first ray's tA are the same for both and stand here as
        // constants.
        EXPECT_FLOAT_EQ(2.0f, r.a);
        ExpectNear({1, 0, 0}, r.u, 1e-6f, "u");
        EXPECT_NEAR(1.0f, r.tA, 1e-5f);
        EXPECT_NEAR(c.tB, r.tB, 1e-5f);
        EXPECT_NEAR(c.k, r.k, 1e-5f);
        ExpectNear(c.M, r.M, 1e-5f, "M");
        // The plane is the set of points X with u . X + e = 0. As it goes through M and u is (1,
        // 0, 0), e is -M.x.
        EXPECT_NEAR(-c.M.x, r.e, 1e-5f);
        ExpectNear(c.X1, r.X1, 1e-5f, "X1");
        ExpectNear(c.X2, r.X2, 1e-5f, "X2");
        ExpectNear(c.R, r.R, 1e-5f, "R");
    }
}

// A pair the estimate cannot place, and what it is.
struct DegenerateCase {
    const char* name;
    Ray first, second;
    // How many failed asserts the call must report: 1 where the eyes count as the same point, 0
    // where the pair is refused without dividing by zero.
    int assertsReported;
};

// A ray from a pick in a window of no width.
Ray RayFromZeroWidthWindow() {
    Matrix3 view;
    view.IdentityMatrix();
    // The pick's x and the width are both 0, while the height is an ordinary 20, so the width
    // alone spoils the direction.
    return RayOfPick(view, 1.0f, {0, 10}, 0, 20);
}

// Eyes count as one point when their distance is lost in the rounding of their coordinates, not
// just when they are equal. Near 170 neighbouring floats are about 1.5e-5 apart, while near 3e6
// they are 0.25 apart, so a whole unit there is just four steps. Near the origin, where floats lie
// much closer, eyes less than a millionth apart are refused as well.
TEST(EstimatePointFromRays, DegeneratePairsGiveNoPoint) {
    const Point3 p1(0, 0, 0), p2(2, 0, 0);
    const Point3 diagonal = Point3(1, 1, 0) / kRoot2;
    const Point3 slanted = Normalize({1, 2, -3});
    const std::vector<DegenerateCase> cases = {
        {"eyes that coincide", {p1, diagonal}, {p1, {0, 1, 0}}, 1},
        {"eyes a rounding apart", {{170, -190, 100}, diagonal},
         {{std::nextafter(170.0f, 200.0f), -190, std::nextafter(100.0f, 0.0f)}, slanted}, 1},
        {"eyes far out, a few ulps apart", {{-3e6f, 2e6f, 1e6f}, diagonal}, {{-3e6f + 1.0f, 2e6f - 0.5f, 1e6f}, slanted}, 1},
        {"eyes near the origin, less than a millionth apart", {{5e-7f, 0, 0}, diagonal}, {{0, 5e-7f, 0}, slanted}, 1},
        {"eyes at 3e38 a rounding apart, too far apart to square", {{3e38f, 0, 0}, diagonal},
         {{3e38f, 1e25f, 0}, slanted}, 1},
        {"rays facing each other along the baseline (tA + tB = 0)", {p1, {1, 0, 0}}, {p2, {-1, 0, 0}}, 0},
        {"first ray across the baseline (u . d1 = 0)", {p1, {0, 1, 0}}, {p2, Point3(-1, 1, 0) / kRoot2}, 0},
        {"second ray across the baseline (u . d2 = 0)", {p1, diagonal}, {p2, {0, 1, 0}}, 0},
        {"first pick in a window of no width", RayFromZeroWidthWindow(), {p2, Point3(-1, 1, 0) / kRoot2}, 0},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reported;
        RayEstimate r;
        {
            // The recorder lives just around the call, so it sees the asserts of the estimate
            // alone. What it caught must be taken out before the block ends, as the checks come
            // after it is gone.
            support::AssertRecorder asserts;
            r = EstimatePointFromRays(c.first, c.second);
            reported = asserts.Reported();
        }
        EXPECT_FALSE(r.GivesPoint()) << "R = " << Text(r.R) << ", tA + tB = " << r.tA + r.tB
                                     << ", u.d1 = " << r.uDotD1 << ", u.d2 = " << r.uDotD2;
        EXPECT_EQ(size_t(c.assertsReported), reported.size());
        // A failed EXPECT does not end the test, so the list may still be empty here and its first
        // element must not be read unasked.
        if (c.assertsReported && !reported.empty()) {
            // The report is of a Point3 divided by zero, which is how eyes that count as the same
            // point show up. The text is compared whole, so a change to it in the assert fails
            // these cases.
            EXPECT_EQ("319 point3.h operator / f != 0.0f", reported[0]);
        }
    }
}

// Unlike coinciding eyes, these pairs must be turned down without a single assert. Finite input
// can still overflow on the way: eyes at 3.4e38 and -3.4e38 differ by more than a float holds,
// 2e20 squared is 4e40, and the direction (3e38, 3e38, 0) is about 4.2e38 long.
TEST(EstimatePointFromRays, PairsAtTheFloatLimitAreRefusedBeforeTheyDivide) {
    const Point3 p1(0, 0, 0), p2(2, 0, 0);
    const Point3 diagonal = Point3(1, 1, 0) / kRoot2;
    const Point3 across = Point3(-1, 1, 0) / kRoot2;
    // An ordinary view with an eye well in range, so that in the case using it the field of view
    // is the one bad input.
    const Matrix3 turned = ViewFrom({0, 0, 10}, 0.2f);
    const std::vector<DegenerateCase> cases = {
        {"first eye beyond float range", {{kInfinity, 0, 0}, diagonal}, {p2, across}, 0},
        {"second eye beyond float range", {p1, diagonal}, {{-kInfinity, kInfinity, 0}, across}, 0},
        {"an eye that is no number", {{kNaN, 0, 0}, diagonal}, {p2, across}, 0},
        {"eyes at the float limit on either side", {{3.4e38f, 0, 0}, diagonal}, {{-3.4e38f, 0, 0}, across}, 0},
        {"eyes 2e20 apart, too far apart to square", {{1e20f, 0, 0}, diagonal}, {{-1e20f, 0, 0}, across}, 0},
        {"a direction beyond float range", {p1, {kInfinity, 1, 0}}, {p2, across}, 0},
        {"a direction too long to measure", {p1, {3e38f, 3e38f, 0}}, {p2, across}, 0},
        {"no direction", {p1, {0, 0, 0}}, {p2, across}, 0},
        {"the ray of a view whose eye is beyond float range",
         RayOfPick(ViewOfAnEyeBeyondFloatRange(), 0.8f, {200, 150}, 400, 300), {p2, across}, 0},
        // Inverse gives zeros for the scaled view, and so an eye at the origin.
        {"the ray of a view scaled past float range, beside an eye at the origin",
         RayOfPick(ViewScaledBy(1e13f), 0.8f, {200, 150}, 400, 300), {p1, across}, 0},
        {"the ray of a view scaled below float range, beside an eye at the origin",
         RayOfPick(ViewScaledBy(1e-20f), 0.8f, {200, 150}, 400, 300), {p1, across}, 0},
        {"a second ray from a view whose eye is beyond float range", RayThrough({0, -50, 0}, {1, 1, 1}),
         RayOfPick(ViewOfAnEyeBeyondFloatRange(), 1.5f, {0, 0}, 400, 300), 0},
        {"a second ray through a field of view of no number", RayThrough({0, -50, 0}, {1, 1, 1}),
         RayOfPick(turned, kNaN, {10, 20}, 400, 300), 0},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reported;
        RayEstimate r;
        {
            support::AssertRecorder asserts;
            r = EstimatePointFromRays(c.first, c.second);
            reported = asserts.Reported();
        }
        EXPECT_FALSE(r.GivesPoint()) << "R = " << Text(r.R);
        // The message is put together only when the check fails, so the first element is read only
        // when there is one.
        EXPECT_TRUE(reported.empty()) << reported.size() << " reported, the first " << reported[0];
    }
}

// The other side of the limit for coinciding eyes: a baseline is short only in relation to the
// rounding at its place. At 3e19 floats are about 2.2e12 apart, so 3e15 is more than a thousand
// steps, and its square, 9e30, still fits a float.
TEST(EstimatePointFromRays, ShortBaselinesWellAboveRoundingStillGiveTheirPoint) {
    struct Case {
        const char* name;
        Point3 p1, p2, target;
        // Set for each case, since the error grows with the coordinates: 1e13 is just a few float
        // steps at 3e19, while 1e-6 is wanted near the origin.
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"a hundredth apart at a hundred", {100, 0, 0}, {100.01f, 0, 0}, {100.005f, 0.5f, 0.25f}, 1e-3f},
        {"a thousandth apart near the origin", {0, 0, 0}, {0, 0, 1e-3f}, {2e-3f, 1e-3f, 5e-4f}, 1e-6f},
        {"3e15 apart at 3e19", {3e19f, 0, 0}, {3e19f, 3e15f, 0}, {3.0001e19f, 1.5e15f, 0}, 1e13f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reported;
        RayEstimate r;
        {
            support::AssertRecorder asserts;
            r = EstimatePointFromRays(RayThrough(c.p1, c.target), RayThrough(c.p2, c.target));
            reported = asserts.Reported();
        }
        EXPECT_TRUE(reported.empty()) << reported.size() << " reported, the first " << reported[0];
        EXPECT_TRUE(r.GivesPoint()) << "a = " << r.a << ", R = " << Text(r.R);
        ExpectNear(c.target, r.R, c.tolerance, "R");
    }
}

// A ray along the baseline makes an angle of zero with it, so its tangent is 0. With tA = 0 the
// plane goes through the second eye (k = 1), with tB = 0 through the first (k = 0), and the point
// is that eye. acosf gives NaN for an argument above 1, and a NaN angle would spoil the point.
TEST(EstimatePointFromRays, RaysAlongTheBaselineMeetAtTheOtherEyeDespiteRounding) {
    // On this baseline the unit vectors' dot product rounds to just above 1.
    const Point3 p1(0, 0, 0), p2(1, 1, 4);
    const Point3 u = (p2 - p1) / Length(p1 - p2);
    struct Case {
        const char* name;
        Ray first, second;
        float cosine;  // the acosf argument that rounding pushed past 1
        Point3 point;
    };
    const std::vector<Case> cases = {
        {"first ray aims at the second eye", RayThrough(p1, p2), {p2, {0, 1, 0}}, DotProd(u, Normalize(p2 - p1)), p2},
        {"second ray aims at the first eye", {p1, {0, 1, 0}}, RayThrough(p2, p1), DotProd(-u, Normalize(p1 - p2)), p1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the case itself: if the cosine no longer rounds past 1, the checks below would
        // pass without trying the edge. ASSERT ends the test there.
        ASSERT_GT(c.cosine, 1.0f) << "the case no longer reaches past 1";
        const RayEstimate r = EstimatePointFromRays(c.first, c.second);
        EXPECT_TRUE(r.GivesPoint()) << "R = " << Text(r.R) << ", tA = " << r.tA << ", tB = " << r.tB;
        ExpectNear(c.point, r.R, 1e-4f, "R");
    }
}

// --- The ray of a pick --------------------------------------------------------------

struct PickRayCase {
    const char* name;
    Matrix3 viewMatrix;
    // In radians, across the window's width: at a quarter turn the left and right edges lie 45
    // degrees off the centre.
    float fov;
    // Counted from the top left corner with y growing downward, so in a 200 by 100 window (0, 100)
    // is the bottom left.
    ScreenPoint pixel;
    int width, height;
    Point3 origin, direction;
};

// Offsets in both directions are divided by half the width. At a quarter turn in a 200 by 100
// window the top edge is 50 / 100 = 0.5 up, giving (0, 0.5, -1) / 1.118. The bottom left corner
// gives (-1, -0.5, -1) / 1.5. The view looks down its own -z, hence the minus on z.
TEST(RayOfPick, StartsAtTheEyeAndPassesThroughThePixel) {
    const float quarterTurn = 1.5707963705f;
    const Matrix3 turned = ViewFrom({5, -3, 8}, 0.6f);
    const std::vector<PickRayCase> cases = {
        {"centre pixel, identity view", Identity(), 0.8f, {320, 240}, 640, 480, {0, 0, 0}, {0, 0, -1}},
        {"centre pixel, turned view", turned, 0.8f, {100, 50}, 200, 100, {5, -3, 8},
         {-std::sin(0.6f), 0, -std::cos(0.6f)}},
        {"right edge is half the field of view off", Identity(), quarterTurn, {200, 50}, 200, 100, {0, 0, 0},
         {0.70710678f, 0, -0.70710678f}},
        {"top edge is scaled by the half width", Identity(), quarterTurn, {100, 0}, 200, 100, {0, 0, 0},
         {0, 0.4472136f, -0.8944272f}},
        {"bottom left corner", Identity(), quarterTurn, {0, 100}, 200, 100, {0, 0, 0},
         {-0.66666667f, -0.33333333f, -0.66666667f}},
    };
    for (const PickRayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray = RayOfPick(c.viewMatrix, c.fov, c.pixel, c.width, c.height);
        ExpectNear(c.origin, ray.origin, 1e-5f, "origin");
        ExpectNear(c.direction, ray.direction, 1e-5f, "direction");
        EXPECT_NEAR(1.0f, Length(ray.direction), 1e-5f);
    }
}

// A view that Inverse answers with zeros would otherwise seem to have its eye at the origin, a
// place a real eye can have. NaN in each component marks the ray as no ray, and
// EstimatePointFromRays refuses it.
TEST(RayOfPick, AViewWithNoInverseInFloatGivesARayOfNaN) {
    const struct {
        const char* name;
        Matrix3 view;
    } cases[] = {
        {"an eye beyond float range", ViewOfAnEyeBeyondFloatRange()},
        {"rows scaled past float range", ViewScaledBy(1e13f)},
        {"rows scaled below float range", ViewScaledBy(1e-20f)},
        {"rows of zero", ViewScaledBy(0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray = RayOfPick(c.view, 0.8f, {200, 150}, 400, 300);
        EXPECT_TRUE(std::isnan(ray.origin.x) && std::isnan(ray.origin.y) && std::isnan(ray.origin.z))
            << Text(ray.origin);
        EXPECT_TRUE(std::isnan(ray.direction.x) && std::isnan(ray.direction.y) && std::isnan(ray.direction.z))
            << Text(ray.direction);
    }
}

TEST(RayOfPick, WindowOfNoWidthGivesNoFiniteDirection) {
    const Ray ray = RayFromZeroWidthWindow();
    // One component that is infinite or NaN is enough to pass; which one it is stays open.
    EXPECT_FALSE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) &&
                 std::isfinite(ray.direction.z))
        << Text(ray.direction);
}

// --- The pair test ---------------------------------------------------------------------

TEST(PairRejected, SameViewOrViewVectorsBelowTheThreshold) {
    // The two bit patterns differ by one, so these are neighbouring floats with none between them.
    // They pin the comparison: a dot product equal to the threshold is accepted, the next one down
    // is rejected.
    const float threshold = FloatFromBits(0x3DA3D70A);
    const float belowThreshold = FloatFromBits(0x3DA3D709);
    struct Case {
        const char* name;
        Matrix3 second;      // the first view is the identity
        // Handed in apart from the matrix and not always of unit length. Against (0, 0, 1) the dot
        // product is just z, so the threshold cases reach the comparison without rounding.
        Point3 secondVector; // the first's is (0, 0, 1)
        bool rejected;
    };
    const Matrix3 elsewhere = ViewFrom({4, 0, 0}, 0.3f);
    Matrix3 sameRowsOtherFlags = Identity();
    // Rows decide whether two views are the same. A difference in flags alone must not let a pair
    // of equal views through.
    sameRowsOtherFlags.flags = 0;
    const std::vector<Case> cases = {
        {"same view", Identity(), {0, 0, 1}, true},
        {"same rows, other flags", sameRowsOtherFlags, {0, 0, 1}, true},
        {"another view looking the same way", elsewhere, {0, 0, 1}, false},
        {"dot product exactly at the threshold", elsewhere, {0, 0.9f, threshold}, false},
        {"dot product just below the threshold", elsewhere, {0, 0.9f, belowThreshold}, true},
        {"views facing each other", elsewhere, {0, 0, -1}, true},
    };
    // The dot product counts with its sign: views facing each other give -1 and are rejected,
    // though their lines of sight are parallel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rejected, PairRejected(Identity(), {0, 0, 1}, c.second, c.secondVector));
    }
}

TEST(ViewVectorOf, IsTheThirdRowMadeUnitLength) {
    // Row and column differ here on purpose: the third row (0, 6, 8) has length 10 and gives (0,
    // 0.6, 0.8), whereas the third column would give (0, 0, 1). The position in the last row plays
    // no part.
    const Matrix3 scaled({2, 0, 0}, {0, 2, 0}, {0, 6, 8}, {1, 2, 3});
    ExpectNear({0, 0.6f, 0.8f}, ViewVectorOf(scaled), 1e-6f, "scaled");
    ExpectNear({0, 0, 1}, ViewVectorOf(Identity()), 1e-6f, "identity");
}

}  // namespace
