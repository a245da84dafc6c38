/*
 * Checks how a world point maps to a window pixel and a depth, and how a pixel maps back to a ray,
 * in perspective and orthographic views. AtOrigin and Turned build the projections; with the
 * first, expected pixels can be worked out by hand, while the second tilts every axis so that a
 * swapped row or sign shows up. Two tests send points and pixels through PixelOf and PixelRay in
 * both directions over one constant table of views. The later ones check scale and fitting by
 * feeding the answer back through the same projection, and the last holds a viewport to the
 * projection it hands out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "call_log.h"
#include "projection.h"
#include "scene.h"
#include "transforms.h"
#include "viewport.h"
#include "near.h"

using namespace simhost;
using support::ExpectNear;

namespace {

// The rows are the three axes and then the position. Keep this above Views: that table is filled
// during static initialisation, which runs top to bottom within a file, and AtOrigin reads this
// matrix while filling it.
const Matrix3 Identity(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(0, 0, 0));

// The eye at the origin looking along world -Z: view space is world space.
ViewProjection AtOrigin(bool perspective, double fovScale, float orthoWidth, int width, int height) {
    ViewProjection p;
    p.worldToView = Identity;
    p.perspective = perspective;
    p.fovScale = fovScale;
    p.orthoWidth = orthoWidth;
    p.width = width;
    p.height = height;
    return p;
}

// An eye off the axes looking down at a point: no row of the view is a world axis.
ViewProjection Turned(bool perspective, double fovScale, float orthoWidth, int width, int height) {
    ViewProjection p = AtOrigin(perspective, fovScale, orthoWidth, width, height);
    // LookAtTransform places the eye in the world, so its inverse takes world points into the
    // eye's frame. Tests that need the eye or its axes in world space invert it once more.
    p.worldToView = Inverse(LookAtTransform({200, -150, 90}, {0, 0, 10}));
    return p;
}

// Takes away the part of the offset that runs along the direction and measures what is left. For
// an offset of (3, 4, 0) and direction (1, 0, 0) the dot product is 3, (0, 4, 0) remains and the
// distance is 4. The direction must have length 1. A point behind the origin is measured to the
// line's extension, so this alone does not tell front from back.
float DistanceFromRay(const Point3& p, const Point3& origin, const Point3& direction) {
    const Point3 d = p - origin;
    return Length(d - direction * DotProd(d, direction));
}

struct ViewCase {
    const char* what;
    ViewProjection projection;
};

// The odd windows put the centre between whole pixels (321 / 2 = 160.5), and the tall one makes
// height the longer side, so a mix-up of width and height cannot cancel out.
const ViewCase Views[] = {
    {"perspective at the origin, 90 degrees", AtOrigin(true, 1.0, 200, 400, 300)},
    {"perspective turned, pi/4", Turned(true, ViewProjection::FovScale(0.7853981634), 200, 400, 300)},
    {"perspective turned, odd window", Turned(true, ViewProjection::FovScale(0.87), 200, 321, 199)},
    {"perspective, taller than wide", Turned(true, ViewProjection::FovScale(1.2), 200, 150, 420)},
    {"orthographic at the origin", AtOrigin(false, 1.0, 100, 400, 300)},
    {"orthographic turned", Turned(false, 1.0, 250, 400, 300)},
    {"orthographic turned, odd window", Turned(false, 1.0, 37.5f, 321, 199)},
};

// The angle passed in is the full one, in radians, and is halved before its tangent is taken: 2 *
// atan(0.5) has a half angle of tangent 0.5, which gives 2. A larger scale therefore means a
// narrower view.
TEST(ViewProjection, FovScaleIsOneOverTheHalfAnglesTangent) {
    EXPECT_NEAR(1.0, ViewProjection::FovScale(2 * std::atan(1.0)), 1e-12);
    EXPECT_NEAR(2.0, ViewProjection::FovScale(2 * std::atan(0.5)), 1e-12);
    EXPECT_NEAR(1.0 / std::sqrt(3.0), ViewProjection::FovScale(2 * std::atan(std::sqrt(3.0))), 1e-12);
}

TEST(ViewProjection, PointsShowAtThePixelsWorkedOutByHand) {
    // 90 degrees in a 400 x 300 window: 200 pixels a unit at depth 1.
    // Orthographic 100 units across 400 pixels: 4 pixels a unit.
    struct Case {
        const char* what;
        bool perspective;
        Point3 view;  // world = view space here
        float x, y, depth;
    };
    // Pixel rows grow downward while view y grows upward, so y is subtracted. Off centre in
    // perspective, (1, 1, -4) gives x = 200 + 200 * 1 / 4 = 250 and y = 150 - 50 = 100. In
    // orthographic, (10, 5, 3) gives 200 + 4 * 10 = 240 and 150 - 4 * 5 = 130; its depth is -3,
    // yet it still counts as shown, since no division by depth is involved.
    const Case cases[] = {
        {"perspective centre", true, {0, 0, -5}, 200, 150, 5},
        {"perspective right edge", true, {2, 0, -2}, 400, 150, 2},
        {"perspective top left", true, {-1, 0.75f, -1}, 0, 0, 1},
        {"perspective bottom right, far", true, {10, -7.5f, -10}, 400, 300, 10},
        {"perspective off centre", true, {1, 1, -4}, 250, 100, 4},
        {"orthographic centre", false, {0, 0, -5}, 200, 150, 5},
        {"orthographic top left", false, {-50, 37.5f, -1}, 0, 0, 1},
        {"orthographic bottom right", false, {50, -37.5f, -30}, 400, 300, 30},
        {"orthographic off centre, behind the eye's plane", false, {10, 5, 3}, 240, 130, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewProjection p = AtOrigin(c.perspective, 1.0, 100, 400, 300);
        // No case expects these starting values, so a call that returns true without writing its
        // outputs fails.
        float x = -1, y = -1, depth = 0;
        EXPECT_TRUE(p.PixelOf(c.view, x, y, depth));
        EXPECT_NEAR(c.x, x, 1e-3f);
        EXPECT_NEAR(c.y, y, 1e-3f);
        EXPECT_NEAR(c.depth, depth, 1e-5f);
        float vx = -1, vy = -1;
        // ViewPixel takes a point already in view space. The same point serves both calls only
        // because the view matrix is the identity here.
        p.ViewPixel(c.view, vx, vy);
        EXPECT_NEAR(c.x, vx, 1e-3f);
        EXPECT_NEAR(c.y, vy, 1e-3f);
    }
}

TEST(ViewProjection, APerspectivePointOnOrBehindTheEyeShowsNowhere) {
    const ViewProjection p = AtOrigin(true, 1.0, 100, 400, 300);
    for (const Point3& v : {Point3(0, 0, 0), Point3(1, 2, 0), Point3(0, 0, 5), Point3(-3, 1, 0.5f)}) {
        SCOPED_TRACE(support::Text(v));
        float x = -1, y = -1, depth = 0;
        // Even when refused, the outputs are written: the window's centre and the true depth, zero
        // or negative. Callers may read them after a false.
        EXPECT_FALSE(p.PixelOf(v, x, y, depth));
        EXPECT_EQ(200.0f, x);
        EXPECT_EQ(150.0f, y);
        EXPECT_EQ(-v.z, depth);
    }
}

TEST(ViewProjection, InsideIsTheWindowsPixelsFromTheTopLeft) {
    const ViewProjection p = AtOrigin(true, 1.0, 100, 400, 300);
    struct Case {
        float x, y;
        bool inside;
    };
    // The range is half open: 0 is in, while the width and height themselves are out. PixelOf can
    // still return true for a point at x = 400, so its result alone does not say that a point is
    // in the window.
    const Case cases[] = {{0, 0, true},         {399.9f, 299.9f, true}, {400, 10, false}, {10, 300, false},
                          {-0.01f, 10, false}, {10, -0.01f, false},    {200, 150, true}};
    for (const Case& c : cases) EXPECT_EQ(c.inside, p.Inside(c.x, c.y)) << c.x << ", " << c.y;
}

// The centre, the four corners and a pixel between: the ray back through
// each meets, at any depth along it, a point that shows at that pixel.
TEST(ViewProjection, ThePixelOfAPointOnAPixelsRayIsThatPixel) {
    for (const ViewCase& vc : Views) {
        const ViewProjection& p = vc.projection;
        const float w = float(p.width), h = float(p.height);
        // The corners at w and h lie just outside what Inside accepts, but rays and PixelOf must
        // still agree there.
        const float pixels[][2] = {{w / 2, h / 2}, {0, 0}, {w, 0}, {0, h}, {w, h}, {w * 0.3f, h * 0.8f}};
        for (const auto& pixel : pixels) {
            // Distances along the ray, not depths; the two differ wherever the ray leaves the line
            // of sight at an angle.
            for (float along : {10.0f, 40.0f, 300.0f}) {
                SCOPED_TRACE(std::string(vc.what) + ", pixel " + std::to_string(pixel[0]) + " " +
                             std::to_string(pixel[1]) + ", along " + std::to_string(along));
                Point3 origin, direction;
                p.PixelRay(pixel[0], pixel[1], origin, direction);
                EXPECT_NEAR(1.0f, Length(direction), 1e-5f);
                float x = -1, y = -1, depth = 0;
                ASSERT_TRUE(p.PixelOf(origin + direction * along, x, y, depth));
                EXPECT_NEAR(pixel[0], x, 2e-3f);
                EXPECT_NEAR(pixel[1], y, 2e-3f);
                // The ray starts at depth 0, on the eye's plane, and goes in by its slant.
                const float slant = -VectorTransform(p.worldToView, direction).z;
                // The slant is the cosine between the ray and the line of sight: 1 for
                // orthographic rays, less towards a perspective window's edges. At the corner of
                // the 90 degree, 400 x 300 view the ray runs as (-1, 0.75, -1) over its length
                // 1.601, so the slant is 0.625 and 40 along it is about 25 deep.
                EXPECT_GT(slant, 0.0f);
                EXPECT_NEAR(along * slant, depth, 1e-3f + along * 1e-4f);
            }
        }
    }
}

TEST(ViewProjection, ThePixelsRayGoesBackThroughThePoint) {
    // In front of both eyes.
    const Point3 points[] = {{0, 0, -10}, {30, -20, -40}, {-40, 25, -35}, {5, 60, -80}};
    for (const ViewCase& vc : Views) {
        const ViewProjection& p = vc.projection;
        // Row 3 of the inverted view is the eye's position in the world; row 2, used below, is its
        // backward axis, hence the minus sign.
        const Point3 eye = Inverse(p.worldToView).Row(3);
        for (const Point3& world : points) {
            SCOPED_TRACE(std::string(vc.what) + " " + support::Text(world));
            float x, y, depth;
            ASSERT_TRUE(p.PixelOf(world, x, y, depth));
            Point3 origin, direction;
            p.PixelRay(x, y, origin, direction);
            // The allowed error grows with depth, as float rounding in the pixel is magnified
            // along the ray, and never drops below 1e-3.
            EXPECT_LT(DistanceFromRay(world, origin, direction), 1e-3f * std::max(1.0f, std::fabs(depth)));
            // Perspective rays share their origin and differ in direction; orthographic rays share
            // their direction and differ in origin.
            if (p.perspective) ExpectNear(eye, origin, 1e-3f, "the eye");
            else ExpectNear(-Inverse(p.worldToView).Row(2), direction, 1e-5f, "the line of sight");
        }
    }
}

// With no width there is no scale from pixels to units, so whatever pixel is asked for, the ray
// starts at the eye and runs straight ahead, in both kinds of view.
TEST(ViewProjection, AWindowWithoutWidthRaysAlongItsLineOfSight) {
    for (bool perspective : {true, false}) {
        const ViewProjection p = Turned(perspective, 1.0, 100, 0, 0);
        Point3 origin, direction;
        p.PixelRay(17, 3, origin, direction);
        const Matrix3 frame = Inverse(p.worldToView);
        ExpectNear(frame.Row(3), origin);
        ExpectNear(-frame.Row(2), direction);
    }
}

TEST(ViewProjection, UnitsPerPixel) {
    struct Case {
        const char* what;
        bool perspective;
        double fovScale;
        float orthoWidth;
        int width;
        float depth, units;
    };
    // In perspective the expected value is 2 * depth / (width * fovScale): 2 * 10 / 400 = 0.05,
    // and 0.025 at scale 2. In orthographic it is orthoWidth / width, 100 / 400 = 0.25 at any
    // depth. The window's height has no part in either.
    const Case cases[] = {
        {"perspective 90 degrees, depth 10", true, 1.0, 100, 400, 10, 0.05f},
        {"perspective 90 degrees, depth 1", true, 1.0, 100, 400, 1, 0.005f},
        {"perspective narrower, depth 10", true, 2.0, 100, 400, 10, 0.025f},
        {"perspective narrow window", true, 1.0, 100, 100, 10, 0.2f},
        {"orthographic", false, 1.0, 100, 400, 10, 0.25f},
        {"orthographic, any depth", false, 1.0, 100, 400, 1000, 0.25f},
        {"orthographic wider", false, 1.0, 600, 300, 5, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewProjection p = AtOrigin(c.perspective, c.fovScale, c.orthoWidth, c.width, 300);
        const float units = p.UnitsPerPixel(c.depth);
        EXPECT_NEAR(c.units, units, c.units * 1e-5f);
        // So many units across at that depth move a point's pixel by one.
        float x0, y0, x1, y1, depth;
        ASSERT_TRUE(p.PixelOf({0.3f, -0.2f, -c.depth}, x0, y0, depth));
        ASSERT_TRUE(p.PixelOf({0.3f + units, -0.2f + units, -c.depth}, x1, y1, depth));
        EXPECT_NEAR(1.0f, x1 - x0, 1e-3f);
        // Negative because the point moved up, and the same size as across because pixels are
        // square.
        EXPECT_NEAR(-1.0f, y1 - y0, 1e-3f);
    }
}

TEST(ViewProjection, ASphereAtItsFitDistanceTouchesTheNarrowerEdges) {
    struct Case {
        const char* what;
        double fovScale;
        int width, height;
        float radius, distance;
    };
    // The distance is the radius over the sine of the narrower half angle, not its tangent,
    // because the edge ray touches the sphere's side rather than its middle plane: 6 / 0.6 = 10. A
    // tangent of 0.25 has the sine 1 / sqrt(17), which gives sqrt(17) for radius 1.
    const Case cases[] = {
        // 90 degrees, 400 x 300: the half angle up and down has tangent 0.75, sine 0.6.
        {"wider than tall", 1.0, 400, 300, 6, 10},
        {"square", 1.0, 300, 300, 3, 3 * std::sqrt(2.0f)},
        // Taller than wide: the horizontal angle is the narrower.
        {"taller than wide", 1.0, 300, 400, 3, 3 * std::sqrt(2.0f)},
        // Tangent 0.5 across, 0.25 up and down.
        {"narrow field of view", 2.0, 400, 200, 1, std::sqrt(17.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewProjection p = AtOrigin(true, c.fovScale, 100, c.width, c.height);
        const float distance = p.FitDistance(c.radius);
        EXPECT_NEAR(c.distance, distance, c.distance * 1e-5f);
        // The rays through the middles of the narrower pair of edges graze the sphere.
        const Point3 centre(0, 0, -distance);
        // Entries 0 and 1 below are the top and bottom middles, 2 and 3 the left and right. A
        // square window counts as tall, though either pair would do there.
        const bool tall = c.height >= c.width;
        const float edges[][2] = {{float(c.width) / 2, 0}, {float(c.width) / 2, float(c.height)},
                                  {0, float(c.height) / 2}, {float(c.width), float(c.height) / 2}};
        for (int i = tall ? 2 : 0; i < (tall ? 4 : 2); ++i) {
            Point3 origin, direction;
            p.PixelRay(edges[i][0], edges[i][1], origin, direction);
            EXPECT_NEAR(c.radius, DistanceFromRay(centre, origin, direction), c.radius * 1e-4f) << "edge " << i;
        }
    }
}

TEST(ViewProjection, TheFittedOrthoWidthShowsTheExtentsWhole) {
    struct Case {
        const char* what;
        int width, height;
        float across, up, orthoWidth;
    };
    // The width is the larger of the extent across and the extent up times width / height. Extents
    // of 100 by 90 in 400 x 300 need 90 * 400 / 300 = 120; with 60 up only 80 is needed, so the
    // 100 across decides.
    const Case cases[] = {
        {"wide extents in a wide window", 400, 300, 100, 60, 100},
        {"tall extents in a wide window", 400, 300, 100, 90, 120},
        {"flat extents in a tall window", 300, 600, 50, 10, 50},
        {"tall extents in a tall window", 300, 600, 50, 300, 150},
        {"a point", 400, 300, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewProjection p = AtOrigin(false, 1.0, 100, c.width, c.height);
        const float width = p.FitOrthoWidth(c.across, c.up);
        EXPECT_NEAR(c.orthoWidth, width, 1e-4f);
        // A single point fits in a width of zero, which leaves no scale to project with, so the
        // corner check is skipped.
        if (!(width > 0)) continue;
        // The extents' corners lie inside the window, one pair of them on its edges.
        p.orthoWidth = width;
        float x, y, depth;
        // The extents are centred on the line of sight, so the bottom right corner stands for all
        // four. For 100 by 90 it lands at x = 200 + 50 * 400 / 120 = 366.7 and y = 150 + 150 =
        // 300, on the bottom edge.
        ASSERT_TRUE(p.PixelOf({c.across / 2, -c.up / 2, -1}, x, y, depth));
        EXPECT_LE(x, float(c.width) + 1e-3f);
        EXPECT_LE(y, float(c.height) + 1e-3f);
        EXPECT_TRUE(std::fabs(x - float(c.width)) < 1e-3f || std::fabs(y - float(c.height)) < 1e-3f);
    }
}

// A viewport's projection is its own view at that time, and its Project and
// PixelRay are the projection's, to the bit.
TEST(ViewProjection, AViewportsProjectionIsItsViewAtThatTime) {
    // Declared first so that it is destroyed last: the scene and the viewports are given its
    // address.
    CallLog log;
    Scene scene(&log);
    struct Case {
        const char* what;
        ViewKind kind;
        int width, height;
        float orthoWidth;
    };
    const Case cases[] = {{"top", ViewKind::Top, 400, 300, 120},
                          {"front, odd window", ViewKind::Front, 321, 199, 80},
                          {"perspective", ViewKind::Perspective, 400, 300, 200},
                          {"perspective, tall window", ViewKind::Perspective, 150, 420, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimViewport view(c.kind, c.width, c.height, &log);
        view.SetScene(&scene);
        view.SetOrthoWidth(c.orthoWidth);
        const ViewProjection p = view.ProjectionAt(0);
        EXPECT_EQ(view.WorldToView(0), p.worldToView);
        EXPECT_EQ(view.Perspective(), p.perspective);
        EXPECT_EQ(ViewProjection::FovScale(view.Fov(0)), p.fovScale);
        EXPECT_EQ(c.orthoWidth, p.orthoWidth);
        EXPECT_EQ(c.width, p.width);
        EXPECT_EQ(c.height, p.height);
        for (const Point3& world : {Point3(0, 0, 0), Point3(30, -20, 5), Point3(-45, 25, 35), Point3(400, 0, 0)}) {
            float x, y, depth, px, py, pdepth;
            const bool shows = view.Project(world, 0, x, y, depth);
            // PixelOf must come first, since it fills the px and py that Inside reads. The
            // comparisons after it run even when the point is not shown, so Project has to give
            // the same pixel and depth for points outside the window too.
            EXPECT_EQ(p.PixelOf(world, px, py, pdepth) && p.Inside(px, py), shows);
            EXPECT_EQ(px, x);
            EXPECT_EQ(py, y);
            EXPECT_EQ(pdepth, depth);
            Point3 origin, direction, pOrigin, pDirection;
            view.PixelRay(x, y, 0, origin, direction);
            p.PixelRay(x, y, pOrigin, pDirection);
            EXPECT_EQ(pOrigin, origin);
            EXPECT_EQ(pDirection, direction);
        }
    }
}

}  // namespace
