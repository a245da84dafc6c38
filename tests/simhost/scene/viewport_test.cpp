/*
 * Builds scenes and views in memory and checks that the matrices, pixels and rays of a SimViewport
 * agree with each other and with figures worked by hand. The fixture holds one call log and one
 * scene, and its helpers put cameras in that scene and bind views to both. Points are row vectors,
 * so p * tm transforms p, row 3 is the translation, and the inverse of a view matrix holds the
 * view's axes and eye in world space. Several tests project a point to a pixel, turn the pixel
 * back into a ray and require that ray to pass the point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "call_log.h"
#include "scene.h"
#include "viewport.h"
#include "point_from_rays.h"
#include "near.h"

using namespace simhost;
using support::ExpectNear;

namespace {

// Absolute slack for float rounding on values of about 1, such as unit rows and their dot
// products. Pixel checks further down use 1e-3f because their numbers run into the hundreds.
constexpr float kEps = 1e-4f;
constexpr float kHalfPi = 1.5707963705f;

// Rows 0..2 orthonormal and right-handed: rotation and translation only.
void ExpectRigid(const Matrix3& m) {
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(1.0f, Length(m.Row(r)), kEps) << "row " << r;
    EXPECT_NEAR(0.0f, DotProd(m.Row(0), m.Row(1)), kEps);
    EXPECT_NEAR(0.0f, DotProd(m.Row(1), m.Row(2)), kEps);
    EXPECT_NEAR(0.0f, DotProd(m.Row(0), m.Row(2)), kEps);
    // A mirrored matrix passes the length and right-angle checks above but gives -1 here, so this
    // is the check that catches a flipped axis.
    EXPECT_NEAR(1.0f, DotProd(CrossProd(m.Row(0), m.Row(1)), m.Row(2)), kEps);
}

// The ray the plug-in builds from a click, from its own geometry library.
Ray RayOfClick(SimViewport& view, ScreenPoint pixel) {
    // ViewMatrix takes no time and reads the scene's current one. Comparing this ray with Project
    // or PixelRay at time 0 therefore needs the scene to stand at time 0.
    Matrix3 tm;
    view.ViewMatrix(tm);
    return RayOfPick(tm, view.FieldOfView(), pixel, view.ViewWindowOf()->WidthPixels(),
                     view.ViewWindowOf()->HeightPixels());
}

// Takes away the part of d that runs along the ray and measures what is left. With the origin at
// zero, direction (1, 0, 0) and p (3, 4, 0), the dot is 3, (0, 4, 0) remains and the result is 4.
// The direction must have unit length. A point behind the origin is measured against the same
// line, so this does not tell front from back.
float DistanceFromRay(const Point3& p, const Point3& origin, const Point3& direction) {
    const Point3 d = p - origin;
    return Length(d - direction * DotProd(d, direction));
}

class ViewportTest : public testing::Test {
protected:
    // Declared before the scene, which takes its address: members are built in this order and
    // destroyed in reverse, so the log outlives the scene.
    CallLog log;
    Scene scene{&log};

    // Writes the field of view, in radians, and the transform at time 0. A test that needs a
    // moving camera adds values at later times itself.
    SimNode* MakeCamera(const Matrix3& tm, float fov, const std::string& name = "Cam") {
        SimObject* camera = scene.MakeObject(CameraSuperClass, CameraClassKey);
        camera->Params().Put(0, 0, fov);
        SimNode* node = scene.MakeNode(camera, name);
        node->Transform().Set(0, tm);
        return node;
    }
    // The view is given pointers to the fixture's scene and log, so it must not outlive the test.
    // The default window of 400 x 300 has its centre at pixel (200, 150).
    SimViewport View(ViewKind kind, int width = 400, int height = 300) {
        SimViewport view(kind, width, height, &log);
        view.SetScene(&scene);
        return view;
    }
};

// Standard views ------------------------------------------------------------------

TEST_F(ViewportTest, StandardViewsLookTheUsualWays) {
    struct Case {
        ViewKind kind;
        const char* label;
        Point3 right, up, looking;  // world directions of view +X, +Y and -Z
        bool perspective;
    };
    // The negated eye position is the direction from the eye to the world origin, which is where
    // the default perspective view must look.
    const Point3 toOrigin = Normalize(-SimViewport::DefaultEye());
    // In each orthographic row, right x up is the opposite of looking: for Front, X x Z = -Y while
    // the view looks along +Y. A new row must keep this or it contradicts ExpectRigid. The
    // perspective row leaves up empty because its branch below does not read it.
    const Case cases[] = {
        {ViewKind::Top, "Top", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, false},
        {ViewKind::Front, "Front", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, false},
        {ViewKind::Left, "Left", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, false},
        {ViewKind::Perspective, "Perspective", Normalize(Point3(1, 1, 0)), {}, toOrigin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimViewport view = View(c.kind);
        EXPECT_EQ(c.label, view.Label());
        EXPECT_EQ(c.perspective ? 1 : 0, view.IsPerspective());
        EXPECT_EQ(nullptr, view.CameraNode());
        Matrix3 tm;
        view.ViewMatrix(tm);
        ExpectRigid(tm);
        // World to view: the view's right maps to +X, its line of sight to -Z.
        ExpectNear({1, 0, 0}, VectorTransform(tm, c.right));
        ExpectNear({0, 0, -1}, VectorTransform(tm, c.looking));
        if (c.perspective) {
            EXPECT_NEAR(0.7853982f, view.FieldOfView(), 1e-6f);
            ExpectNear(SimViewport::DefaultEye(), view.EyePosition(0));
            // Row 1 of the inverse is the view's +Y in world space. Just its sign is checked,
            // since a view that looks down at a slant has no up direction exactly along +Z.
            EXPECT_GT(Inverse(tm).Row(1).z, 0.0f) << "world +Z is up the view";
        } else {
            // VectorTransform turns a direction without moving it, so this holds wherever the eye
            // stands. The depth check that follows multiplies a point instead, which brings in the
            // translation.
            ExpectNear({0, 1, 0}, VectorTransform(tm, c.up));
            // The scene at the origin lies in front of the eye.
            EXPECT_LT((Point3(0, 0, 0) * tm).z, 0.0f);
        }
    }
}

TEST_F(ViewportTest, ViewportCallsAreLogged) {
    SimViewport view = View(ViewKind::Top, 640, 480);
    Matrix3 tm;
    view.ViewMatrix(tm);
    view.IsPerspective();
    view.FieldOfView();
    view.CameraNode();
    ViewWindow* window = view.ViewWindowOf();
    EXPECT_EQ(640, window->WidthPixels());
    EXPECT_EQ(480, window->HeightPixels());
    // Host-side reads are not.
    view.WorldToView(0);
    view.Perspective();
    view.Window().Width();

    // The whole list is compared, so an extra, missing or reordered entry fails. ViewWindowOf
    // appears once because the test keeps the returned window and asks it for both sizes.
    EXPECT_EQ((std::vector<std::string>{"ViewMatrix", "IsPerspective", "FieldOfView", "CameraNode", "ViewWindowOf",
                                        "WidthPixels", "HeightPixels"}),
              log.Names())
        << log.Dump();
    EXPECT_EQ("Top", log.Calls()[0].arguments);
}

// Camera and grid views -------------------------------------------------------------

TEST_F(ViewportTest, CameraViewIsTheInverseOfTheCamerasTransformAtTheCurrentTime) {
    // At time 0 the camera stands at (0, -100, 0) looking along +Y (its -Z),
    // local Y up world +Z; at time 10 it has moved up by 50 and turned to look
    // down world -Z.
    const Matrix3 front({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -100, 0});
    const Matrix3 down({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -100, 50});
    SimNode* camera = MakeCamera(front, 0.9f, "Camera01");
    camera->Transform().Set(10, down);
    camera->Object()->Params().Put(0, 10, 1.2f);

    SimViewport view = View(ViewKind::Perspective);
    view.LookThrough(camera);
    EXPECT_EQ(camera, view.CameraNode());
    EXPECT_EQ("Camera01", view.Label());
    EXPECT_EQ(1, view.IsPerspective());

    struct Case {
        TimeTick time;
        Point3 eye, looking;
        float fov;
    };
    const Case cases[] = {{0, {0, -100, 0}, {0, 1, 0}, 0.9f}, {10, {0, -100, 50}, {0, 0, -1}, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t=" + std::to_string(c.time));
        // ViewMatrix and FieldOfView take no time argument, so this call decides which of the two
        // camera poses they report.
        scene.SetTime(c.time);
        Matrix3 tm;
        view.ViewMatrix(tm);
        ExpectRigid(tm);
        ExpectNear(c.eye, Inverse(tm).Row(3));
        ExpectNear(c.looking, -VectorTransform(Inverse(tm), {0, 0, 1}));
        ExpectNear({0, 0, 0}, c.eye * tm);
        EXPECT_FLOAT_EQ(c.fov, view.FieldOfView());
    }

    // Passing null lets go of the camera and brings back the view's own label, where a node that
    // is no camera is refused.
    view.LookThrough(nullptr);
    EXPECT_EQ(nullptr, view.CameraNode());
    EXPECT_EQ("Perspective", view.Label());
}

// Only a camera can be looked through; a derived object on a camera still is one.
TEST_F(ViewportTest, LookThroughRefusesANodeThatIsNoCamera) {
    SimNode* camera = MakeCamera(Matrix3(), 0.9f, "Camera01");
    SimNode* box = scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "Box01");
    SimNode* wrapped = scene.MakeNode(scene.MakeDerived(camera->Object()), "Wrapped");
    SimNode* bare = scene.MakeNode(nullptr, "Bare");
    struct Case {
        SimNode* node;
        bool looked;
    };
    const Case cases[] = {{camera, true}, {box, false}, {wrapped, true}, {bare, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->Name());
        // A new Front view for each node, so a refused one must leave kind, label and camera as
        // they were and no earlier success can hide a change.
        SimViewport view = View(ViewKind::Front);
        EXPECT_EQ(c.looked, view.LookThrough(c.node));
        EXPECT_EQ(c.looked ? c.node : nullptr, view.CameraNode());
        EXPECT_EQ(c.looked ? ViewKind::Camera : ViewKind::Front, view.Kind());
        EXPECT_EQ(c.looked ? c.node->Name() : std::string("Front"), view.Label());
    }
}

TEST_F(ViewportTest, CameraViewLooksAtTheCamerasTargetAndIgnoresItsScale) {
    const Point3 eye(120, -80, 60), target(10, 20, 5);
    // The scale stands on the left and so acts first, in the camera's own axes: rows 0 to 2 become
    // three units long while the eye in row 3 stays put.
    Matrix3 tm = ScaleMatrix({3, 3, 3}) * LookAtTransform(eye, target);
    SimViewport view = View(ViewKind::Camera);
    view.LookThrough(MakeCamera(tm, 0.8f));

    Matrix3 worldToView;
    view.ViewMatrix(worldToView);
    ExpectRigid(worldToView);
    ExpectNear(eye, Inverse(worldToView).Row(3));
    const Point3 v = target * worldToView;
    EXPECT_NEAR(0.0f, v.x, 1e-3f);
    EXPECT_NEAR(0.0f, v.y, 1e-3f);
    // The offset (-110, 100, -55) is about 158.5 long, so z must be about -158.5. Had the camera's
    // scale stayed in the inverse, it would come out near -52.8.
    EXPECT_NEAR(-Length(target - eye), v.z, 1e-3f) << "the target lies straight ahead";
}

TEST_F(ViewportTest, GridViewLooksDownOntoTheGridsPlane) {
    SimNode* grid = scene.MakeNode(scene.MakeObject(HelperSuperClass, GridHelperClassKey), "OculaportGrid");
    // The grid stood up facing -Y (a front grid), moved, and scaled.
    Matrix3 tm = ScaleMatrix({2, 2, 2}) * RotateXMatrix(kHalfPi);
    tm.SetTranslation({10, 20, 30});
    grid->Transform().Set(0, tm);

    SimViewport view = View(ViewKind::Perspective);
    view.ShowGrid(grid);
    EXPECT_EQ(ViewKind::Grid, view.Kind());
    EXPECT_EQ(0, view.IsPerspective());
    EXPECT_EQ(nullptr, view.CameraNode());

    Matrix3 worldToView;
    view.ViewMatrix(worldToView);
    ExpectRigid(worldToView);
    const Matrix3 frame = Inverse(worldToView);
    ExpectNear({1, 0, 0}, frame.Row(0));      // grid x
    ExpectNear({0, 0, 1}, frame.Row(1));      // grid y
    ExpectNear({0, 1, 0}, -frame.Row(2));     // looking along the grid's -Z
    // The eye stands in front of the grid's origin, which projects to the centre.
    float x, y, depth;
    EXPECT_TRUE(view.Project({10, 20, 30}, 0, x, y, depth));
    EXPECT_NEAR(200.0f, x, 1e-3f);
    EXPECT_NEAR(150.0f, y, 1e-3f);
    EXPECT_GT(depth, 0.0f);

    // It follows the grid when the grid moves.
    grid->Transform().Set(0, TranslationMatrix({0, 0, 5}));
    // ShowGrid is not called again: the view must work out its matrix from the grid node's present
    // transform.
    view.ViewMatrix(worldToView);
    ExpectNear({0, 0, -1}, -Inverse(worldToView).Row(2));
    ExpectNear({0, 0, 5 + SimViewport::OrthoEyeDistance}, Inverse(worldToView).Row(3), 1e-2f);
}

// Projection ------------------------------------------------------------------------

TEST_F(ViewportTest, ProjectionMatchesTheClickRayOfAWindowWorkedByHand) {
    // The identity view, a quarter turn of view and a 200 x 100 window: a
    // click at (200, 50) is 45 degrees right and one at (100, 0) looks up by
    // 50 / (s * 100).
    Matrix3 identity;
    identity.IdentityMatrix();
    SimViewport view = View(ViewKind::Perspective, 200, 100);
    view.SetView(ViewKind::Perspective, identity, true, 2 * 0.7853982f);

    struct Case {
        Point3 world;
        float x, y;
        bool inside;
    };
    // Half of 90 degrees has a tangent of 1, so x = 100 + 100 * X / depth and y = 50 - 100 * Y /
    // depth, with pixel y growing downwards. For (-3, -1, -6) that is 100 - 50 = 50 and 50 +
    // 16.6667 = 66.6667. Pixel 0 counts as inside and pixel 200 of a width of 200 does not.
    const Case cases[] = {
        {{0, 0, -5}, 100, 50, true},
        {{1, 0, -1}, 200, 50, false},  // on the right edge: just outside
        {{0.99f, 0, -1}, 199, 50, true},
        {{0, 1, -2}, 100, 0, true},
        {{-3, -1, -6}, 50, 66.6667f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatPoint(c.world));
        float x, y, depth;
        // The coordinates are checked even where the result is false, so Project must still fill
        // them for a point in front of the eye but outside the window.
        EXPECT_EQ(c.inside, view.Project(c.world, 0, x, y, depth));
        EXPECT_NEAR(c.x, x, 1e-3f);
        EXPECT_NEAR(c.y, y, 1e-3f);
        // Depth runs along the line of sight and is not the distance from the eye: (-3, -1, -6)
        // has depth 6 although it lies about 6.78 away.
        EXPECT_NEAR(-c.world.z, depth, 1e-5f);
    }
    float x, y, depth;
    EXPECT_FALSE(view.Project({0, 0, 5}, 0, x, y, depth)) << "behind the eye";
    ScreenPoint pixel;
    // The ScreenPoint form rounds to the nearest pixel, so 66.6667 becomes 67 where cutting off
    // the fraction would give 66.
    EXPECT_TRUE(view.Project({-3, -1, -6}, 0, pixel, depth));
    EXPECT_EQ(50, pixel.x);
    EXPECT_EQ(67, pixel.y);
}

TEST_F(ViewportTest, AClickAtTheProjectedPixelMakesARayThroughThePoint) {
    SimNode* camera = MakeCamera(LookAtTransform({200, -150, 90}, {0, 0, 10}), 0.87f);
    const Point3 points[] = {{0, 0, 10}, {30, -20, 0}, {-40, 25, 35}, {5, 60, -10}};
    struct ViewCase {
        const char* what;
        SimNode* camera;
        int width, height;
    };
    // The 321 x 199 window has its centre at (160.5, 99.5), so halving the sizes as whole numbers
    // would shift the rays by half a pixel.
    const ViewCase views[] = {{"perspective", nullptr, 400, 300},
                              {"camera", camera, 400, 300},
                              {"camera, odd window", camera, 321, 199}};
    for (const ViewCase& vc : views) {
        SimViewport view = View(ViewKind::Perspective, vc.width, vc.height);
        if (vc.camera) view.LookThrough(vc.camera);
        for (const Point3& p : points) {
            SCOPED_TRACE(std::string(vc.what) + " " + FormatPoint(p));
            float x, y, depth;
            ASSERT_TRUE(view.Project(p, 0, x, y, depth));
            Point3 origin, direction;
            view.PixelRay(x, y, 0, origin, direction);
            EXPECT_LT(DistanceFromRay(p, origin, direction), 1e-3f * depth);
            ExpectNear(view.EyePosition(0), origin);

            // A click lands on a whole pixel: the plug-in's ray misses by at
            // most the width of that pixel's rounding at the point's depth.
            ScreenPoint pixel;
            view.Project(p, 0, pixel, depth);
            const Ray click = RayOfClick(view, pixel);
            // The view's width at this depth divided by its pixels: at depth 6 with 90 degrees
            // over 200 pixels it is 12 / 200 = 0.06. Rounding moves a click by at most half a
            // pixel each way, about 0.71 of a pixel diagonally, which leaves some room below this
            // bound.
            const float pixelSize = depth * 2.0f * std::tan(view.Fov(0) * 0.5f) / float(vc.width);
            EXPECT_LT(DistanceFromRay(p, click.origin, click.direction), pixelSize);

            // The host's own ray through that pixel agrees with the plug-in's.
            view.PixelRay(float(pixel.x), float(pixel.y), 0, origin, direction);
            ExpectNear(click.origin, origin);
            ExpectNear(click.direction, direction);
        }
    }
}

TEST_F(ViewportTest, OrthographicProjectionScalesByTheViewsWidth) {
    SimViewport view = View(ViewKind::Top, 400, 300);
    // At 400 / 100 = 4 pixels a unit, (10, 5) lands at 200 + 40 = 240 and 150 - 20 = 130, while x
    // = 60 would be pixel 440, past the right edge.
    view.SetOrthoWidth(100);  // 4 pixels a unit
    float x, y, depth;
    EXPECT_TRUE(view.Project({10, 5, 0}, 0, x, y, depth));
    EXPECT_NEAR(240, x, 1e-3f);
    EXPECT_NEAR(130, y, 1e-3f);
    EXPECT_NEAR(SimViewport::OrthoEyeDistance, depth, 1e-2f);
    EXPECT_FALSE(view.Project({60, 0, 0}, 0, x, y, depth)) << "right of the window";

    Point3 origin, direction;
    view.PixelRay(240, 130, 0, origin, direction);
    // The ray points straight down, so to pass (10, 5, 0) it must start above that point and not
    // at the view's centre. This is where orthographic rays differ from perspective ones, which
    // share the eye as origin.
    ExpectNear({0, 0, -1}, direction);
    EXPECT_LT(DistanceFromRay({10, 5, 0}, origin, direction), 1e-3f);
}

TEST_F(ViewportTest, AWindowWithoutWidthShowsNothingAndRaysAlongItsLineOfSight) {
    for (ViewKind kind : {ViewKind::Perspective, ViewKind::Top}) {
        // A window of 0 x 0 gives no scale between pixels and units, so the ray must fall back to
        // the eye and the line of sight in both kinds of projection.
        SimViewport view = View(kind, 0, 0);
        float x, y, depth;
        EXPECT_FALSE(view.Project({0, 0, 0}, 0, x, y, depth));
        Point3 origin, direction;
        view.PixelRay(0, 0, 0, origin, direction);
        ExpectNear(-view.ViewFrame(0).Row(2), direction);
        ExpectNear(view.EyePosition(0), origin);
    }
}

// The default scene's cameras ---------------------------------------------------------

TEST_F(ViewportTest, DefaultCamerasBothSeeTheApexFromClearlyDifferentSides) {
    // Must come before the Find calls, which look up the cameras it creates.
    scene.BuildDefault();
    const Point3 apex = Scene::DefaultApex();
    SimViewport one = View(ViewKind::Camera), two = View(ViewKind::Camera);
    one.LookThrough(scene.Find("Camera01"));
    two.LookThrough(scene.Find("Camera02"));

    Ray rays[2];
    Point3 looking[2];
    SimViewport* views[2] = {&one, &two};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(views[i]->Label());
        ScreenPoint pixel;
        float depth;
        EXPECT_TRUE(views[i]->Project(apex, 0, pixel, depth)) << pixel.x << ", " << pixel.y;
        const float fovDegrees = views[i]->FieldOfView() * 57.29578f;
        EXPECT_GE(fovDegrees, 44.9f);
        EXPECT_LE(fovDegrees, 60.1f);
        rays[i] = RayOfClick(*views[i], pixel);
        looking[i] = -views[i]->ViewFrame(0).Row(2);
    }
    // Both directions have unit length, so their dot is the cosine of the angle between them; 60
    // to 120 degrees means a dot between 0.5 and -0.5.
    const float degreesApart = std::acos(DotProd(looking[0], looking[1])) * 57.29578f;
    EXPECT_GE(degreesApart, 60.0f);
    EXPECT_LE(degreesApart, 120.0f);

    // The two clicks' rays pass within a small distance of each other at the apex.
    const Point3 w = rays[0].origin - rays[1].origin;
    // The common perpendicular of the two rays. The gap between the origins measured along it is
    // the shortest distance between the two lines. Parallel rays would give a zero cross product
    // with no direction to normalize, so this relies on the views standing well apart.
    const Point3 n = Normalize(CrossProd(rays[0].direction, rays[1].direction));
    EXPECT_LT(std::fabs(DotProd(w, n)), 0.5f);
    EXPECT_LT(DistanceFromRay(apex, rays[0].origin, rays[0].direction), 0.5f);
    EXPECT_LT(DistanceFromRay(apex, rays[1].origin, rays[1].direction), 0.5f);

    // The pick's pair test takes the two views: different matrices, and the
    // third rows of their view matrices no further apart than a dot of 0.08.
    Matrix3 first, second;
    one.ViewMatrix(first);
    two.ViewMatrix(second);
    EXPECT_FALSE(first == second);
    // Row 2 of a world-to-view matrix is world +Z as seen in that view. It is not the viewing
    // axis, which is row 2 of ViewFrame as used above, so the angle limits there do not imply this
    // one.
    EXPECT_GE(DotProd(Normalize(first.Row(2)), Normalize(second.Row(2))), 0.08f);
}

}  // namespace
