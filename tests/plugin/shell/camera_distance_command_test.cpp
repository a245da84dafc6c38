// The distance spinner: the distance from the active view's camera node to
// the one selected node, and the slide along the camera's line that sets it.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "geometry_checks.h"

namespace {

using namespace tooltest;

// Filters the call log down to the calls the sequence tests compare. A call missing from this list
// cannot show up in a compared sequence, so a name used in an expected order has to be added here
// too.
const std::vector<std::string> DistanceCalls = {
    "SelectedNode", "AcquireActiveViewport", "CameraNode", "CurrentTime", "NodeTransform", "SpinnerValue",
    "EnableSpinner", "SetSpinnerValue", "SetSpinnerScale", "SetNodeTransform", "RedrawViewports",
    "ReturnViewport",
};

constexpr int CameraView = 3;
constexpr int TopView = 0;

// Looks through a turned camera that stands off the world's origin, so a distance taken from the
// origin, or along the camera's own axis, would differ from the straight line the tests expect.
class CameraDistance : public ToolHost {
protected:
    // The base loads the plug-ins first. The panel stays closed, so a test can lay out its nodes
    // and selection before it calls Open.
    void SetUp() override {
        ToolHost::SetUp();
        camera = MakeCameraNode(scene(), "Camera01", Placed({1, 1, 1}, 0.3f, 1.2f, C));
        host.ViewportAt(CameraView).LookThrough(camera);
        host.ActivateViewport(CameraView);
    }

    // Every path that takes a viewport gives it back.
    void TearDown() override {
        EXPECT_EQ(log().Counters().viewportsAcquired, log().Counters().viewportsReturned) << log().Dump();
    }

    // The mesh reaches one unit to each side of the node's origin. The expected distances run to
    // the transform's translation, so this size plays no part in them.
    simhost::SimNode* Target(const Matrix3& tm, const std::string& name = "Target") {
        return MakeMeshNode(scene(), name, Corners({-1, -1, -1}, {1, 1, 1}), tm);
    }

    // Reads as disabled, with value and step 0, when no spinner control is obtained.
    SpinnerState Distance() { return SpinnerOf(host.PanelPage(), IDC_DISTANCE_SPINNER); }

    // Set with notification, so the panel hears of it as of a person's change.
    void SetDistanceExactly(float value) {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(host.PanelPage(), IDC_DISTANCE_SPINNER));
        // A failed assertion leaves just this helper; the calling test runs on.
        ASSERT_NE(nullptr, spinner);
        spinner->SetSpinnerValue(value, TRUE);
        ReleaseISpinner(spinner);
    }

    const Point3 C{10, 20, 30};
    simhost::SimNode* camera = nullptr;
};

// The offset 150, 200, 0 gives sqrt(22500 + 40000) = 250, and a thousandth of that is 0.25. Both
// are exact floats, so the test can compare without a tolerance.
TEST_F(CameraDistance, ShowsTheDistanceWithAThousandthOfItAsTheStep) {
    simhost::SimNode* node = Target(At(C + Point3(150, 200, 0)));
    Open();
    log().Clear();

    host.Select({node});

    // The first SelectedNode belongs to the label and the second to the measurement. The viewport
    // goes back last, after the spinner has its new state, value and step.
    const std::vector<std::string> want = {
        "SelectedNode", "SelectedNode", "AcquireActiveViewport", "CameraNode", "CurrentTime",
        "NodeTransform", "NodeTransform", "EnableSpinner", "SetSpinnerValue", "SetSpinnerScale",
        "ReturnViewport",
    };
    EXPECT_TRUE(SameSequence("showing the distance", want, log().Names(DistanceCalls))) << log().Dump();
    const SpinnerState shown = Distance();
    EXPECT_TRUE(shown.enabled);
    EXPECT_EQ(250.0f, shown.value);
    EXPECT_EQ(0.25f, shown.scale);
    EXPECT_EQ(0, log().Count("SetNodeTransform")) << "showing the distance moves nothing\n" << log().Dump();
    ExpectNear(C + Point3(150, 200, 0), node->TransformAt(0).Translation(), 0.0f);
}

struct ThresholdCase {
    const char* name;
    float distance;
    bool enabled;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name << " " << c.distance; }

class DistanceThreshold : public CameraDistance, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DistanceThreshold, OnlyAboveAHundredthEnablesTheSpinner) {
    const ThresholdCase& c = GetParam();
    // At the origin and along one axis from it, the measured length is the
    // distance itself, with no rounding of a difference.
    camera->Transform().Set(0, At({0, 0, 0}));
    // Selecting this node first leaves a known 250 and 0.25 in the spinner, which the disabled
    // cases must find unchanged after the second selection.
    simhost::SimNode* distant = Target(At({0, 0, 250}), "Far");
    simhost::SimNode* close = Target(At({c.distance, 0, 0}), "Near");
    host.Select({distant});
    Open();

    host.Select({close});

    const SpinnerState shown = Distance();
    EXPECT_EQ(c.enabled, shown.enabled);
    if (c.enabled) {
        EXPECT_EQ(c.distance, shown.value);
        EXPECT_EQ(c.distance / 1000.0f, shown.scale);
    } else {
        EXPECT_EQ(250.0f, shown.value) << "a disabled spinner keeps its value";
        EXPECT_EQ(0.25f, shown.scale) << "and its step";
    }
}

// The bound itself is excluded: 0.01f disables the spinner, while the very next float above it
// enables it and is shown unrounded.
INSTANTIATE_TEST_SUITE_P(
    Distances, DistanceThreshold,
    ::testing::Values(ThresholdCase{"AtTheCamera", 0.0f, false}, ThresholdCase{"AtTheMinimum", 0.01f, false},
                      ThresholdCase{"NextFloatAbove", std::nextafter(0.01f, 1.0f), true},
                      ThresholdCase{"Far", 1234.5f, true}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

TEST_F(CameraDistance, ViewWithoutACameraDisablesTheSpinnerAndMovesNothing) {
    simhost::SimNode* node = Target(At(C + Point3(150, 200, 0)));
    host.Select({node});
    Open();
    ASSERT_TRUE(Distance().enabled);
    const Matrix3 before = node->TransformAt(0);

    // Changing the view does not measure again here, so the spinner change that follows has to
    // look for the camera itself and find none.
    host.ActivateViewport(TopView);
    host.SetSpinner(IDC_DISTANCE_SPINNER, 100.0f);

    EXPECT_TRUE(node->TransformAt(0) == before) << Text(node->TransformAt(0));
    EXPECT_EQ(0, log().Count("SetNodeTransform")) << log().Dump();
    EXPECT_EQ(0, log().Counters().redrawViewports) << log().Dump();

    host.Select({node});
    EXPECT_FALSE(Distance().enabled) << "the next measurement finds no camera";
}

TEST_F(CameraDistance, SettingTheShownDistanceLeavesTheNodeInPlace) {
    const Point3 O = C + Point3(1.3f, -2.7f, 3.1f);
    simhost::SimNode* node = Target(Placed({1, 2, 3}, 0.5f, 0.25f, O));
    host.Select({node});
    Open();
    const float shown = Distance().value;
    ASSERT_NEAR(Length(Point3(1.3f, -2.7f, 3.1f)), shown, 1e-5f);

    SetDistanceExactly(shown);

    // Setting an unchanged distance still writes the transform once. The slide's arithmetic may
    // round, hence the small tolerance on the position.
    EXPECT_EQ(1, log().Count("SetNodeTransform")) << log().Dump();
    ExpectNear(O, node->TransformAt(0).Translation(), 1e-5f);
}

// The camera at 10, 20, 30 is sqrt(1400), about 37.4, from the node at the origin. Sliding to 100
// carries the node on along the same line, away from the camera, to about -16.7, -33.5, -50.2.
TEST_F(CameraDistance, SlideKeepsRotationAndScaleAndStaysOnTheCamerasLine) {
    constexpr TimeTick now = 80;
    Matrix3 start = Placed({2, 3, 4}, 0.7f, 0.2f, {0, 0, 0});
    start.flags |= MatrixIdentityTranslation;  // truly at the origin
    simhost::SimNode* node = Target(At({5, 5, 5}));
    // The node now has one key at time 0 and another at 80. The slide must read and write at the
    // current time, and the check at the end proves that the key at 0 kept its position.
    node->Transform().Set(now, start);
    host.SetTime(now);
    host.Select({node});
    Open();
    ASSERT_TRUE(Distance().enabled);
    log().Clear();

    host.SetSpinner(IDC_DISTANCE_SPINNER, 100.0f);

    // A change at the spinner selects nothing, so the label's SelectedNode is absent. The typed
    // value is read after both ends are measured, and the viewport is held until the redraw is
    // done.
    const std::vector<std::string> want = {
        "SelectedNode", "AcquireActiveViewport", "CameraNode", "CurrentTime", "NodeTransform",
        "NodeTransform", "SpinnerValue", "NodeTransform", "SetNodeTransform", "CurrentTime",
        "RedrawViewports", "ReturnViewport",
    };
    EXPECT_TRUE(SameSequence("sliding the node", want, log().Names(DistanceCalls))) << log().Dump();
    EXPECT_EQ(std::vector<std::string>{"80, 8, none"}, ArgumentsOf(log(), "RedrawViewports")) << log().Dump();

    ASSERT_EQ(1u, node->Transform().Keys().count(now));
    const Matrix3 moved = node->TransformAt(now);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(start.Row(r), moved.Row(r)) << "row " << r << " of " << Text(moved);
    // The start matrix carried this flag. Left set beside the new translation, it would claim a
    // zero position that the matrix no longer has.
    EXPECT_EQ(0u, moved.flags & MatrixIdentityTranslation) << "the written translation is not zero";
    const Point3 P = moved.Translation();
    EXPECT_NEAR(100.0f, Length(P - C), 1e-3f) << Text(P);
    const Point3 along = Normalize(Point3(0, 0, 0) - C);
    ExpectNear(along, Normalize(P - C), 1e-5f);
    ExpectNear({5, 5, 5}, node->TransformAt(0).Translation(), 0.0f);
}

// With the node on the camera there is no line to slide along. The node begins 50 away, which
// enables the spinner, and the change must then end without a write yet still return its viewport.
TEST_F(CameraDistance, NodeStandingOnTheCameraStaysWhereItIs) {
    simhost::SimNode* node = Target(At(C + Point3(0, 30, 40)));
    host.Select({node});
    Open();
    ASSERT_TRUE(Distance().enabled);
    node->Transform().Set(0, At(C));  // moved there after the measurement
    log().Clear();

    host.SetSpinner(IDC_DISTANCE_SPINNER, 20.0f);

    EXPECT_EQ(0, log().Count("SetNodeTransform")) << log().Dump();
    ExpectNear(C, node->TransformAt(0).Translation(), 0.0f);
    EXPECT_EQ(1, log().Counters().viewportsReturned) << log().Dump();
}

TEST_F(CameraDistance, NoViewportIsTakenWithoutANode) {
    Target(At(C + Point3(1, 1, 1)));
    Open();
    log().Clear();

    host.Select({});
    // Sends the change notification by itself, so the handler runs although no node is selected.
    SendMessageA(host.PanelPage(), SpinnerChangeMessage, MAKEWPARAM(IDC_DISTANCE_SPINNER, 0), 0);

    EXPECT_EQ(0, log().Counters().viewportsAcquired) << log().Dump();
    EXPECT_EQ(0, log().Count("SetNodeTransform"));
    EXPECT_FALSE(Distance().enabled);
}

TEST_F(CameraDistance, MeasuringNoNodeDisablesTheSpinnerWithoutAViewport) {
    simhost::SimNode* node = Target(At(C + Point3(150, 200, 0)));
    host.Select({node});
    Open();
    ASSERT_TRUE(Distance().enabled);
    log().Clear();
    // The label takes the first SelectedNode; the measurement gets none.
    host.ResetCalls();
    host.noNodeOnCall = 1;

    host.Select({node});

    EXPECT_FALSE(Distance().enabled);
    EXPECT_EQ(0, log().Counters().viewportsAcquired) << log().Dump();
}

TEST_F(CameraDistance, NoViewportFromTheHostMeansNoDistanceAndNoSlide) {
    simhost::SimNode* node = Target(At(C + Point3(150, 200, 0)));
    host.Select({node});
    Open();
    ASSERT_TRUE(Distance().enabled);
    const Matrix3 before = node->TransformAt(0);
    host.noViewport = true;
    log().Clear();

    // The slide is tried before the new selection, while the spinner is still enabled from the
    // earlier measurement.
    SendMessageA(host.PanelPage(), SpinnerChangeMessage, MAKEWPARAM(IDC_DISTANCE_SPINNER, 0), 0);
    host.Select({node});

    EXPECT_TRUE(node->TransformAt(0) == before) << Text(node->TransformAt(0));
    EXPECT_FALSE(Distance().enabled);
    EXPECT_EQ(0, log().Counters().viewportsReturned) << "none was given, none goes back\n" << log().Dump();
}

// Distances measured in double, where nothing overflows.
double DistanceInDouble(const Point3& a, const Point3& b) {
    // The subtraction runs in double as well, so a gap wider than the float range stays finite,
    // and squares near 1e77 fit easily.
    const double x = double(a.x) - b.x, y = double(a.y) - b.y, z = double(a.z) - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

using sdkkit::IsFinite;

struct FarCase {
    const char* name;
    Point3 camera, node;
};

// The largest float is about 3.4e38, so squaring 1.9e19 already overflows at 3.6e38 although the
// distance itself fits. The last case puts the distance just below that limit.
TEST_F(CameraDistance, ANodeFarBeyondWhereSquaresOverflowShowsItsDistanceAndSlidesToATypedOne) {
    const FarCase cases[] = {
        {"1.9e19 away", {10, 20, 30}, {1.9e19f, 0, 0}},
        {"1e20 away, slanted", {-5, 7, 1}, {3e19f, 1e20f, -4e19f}},
        {"3e38 away", {0, 0, 0}, {3e38f, 1e30f, 0}},
    };
    simhost::SimNode* node = Target(At({0, 0, 0}));
    Open();
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->Transform().Set(0, At(c.camera));
        node->Transform().Set(0, At(c.node));

        host.Select({node});

        const SpinnerState shown = Distance();
        EXPECT_TRUE(shown.enabled);
        // Compares as a ratio, since neighbouring floats near 3e38 lie about 2e31 apart and a
        // fixed tolerance would mean nothing.
        EXPECT_NEAR(1.0, shown.value / DistanceInDouble(c.camera, c.node), 1e-6) << shown.value;
        EXPECT_EQ(shown.value / 1000.0f, shown.scale);

        host.SetSpinner(IDC_DISTANCE_SPINNER, 2500.0f);

        const Point3 P = node->TransformAt(0).Translation();
        ASSERT_TRUE(IsFinite(P)) << Text(P);
        EXPECT_NE(c.camera, P) << "on the camera: " << Text(P);
        // Floats near the node's old position are far coarser than 2500, so the new position has
        // to be built from the camera's end of the line.
        EXPECT_NEAR(2500.0, DistanceInDouble(c.camera, P), 2500.0 * 1e-5) << Text(P);
    }
}

TEST_F(CameraDistance, ANodeFartherThanAnyFloatDisablesTheSpinnerAndAChangeLeavesItInPlace) {
    // Each end is a finite float, but the gap along x is 6e38, beyond the largest float, so the
    // distance cannot be shown.
    const FarCase cases[] = {
        {"across the whole float range", {-3e38f, 0, 0}, {3e38f, 0, 0}},
        {"on a diagonal of the largest floats", {-3e38f, -3e38f, -3e38f}, {3e38f, 3e38f, 3e38f}},
    };
    const Point3 nearby = C + Point3(150, 200, 0);
    simhost::SimNode* node = Target(At(nearby));
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a measurable distance of 250, because the change below needs
        // a spinner that is enabled.
        camera->Transform().Set(0, At(C));
        node->Transform().Set(0, At(nearby));
        host.Select({node});
        // The panel opens in the first round with the node already selected; later rounds measure
        // through the selection alone.
        if (!host.PanelPage()) Open();
        ASSERT_TRUE(Distance().enabled);

        camera->Transform().Set(0, At(c.camera));
        node->Transform().Set(0, At(c.node));
        host.SetSpinner(IDC_DISTANCE_SPINNER, 100.0f);  // still enabled from the last measurement

        EXPECT_EQ(c.node, node->TransformAt(0).Translation()) << Text(node->TransformAt(0).Translation());

        host.Select({node});
        EXPECT_FALSE(Distance().enabled) << "showing " << Distance().value;
    }
}

}  // namespace
