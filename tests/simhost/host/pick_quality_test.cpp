// How well two lines of sight meet, and the point that best fits two clicks,
// against figures worked out by hand; and the host's measure of a pick made
// through the built plug-in, near the origin and far from it.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "pick_quality.h"
#include "resource.h"

using simhost::Approach;
using simhost::Line3d;
using simhost::Sight;
using simhost::V3d;

namespace {

const double Pi = 3.14159265358979323846;
const double Root2 = std::sqrt(2.0);

std::string Text(const V3d& p) {
    std::ostringstream out;
    out.precision(12);
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

void ExpectNear(const V3d& wanted, const V3d& found, double tolerance, const std::string& what) {
    EXPECT_LE(simhost::Length(wanted - found), tolerance)
        << what << ": wanted " << Text(wanted) << ", found " << Text(found);
}

// A view whose eye stands at `eye` with the given right, up and backward axes.
simhost::Affine3d WorldToView(const V3d& right, const V3d& up, const V3d& back, const V3d& eye) {
    simhost::Affine3d frame;
    frame.row[0] = right;
    frame.row[1] = up;
    frame.row[2] = back;
    frame.row[3] = eye;
    return simhost::Inverse(frame);
}

// A 400 x 300 view whose fov makes s * hw = 400: a pixel off centre turns
// the line by 1/400 of a unit at unit depth.
Sight SightAt(const simhost::Affine3d& worldToView, double x, double y) {
    Sight s;
    s.worldToView = worldToView;
    s.fov = 2.0 * std::atan(0.5);
    s.width = 400;
    s.height = 300;
    s.x = x;
    s.y = y;
    return s;
}

struct ApproachCase {
    const char* what;
    Line3d first, second;
    double miss, angleDegrees;
    V3d onFirst, onSecond;
};

TEST(ClosestApproach, MissAndAngleOfLinesWorkedOutByHand) {
    const double e = 1e-4;
    const ApproachCase cases[] = {
        // (0,0,0) along (1,1,0)/sqrt2 and (2,0,0) along (-1,1,0)/sqrt2 cross at (1,1,0), square on.
        {"lines that meet", {{0, 0, 0}, {1 / Root2, 1 / Root2, 0}}, {{2, 0, 0}, {-1 / Root2, 1 / Root2, 0}}, 0, 90,
         {1, 1, 0}, {1, 1, 0}},
        // Through (3,4,0) from (0,0,0) and (6,0,0): cos = (-9 + 16) / 25.
        {"lines that meet at a slant", {{0, 0, 0}, {0.6, 0.8, 0}}, {{6, 0, 0}, {-0.6, 0.8, 0}}, 0,
         std::acos(7.0 / 25.0) * 180 / Pi, {3, 4, 0}, {3, 4, 0}},
        // The x axis, and a line along y at height 13 through x = 5: nearest at (5,0,0) and (5,0,13).
        {"lines 13 apart", {{0, 0, 0}, {1, 0, 0}}, {{5, -10, 13}, {0, 1, 0}}, 13, 90, {5, 0, 0}, {5, 0, 13}},
        // The x axis, and (t, 1, e t) / |(1, 0, e)|: nearest where t = 0.
        {"nearly parallel lines", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, V3d(1, 0, e) * (1 / std::sqrt(1 + e * e))}, 1, std::atan(e) * 180 / Pi, {0, 0, 0}, {0, 1, 0}},
        // Parallel: no single nearest pair; the first line's origin and its foot on the second.
        {"parallel lines", {{0, 0, 0}, {0, 0, -1}}, {{3, 4, 7}, {0, 0, -1}}, 5, 0, {0, 0, 0}, {3, 4, 0}},
        {"lines seen from opposite sides", {{0, 0, 0}, {1, 0, 0}}, {{10, 2, 0}, {-1, 0, 0}}, 2, 180, {0, 0, 0},
         {0, 2, 0}},
    };
    for (const ApproachCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Approach a = simhost::ClosestApproach(c.first, c.second);
        EXPECT_NEAR(c.miss, a.miss, 1e-9);
        EXPECT_NEAR(c.angleDegrees, a.angleDegrees, 1e-9);
        ExpectNear(c.onFirst, a.onFirst, 1e-9, "nearest on the first");
        ExpectNear(c.onSecond, a.onSecond, 1e-9, "nearest on the second");
        // The order of the lines changes neither figure.
        const Approach swapped = simhost::ClosestApproach(c.second, c.first);
        EXPECT_NEAR(a.miss, swapped.miss, 1e-9);
        EXPECT_NEAR(a.angleDegrees, swapped.angleDegrees, 1e-9);
    }
}

struct PixelCase {
    double x, y;
    V3d direction;
};

// The identity view with a fov of pi/2 in a 200 x 100 window: the vertical
// distance from the centre is divided by the half width too.
TEST(LineOfSight, ThroughThePixelAsThePlugInBuildsIt) {
    const PixelCase cases[] = {
        {100, 50, {0, 0, -1}},
        {200, 50, {1 / Root2, 0, -1 / Root2}},
        {100, 0, {0, 0.5 / std::sqrt(1.25), -1 / std::sqrt(1.25)}},
        {0, 100, {-1 / std::sqrt(2.25), -0.5 / std::sqrt(2.25), -1 / std::sqrt(2.25)}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE("pixel (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        Sight s;
        s.fov = Pi / 2;
        s.width = 200;
        s.height = 100;
        s.x = c.x;
        s.y = c.y;
        const Line3d line = simhost::LineOfSight(s);
        ExpectNear({0, 0, 0}, line.origin, 1e-12, "eye");
        ExpectNear(c.direction, line.direction, 1e-12, "direction");
        // A point down the line shows at the clicked pixel again.
        double x = -1, y = -1;
        ASSERT_TRUE(simhost::ProjectToPixel(s, line.origin + line.direction * 37.0, x, y));
        EXPECT_NEAR(c.x, x, 1e-9);
        EXPECT_NEAR(c.y, y, 1e-9);
        EXPECT_FALSE(simhost::ProjectToPixel(s, line.origin - line.direction * 5.0, x, y)) << "behind the eye";
    }
}

TEST(LineOfSight, StartsAtTheEyeOfATurnedView) {
    // Looking along world +y from (13, -50, -50): right +x, up +z, back -y.
    const Sight s = SightAt(WorldToView({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {13, -50, -50}), 200 + 40, 150);
    const Line3d line = simhost::LineOfSight(s);
    ExpectNear({13, -50, -50}, line.origin, 1e-12, "eye");
    ExpectNear(simhost::Normalized({0.1, 1, 0}), line.direction, 1e-12, "40 px right of centre at s hw = 400");
}

// Two eyes at (-a, -a, 0) and (a, -a, 0) look at the origin, world z up. The
// first click is 10 px above the centre of its view, the second 10 px below:
// the half turn about world y swaps the two views and their clicks, so the
// best fit lies on the y axis, where z = 0 leaves each click 10 px off
// vertically, and y = 0 lines both up horizontally: the origin. The lines
// (-a,-a,0) + t(1,1,h) and (a,-a,0) + t(-1,1,-h), h = sqrt2 / 40, come
// nearest at t = a / (1 + h^2), 2 a h / sqrt(1 + h^2) apart, their midpoint at
// (0, -a h^2 / (1 + h^2), 0).
TEST(BestFitPoint, SymmetricClicksThatMissFitTheOrigin) {
    const double a = 100, h = Root2 / 40;
    const Sight first = SightAt(WorldToView(V3d(1, -1, 0) * (1 / Root2), {0, 0, 1}, V3d(-1, -1, 0) * (1 / Root2),
                                            {-a, -a, 0}),
                                200, 140);
    const Sight second = SightAt(WorldToView(V3d(1, 1, 0) * (1 / Root2), {0, 0, 1}, V3d(1, -1, 0) * (1 / Root2),
                                             {a, -a, 0}),
                                 200, 160);
    const Approach approach = simhost::ClosestApproach(simhost::LineOfSight(first), simhost::LineOfSight(second));
    EXPECT_NEAR(2 * a * h / std::sqrt(1 + h * h), approach.miss, 1e-9);
    ExpectNear({0, -a * h * h / (1 + h * h), 0}, approach.Midpoint(), 1e-9, "midpoint");

    const V3d best = simhost::BestFitPoint(first, second, approach.Midpoint());
    ExpectNear({0, 0, 0}, best, 1e-7, "best fit");
    EXPECT_NEAR(10, simhost::PixelError(first, best), 1e-6);
    EXPECT_NEAR(10, simhost::PixelError(second, best), 1e-6);

    // Measured with a marker of radius 5 at the midpoint, the figures agree.
    const simhost::PickQuality q = simhost::MeasurePick(first, second, approach.Midpoint(), 5);
    ExpectNear({0, 0, 0}, q.bestFit, 1e-7, "measured best fit");
    EXPECT_NEAR(a * h * h / (1 + h * h), q.markerToBestFit, 1e-7);
    EXPECT_GT(q.markerPixelError[0] * q.markerPixelError[0] + q.markerPixelError[1] * q.markerPixelError[1], 200.0)
        << "the midpoint fits the clicks worse than the best fit's 2 x 10 px";
}

TEST(BestFitPoint, ClicksOnOnePointFindItFromAnywhereNear) {
    // A near eye and one ten times as far, both seeing (3, 4, 5) at fractions of a pixel.
    const V3d target(3, 4, 5);
    const simhost::Affine3d nearView = WorldToView({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -20, 0});
    const simhost::Affine3d farView = WorldToView({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {200, 10, 0});
    Sight sights[2] = {SightAt(nearView, 0, 0), SightAt(farView, 0, 0)};
    for (Sight& s : sights) ASSERT_TRUE(simhost::ProjectToPixel(s, target, s.x, s.y));
    for (const V3d& start : {V3d(0, 0, 0), V3d(10, 10, 10), V3d(3, 20, 5)}) {
        SCOPED_TRACE("from " + Text(start));
        const V3d best = simhost::BestFitPoint(sights[0], sights[1], start);
        ExpectNear(target, best, 1e-7, "best fit");
    }
}

TEST(CameraWorldToView, IsTheInverseOfTheCameraFrameWithoutItsScale) {
    // Looking along world +y from (1e5, -2e5, 3e5), the rows scaled 2, 3 and 0.5.
    simhost::Affine3d frame;
    frame.row[0] = {2, 0, 0};
    frame.row[1] = {0, 0, 3};
    frame.row[2] = {0, -0.5, 0};
    frame.row[3] = {1e5, -2e5, 3e5};
    const simhost::Affine3d view = simhost::CameraWorldToView(frame);
    const struct {
        V3d world, seen;
    } cases[] = {
        {{1e5, -2e5, 3e5}, {0, 0, 0}},
        {{1e5 + 1, -2e5 + 10, 3e5 + 2}, {1, 2, -10}},
        {{1e5 - 0.125, -2e5 - 0.5, 3e5 + 0.25}, {-0.125, 0.25, 0.5}},
    };
    for (const auto& c : cases) ExpectNear(c.seen, view.Point(c.world), 1e-9, "seen at " + Text(c.world));
}

// A pick through the built plug-in in the stand-in host: two cameras around a
// point, each view clicked at the pixel where the point shows. The host's
// best fit is the optimum of the cameras' own transforms in double, wherever
// the point lies; the float view matrices the plug-in reads would move it
// by their rounding, the more the farther from the origin.
TEST(MeasuredPick, BestFitIsTheOptimumOfTheCamerasNearAndFarFromTheOrigin) {
    simhost::Host host;
    host.LoadPlugins("plugins");
    ASSERT_TRUE(host.OpenUtility("Oculaport")) << host.Plugins().Listing();
    simhost::Scene& scene = host.GetScene();
    const int views[2] = {1, 2};
    simhost::SimNode* cameras[2];
    for (int i = 0; i < 2; ++i) {
        cameras[i] = scene.MakeNode(scene.MakeObject(CameraSuperClass, simhost::CameraClassKey), i ? "EyeB" : "EyeA");
        cameras[i]->Object()->Params().Put(0, 0, 0.8f);
        host.ViewportAt(views[i]).LookThrough(cameras[i]);
    }
    for (const double offset : {1.0, 1e3, 1e5}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        const V3d target(offset, 0.37 * offset, -0.21 * offset);
        // Eyes 100 and 250 away, 70 degrees apart, each aimed a little aside.
        const V3d eyes[2] = {target + V3d(-60, -80, 10), target + V3d(150, -180, 70)};
        const V3d aims[2] = {target + V3d(3, 1, -2), target + V3d(-4, 2, 5)};
        simhost::Sight exact[2];
        for (int i = 0; i < 2; ++i) {
            cameras[i]->Transform().Set(
                0, simhost::LookAtTransform({float(eyes[i].x), float(eyes[i].y), float(eyes[i].z)},
                                            {float(aims[i].x), float(aims[i].y), float(aims[i].z)}));
            const Matrix3 m = cameras[i]->TransformAt(0);
            simhost::Affine3d frame;
            for (int row = 0; row < 4; ++row) frame.row[row] = {m.m[row][0], m.m[row][1], m.m[row][2]};
            for (int row = 0; row < 3; ++row) frame.row[row] = simhost::Normalized(frame.row[row]);
            const simhost::SimViewport& view = host.ViewportAt(views[i]);
            exact[i].worldToView = simhost::Inverse(frame);
            exact[i].fov = view.Fov(0);
            exact[i].width = view.Window().Width();
            exact[i].height = view.Window().Height();
            ASSERT_TRUE(simhost::ProjectToPixel(exact[i], target, exact[i].x, exact[i].y));
            exact[i].x = std::round(exact[i].x);
            exact[i].y = std::round(exact[i].y);
        }
        ASSERT_TRUE(host.PressControl(IDC_PICK_POINT));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(host.ClickViewport(views[i], {std::int32_t(exact[i].x), std::int32_t(exact[i].y)}));
        const simhost::PickQuality* q = host.LastPickQuality();
        ASSERT_NE(nullptr, q) << host.Log().Dump();

        const V3d optimum = simhost::BestFitPoint(
            exact[0], exact[1],
            simhost::ClosestApproach(simhost::LineOfSight(exact[0]), simhost::LineOfSight(exact[1])).Midpoint());
        ExpectNear(optimum, q->bestFit, 1e-6, "the host's best fit");
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(simhost::PixelError(exact[i], optimum), q->bestFitPixelError[i], 1e-6) << "view " << i;
        host.DeleteNode(scene.Nodes().back().get());
    }
}

struct CalloutCase {
    const char* what;
    Line3d first, second;
    double markerSize;
    std::vector<std::string> callouts;
};

// The call-outs, from sights whose lines are the ones given: a view looking
// along the line, clicked at its centre.
Sight CentreSightAlong(const Line3d& line) {
    const V3d back = -line.direction;
    const V3d side = std::fabs(back.z) < 0.9 ? V3d(0, 0, 1) : V3d(1, 0, 0);
    const V3d right = simhost::Normalized(simhost::Cross(side, back));
    const V3d up = simhost::Cross(back, right);
    return SightAt(WorldToView(right, up, back, line.origin), 200, 150);
}

TEST(PickQualityCallouts, SayWhenTheLinesMissOrMeetTooFlat) {
    const double flat = 3 * Pi / 180;
    const CalloutCase cases[] = {
        {"lines that meet", {{0, 0, 0}, {1 / Root2, 1 / Root2, 0}}, {{2, 0, 0}, {-1 / Root2, 1 / Root2, 0}}, 5, {}},
        {"lines that miss by less than half the marker", {{0, 0, 0}, {1, 0, 0}}, {{5, -10, 2}, {0, 1, 0}}, 5, {}},
        {"lines 13 apart", {{0, 0, 0}, {1, 0, 0}}, {{5, -10, 13}, {0, 1, 0}}, 5,
         {"the two lines of sight miss by 13.00: the clicks may be on different features"}},
        {"lines that meet 3 degrees apart",
         {{0, 0, 0}, {1, 0, 0}},
         {{0, -200 * std::tan(flat), 0}, {std::cos(flat), std::sin(flat), 0}},
         5,
         {"the two lines of sight are only 3.00 degrees from parallel: the point's depth along them is poorly fixed"}},
        {"lines that meet from opposite sides, 177 degrees apart",
         {{0, 0, 0}, {1, 0, 0}},
         {{400, 200 * std::tan(flat), 0}, {-std::cos(flat), -std::sin(flat), 0}},
         5,
         {"the two lines of sight are only 3.00 degrees from parallel: the point's depth along them is poorly fixed"}},
        {"lines 3 degrees apart that also miss",
         {{0, 0, 0}, {1, 0, 0}},
         {{0, -200 * std::tan(flat), 6}, {std::cos(flat), std::sin(flat), 0}},
         5,
         {"the two lines of sight miss by 6.00: the clicks may be on different features",
          "the two lines of sight are only 3.00 degrees from parallel: the point's depth along them is poorly fixed"}},
    };
    for (const CalloutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sight first = CentreSightAlong(c.first), second = CentreSightAlong(c.second);
        const simhost::PickQuality q =
            simhost::MeasurePick(first, second, simhost::ClosestApproach(c.first, c.second).Midpoint(), c.markerSize);
        EXPECT_EQ(c.callouts, simhost::PickQualityCallouts(q)) << simhost::DescribePickQuality(q);
    }
}

}  // namespace
