// The two-view pick mode through the built plug-in in the stand-in host:
// its states, its messages, the marker it makes and the calls it makes.

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "hostsdk/controls.h"
#include "resource.h"
#include "host.h"
#include "assert_recorder.h"
#include "float_bits.h"
#include "near.h"
#include "sequence.h"

namespace {

using simhost::Host;
using simhost::MessageBoxRecord;
using simhost::ObjectKind;
using simhost::SimNode;
using simhost::ViewKind;
using support::FloatFromBits;
using support::Text;

constexpr int kPickButton = IDC_PICK_POINT;
constexpr int kSizeSpinner = IDC_SIZE_SPINNER;
// The message texts are compared whole with what the plug-in shows, so spelling and line breaks
// have to match it to the letter.
constexpr const char* kSameViewText = "Same Viewport, or paralell viewports.";
constexpr const char* kNotPerspectiveText =
    "Sorry, I can only work with Perspective views.\n - Perspective.\n - Camera.\n - Spot Light.";
constexpr const char* kErrorCaption = "Oculaport Error";
constexpr const char* kNoPointText = "These two views give no point. Pick again from two views further apart.";

// The viewports of the fixture.
constexpr int kTop = 0;     // the host's orthographic top view
constexpr int kViewA = 1;   // perspective, looking at kFeature
constexpr int kViewB = 2;   // perspective, looking at kFeature from another side
constexpr int kUpsideDown = 3;  // perspective, like B but rolled upside down: too far turned from A

const Point3 kFeature(10, 5, 8);

// LookAtTransform gives the viewer's frame in the world, while SetView takes world to view, hence
// the inverse.
Matrix3 ViewLookingAt(const Point3& eye, const Point3& target) { return Inverse(simhost::LookAtTransform(eye, target)); }

// A view straight down onto the target, x right and y up on the screen.
Matrix3 ViewFromAbove(const Point3& target, float height) {
    // The frame keeps the world's axes and sits height above the target. For kFeature and 100 the
    // eye is at (10, 5, 108), the inverse moves by (-10, -5, -108), and the target lands at (0, 0,
    // -100), straight ahead.
    Matrix3 frame;
    frame.IdentityMatrix();
    frame.SetTranslation(target + Point3(0, 0, height));
    return Inverse(frame);
}

// Rolled half a turn about its line of sight: its view vector points away
// from that of an upright view.
Matrix3 ViewUpsideDown(const Point3& eye, const Point3& target) {
    Matrix3 frame = simhost::LookAtTransform(eye, target);
    // The turn is applied before the frame's own placement, so the eye and the line of sight stay
    // put. In the inverse, x and y of each row change sign and z stays, which is what turns the
    // view vector round.
    frame.PreRotateZ(3.14159265f);
    return Inverse(frame);
}

// Each test gets its own host and a new load of the plug-in, so no pick state or marker size
// passes from one test to another.
class PickMode : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
        // A and B both look at kFeature, so the rays through their centre pixels meet there, at
        // about 71 degrees. That is a well-placed pair whose answer is known beforehand.
        SetPerspective(kViewA, ViewLookingAt({100, -120, 60}, kFeature));
        SetPerspective(kViewB, ViewLookingAt({-90, -110, 70}, kFeature));
        SetPerspective(kUpsideDown, ViewUpsideDown({-90, -110, 70}, kFeature));
        // Done last, so that tests do not see the calls made by loading, opening and setting the
        // views.
        host.Log().Clear();
        host.Modal().Clear();
    }

    void SetPerspective(int viewport, const Matrix3& worldToView, float fov = 0.8f) {
        host.ViewportAt(viewport).SetView(ViewKind::Perspective, worldToView, true, fov);
    }

    // The pixel of the window's centre, where the fixture's views see kFeature.
    ScreenPoint Centre(int viewport) {
        // In a 400 x 300 window this is pixel (200, 150).
        auto& window = host.ViewportAt(viewport).Window();
        return {window.Width() / 2, window.Height() / 2};
    }
    void Click(int viewport) { host.ClickViewport(viewport, Centre(viewport)); }
    // A failed assertion here returns from Arm alone; the test that called it goes on.
    void Arm() { ASSERT_TRUE(host.PressControl(kPickButton)); }

    // The pointers belong to the scene and are no longer valid after ClearScene. Nodes without an
    // object are passed over.
    std::vector<SimNode*> Spheres() {
        std::vector<SimNode*> spheres;
        for (const auto& node : host.GetScene().Nodes())
            if (node->Object() && node->Object()->Kind() == ObjectKind::Sphere) spheres.push_back(node.get());
        return spheres;
    }

    // Fetching and releasing the interface are host calls too, and they stay in the log. Check the
    // log's counts before asking this.
    bool PickButtonChecked() {
        ICustButton* button = GetICustButton(GetDlgItem(host.PanelPage(), kPickButton));
        const bool checked = button && button->IsButtonChecked();
        ReleaseICustButton(button);
        return checked;
    }

    std::string Boxes() {
        std::string out;
        for (const MessageBoxRecord& box : host.Modal().MessageBoxes())
            out += "[" + box.caption + "] " + box.text + "\n";
        return out;
    }

    Host host;
};

// --- The state machine ------------------------------------------------------------------

struct Step {
    // The viewport is read for Click steps alone; an Arm step presses the panel's button.
    enum Kind { Click, Arm } kind;
    int viewport;
};
const Step kClickA{Step::Click, kViewA};
const Step kClickB{Step::Click, kViewB};
const Step kClickTop{Step::Click, kTop};
const Step kClickUpsideDown{Step::Click, kUpsideDown};
const Step kPressPick{Step::Arm, 0};

struct StateCase {
    const char* name;
    std::vector<Step> steps;   // after one press of the pick button
    std::vector<std::string> boxTexts;
    size_t spheres;
    bool stillActive;
};

// The mode waits for a first view, then for a second, and is then finished. A good pair ends it in
// the host. A rejected pair leaves it active but finished, with the button still checked, until
// the button is pressed again.
TEST_F(PickMode, TransitionsFollowTheDoneFlags) {
    // Several rows are built to tell the states apart. In A, press, B, B the press drops A, so the
    // two Bs form the pair and are refused as one view; had A been kept, A and the first B would
    // have made a sphere. In A, A, A, B the last two clicks would make a sphere if a rejection
    // started over by itself.
    const std::vector<StateCase> cases = {
        {"a pair from two views makes one sphere and ends the mode", {kClickA, kClickB}, {}, 1, false},
        {"a non-perspective view while waiting for the first changes nothing",
         {kClickTop, kClickA, kClickB}, {kNotPerspectiveText}, 1, false},
        {"a non-perspective view while waiting for the second changes nothing",
         {kClickA, kClickTop, kClickB}, {kNotPerspectiveText}, 1, false},
        {"a non-perspective view when finished brings its message and stays finished",
         {kClickA, kClickA, kClickTop, kClickB}, {kSameViewText, kNotPerspectiveText}, 0, true},
        {"two clicks in one view are rejected, and later clicks do nothing",
         {kClickA, kClickA, kClickA, kClickB}, {kSameViewText}, 0, true},
        {"views turned too far apart are rejected", {kClickA, kClickUpsideDown}, {kSameViewText}, 0, true},
        {"pressing the button while waiting for the second discards the first",
         {kClickA, kPressPick, kClickB, kClickB}, {kSameViewText}, 0, true},
        {"pressing the button after a rejection starts over",
         {kClickA, kClickA, kPressPick, kClickA, kClickB}, {kSameViewText}, 1, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sphere counts are absolute, so markers of earlier rows have to go.
        host.ClearScene();
        host.Modal().Clear();
        // This is the first press, which the rows do not list.
        Arm();
        for (const Step& step : c.steps) {
            if (step.kind == Step::Arm)
                Arm();
            else
                Click(step.viewport);
        }
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : host.Modal().MessageBoxes()) texts.push_back(box.text);
        // Both the number and the order of the messages count.
        EXPECT_EQ(c.boxTexts, texts) << Boxes();
        EXPECT_EQ(c.spheres, Spheres().size());
        EXPECT_EQ(c.stillActive, host.ActivePickMode() != nullptr);
        EXPECT_EQ(c.stillActive, PickButtonChecked());
        // Rows that end in a rejection leave the mode active; ending it gives the next row the
        // same start.
        host.LeavePickMode();
    }
}

TEST_F(PickMode, MessageBoxesCarryTheirOwnersCaptionsAndStyle) {
    Arm();
    Click(kTop);
    // The refused top view did not count as a pick, so these two clicks are the first and second
    // of a pair.
    Click(kViewA);
    Click(kViewA);
    const auto& boxes = host.Modal().MessageBoxes();
    ASSERT_EQ(2u, boxes.size()) << Boxes();
    // The two messages have different owners: the refusal of a single view belongs to the host's
    // main window, the refusal of a pair to the panel's page.
    EXPECT_EQ(host.MainWindowHandle(), boxes[0].owner);
    EXPECT_EQ("", boxes[0].caption);
    EXPECT_EQ(kNotPerspectiveText, boxes[0].text);
    EXPECT_EQ(0u, boxes[0].style);
    EXPECT_EQ(host.PanelPage(), boxes[1].owner);
    EXPECT_EQ(kErrorCaption, boxes[1].caption);
    EXPECT_EQ(kSameViewText, boxes[1].text);
    EXPECT_EQ(0u, boxes[1].style);
}

TEST_F(PickMode, ViewVectorsWithADotProductOfExactlyPointZeroEightAreAccepted) {
    // The first view looks down from above (view vector (0, 0, 1)); the second
    // is tilted so that its view vector's z, and so the dot product, is the
    // value of the case. The third row must stay exactly unit length.
    struct Case {
        const char* name;
        float dot;
        bool accepted;
    };
    // The two values are neighbouring floats, so the pair fixes the comparison exactly: the limit
    // itself still passes, and one step below is refused.
    const std::vector<Case> cases = {
        {"exactly 0.08", FloatFromBits(0x3DA3D70A), true},
        {"the float just below", FloatFromBits(0x3DA3D709), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // About 0.9968 for 0.08. Rounding can leave the row's length a little off 1, so side is
        // stepped up one float at a time, 64 steps at most, until the length is exactly 1.
        float side = std::sqrt(1.0f - c.dot * c.dot);
        for (int tries = 0; Length({side, 0, c.dot}) != 1.0f && tries < 64; ++tries)
            side = std::nextafter(side, 2.0f);
        ASSERT_EQ(1.0f, Length({side, 0, c.dot})) << "no unit row for this dot product";
        // Normalizing must give the value back bit for bit. A change in the last bit could turn
        // one case into the other.
        ASSERT_EQ(c.dot, Normalize(Point3(side, 0, c.dot)).z);

        // Rows (dot, 0, -side), (0, 1, 0), (side, 0, dot): a turn about y. Both
        // views keep the world origin 100 in front of the eye, at the centre pixel.
        const Matrix3 tilted({c.dot, 0, -side}, {0, 1, 0}, {side, 0, c.dot}, {0, 0, -100});
        // Against the view vector (0, 0, 1) the dot product is 0 * side + 0 * 0 + 1 * dot, which
        // adds no rounding.
        SetPerspective(kViewA, ViewFromAbove({0, 0, 0}, 100));
        SetPerspective(kViewB, tilted);
        host.ClearScene();
        host.Modal().Clear();
        Arm();
        Click(kViewA);
        Click(kViewB);
        EXPECT_EQ(c.accepted ? 0u : 1u, host.Modal().MessageBoxes().size()) << Boxes();
        EXPECT_EQ(c.accepted ? 1u : 0u, Spheres().size());
        // A wrong count has already been reported above; the test on it here keeps the index
        // within the list.
        if (c.accepted && Spheres().size() == 1) {
            const Point3 at = Spheres()[0]->TransformAt(0).Row(3);
            EXPECT_LT(Length(at), 1e-3f) << Text(at);
        }
        // The refused case leaves the mode active.
        host.LeavePickMode();
    }
}

// --- The marker ------------------------------------------------------------------------

TEST_F(PickMode, MarkerIsASphereOfTheSpinnersSizeAtTheFeatureSetAtTimeZero) {
    ASSERT_TRUE(host.SetSpinner(kSizeSpinner, 12.5f));
    // A time other than zero, so that a key set at the current time would show up as a key at 160.
    host.SetTime(160);
    Arm();
    host.Log().Clear();
    Click(kViewA);
    Click(kViewB);

    const std::vector<SimNode*> spheres = Spheres();
    ASSERT_EQ(1u, spheres.size()) << Boxes() << host.Log().Dump();
    SimNode* marker = spheres[0];
    // Exactly one key, and at zero: the marker must not be animated by the time it was made at.
    ASSERT_EQ(1u, marker->Transform().Keys().size());
    EXPECT_EQ(0, marker->Transform().Keys().begin()->first);
    const Matrix3 tm = marker->TransformAt(0);
    EXPECT_LT(Length(tm.Row(3) - kFeature), 1e-3f) << Text(tm.Row(3));
    EXPECT_EQ(Point3(1, 0, 0), tm.Row(0));
    EXPECT_EQ(Point3(0, 1, 0), tm.Row(1));
    EXPECT_EQ(Point3(0, 0, 1), tm.Row(2));
    // The marker is moved to kFeature, so its matrix must not still be flagged as having an
    // identity translation.
    EXPECT_EQ(0u, tm.flags & MatrixIdentityTranslation);

    const auto& params = marker->Object()->Params();
    // Both parameters must be there before their values are read below.
    ASSERT_TRUE(params.Has(0) && params.Has(1));
    for (const auto& entry : params.All()) {
        SCOPED_TRACE("parameter " + std::to_string(entry.first));
        ASSERT_EQ(1u, entry.second.Keys().size());
        EXPECT_EQ(0, entry.second.Keys().begin()->first);
    }
    // The radius comes from the spinner as it stood when the pair was completed.
    EXPECT_FLOAT_EQ(12.5f, params.Float(0, 0));
    EXPECT_EQ(4, params.Int(1, 0));
    // Parameter 1 must be stored as an integer; a float 4 would not do.
    EXPECT_TRUE(params.IsInt(1));

    // One redraw of everything for the new node, and no separate redraw of the viewports.
    EXPECT_EQ(1, host.Log().Count("RedrawEverything")) << host.Log().Dump();
    EXPECT_EQ(0, host.Log().Count("RedrawViewports")) << host.Log().Dump();
}

TEST_F(PickMode, APairTakesBothViewsThenMakesTheMarkerAndEnds) {
    Arm();
    // Cleared after arming, so the list begins with the first click's hit test.
    host.Log().Clear();
    Click(kViewA);
    Click(kViewB);
    // Calls not named here are left out of the comparison. CameraNode, CurrentTime, MainWindow,
    // RedrawViewports and ReturnViewport are named although none is expected, so that any of them
    // turning up fails the test.
    const std::vector<std::string> only = {
        "TestHit", "AcceptPick", "IsPerspective", "ViewMatrix", "FieldOfView", "ViewWindowOf", "WidthPixels",
        "HeightPixels", "CameraNode", "CurrentTime", "MainWindow", "SpinnerValue", "MakeObject", "Parameters",
        "SetFloat", "SetInt", "MakeObjectNode", "SetNodeTransform", "RedrawEverything", "RedrawViewports",
        "OnExit", "SetButtonChecked", "ReturnViewport",
    };
    // The window is asked for twice in a pick, once for its width and once for its height.
    const std::vector<std::string> pick = {
        "TestHit", "AcceptPick", "IsPerspective", "ViewMatrix", "FieldOfView",
        "ViewWindowOf", "WidthPixels", "ViewWindowOf", "HeightPixels",
    };
    std::vector<std::string> expected = pick;
    // Both clicks make the same nine calls, so the second view is read in full before anything is
    // made. Ten more follow, 28 in all: the size is read first, the scene is redrawn before the
    // mode ends, and the button is unchecked last.
    expected.insert(expected.end(), pick.begin(), pick.end());
    for (const char* call : {"SpinnerValue", "MakeObject", "Parameters", "SetFloat", "SetInt", "MakeObjectNode",
                             "SetNodeTransform", "RedrawEverything", "OnExit", "SetButtonChecked"})
        expected.push_back(call);
    EXPECT_TRUE(support::SameSequence("a pair of picks", expected, host.Log().Names(only))) << host.Log().Dump();
}

// --- Pairs that give no point ----------------------------------------------------------

TEST_F(PickMode, PairsThatGiveNoPointMakeNothingAndSayWhy) {
    // One eye, two views: looking down, and looking down turned a quarter
    // about z. Every value is exact, so the eyes coincide exactly.
    const Matrix3 down = ViewFromAbove(kFeature, 100);
    // The turn about z leaves the view vector at (0, 0, 1), so the dot product with the first view
    // is 1. The pair passes the check on the views and fails on its point alone.
    Matrix3 turnedFrame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, kFeature + Point3(0, 0, 100));
    const Matrix3 downTurned = Inverse(turnedFrame);
    // Two cameras on one tripod, aimed at two features: their eyes, each
    // from the inverse of its view, differ by rounding alone.
    const Point3 tripod(170, -190, 100);
    const Matrix3 aimA = ViewLookingAt(tripod, kFeature), aimB = ViewLookingAt(tripod, {0, -10, 15});
    // Were the eyes equal to the last bit, this case would just repeat the one before it.
    ASSERT_NE(Inverse(aimA).Row(3), Inverse(aimB).Row(3))
        << "the eyes no longer differ: " << Text(Inverse(aimA).Row(3));
    // At the float limit: an eye at 3.4e38 on every axis, turned, whose
    // place the inverse of its view cannot hold; rows scaled by 1e13, whose
    // determinant is past float range, so that Inverse gives zeros and the
    // eye would seem to stand at the origin, where the identity view's does.
    Matrix3 beyondFloat = RotateZMatrix(0.7f);
    // With the turn of 0.7, one component of the inverse's translation has size 3.4e38 * (0.765 +
    // 0.644), about 4.8e38, past the float limit of about 3.403e38.
    beyondFloat.SetTranslation({3.4e38f, 3.4e38f, 3.4e38f});
    // The determinant is 1e13 cubed, 1e39, which no float holds.
    const Matrix3 scaledPastFloat({1e13f, 0, 0}, {0, 1e13f, 0}, {0, 0, 1e13f}, {5, 5, 5});
    Matrix3 atTheOrigin;
    atTheOrigin.IdentityMatrix();
    // Both eyes at 1e30, aimed 35 degrees apart: they coincide, and the division says so.
    const Point3 farEye(1e30f, 1e30f, 1e30f);
    const Matrix3 farA = ViewLookingAt(farEye, {0, 0, 0}), farB = ViewLookingAt(farEye, {1e30f, 0, 0});
    struct Case {
        const char* name;
        Matrix3 first, second;
        int secondWidth;
        std::vector<std::string> asserts;
    };
    // The report is compared whole, number and expression included, so a change to point3.h that
    // alters either has to be followed here.
    const std::string divisionByZero = "319 point3.h operator / f != 0.0f";
    // Eyes that coincide are expected to reach the division and its assertion. The rows beyond
    // float range must end with no point and no assertion.
    const std::vector<Case> cases = {
        {"eyes that coincide", down, downTurned, 400, {divisionByZero}},
        {"eyes one up to rounding", aimA, aimB, 400, {divisionByZero}},
        {"first eye beyond float range", beyondFloat, ViewLookingAt({-90, -110, 70}, kFeature), 400, {}},
        {"second eye beyond float range", ViewLookingAt({-90, -110, 70}, kFeature), beyondFloat, 400, {}},
        {"a view scaled past float range, and an eye at the origin", scaledPastFloat, atTheOrigin, 400, {}},
        {"eyes that coincide at 1e30", farA, farB, 400, {divisionByZero}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPerspective(kViewA, c.first);
        SetPerspective(kViewB, c.second);
        // The viewport is shared by all rows, so its size is set before the clicks and put back at
        // the end of the row.
        host.ViewportAt(kViewB).Window().Resize(c.secondWidth, 300);
        host.ClearScene();
        host.Modal().Clear();
        Arm();
        host.Log().Clear();
        std::vector<std::string> reported;
        {
            // The recorder lives for the two clicks alone, and its reports are copied out before
            // it goes.
            support::AssertRecorder asserts;
            Click(kViewA);
            host.ClickViewport(kViewB, {200, 150});
            reported = asserts.Reported();
        }

        EXPECT_EQ(c.asserts, reported);
        // Objects are counted as well as nodes, since an object made without a node would not show
        // in the scene.
        EXPECT_EQ(0, host.Log().Count("MakeObject")) << host.Log().Dump();
        EXPECT_EQ(0, host.Log().Count("MakeObjectNode"));
        EXPECT_TRUE(host.GetScene().Nodes().empty());
        const auto& boxes = host.Modal().MessageBoxes();
        ASSERT_EQ(1u, boxes.size()) << Boxes();
        EXPECT_EQ(host.PanelPage(), boxes[0].owner);
        EXPECT_EQ(kErrorCaption, boxes[0].caption);
        // The caption is the one a refused pair of views has, so it is the text that shows the
        // pair got past that check.
        EXPECT_EQ(kNoPointText, boxes[0].text);
        EXPECT_EQ(0u, boxes[0].style);
        host.ViewportAt(kViewB).Window().Resize(400, 300);
    }
}

// --- The mode's other operations -------------------------------------------------------

TEST_F(PickMode, ButtonIsCheckedWhileTheModeIsActive) {
    EXPECT_FALSE(PickButtonChecked());
    Arm();
    EXPECT_TRUE(PickButtonChecked());
    // A right click in a viewport ends the mode, and the button has to follow without being
    // pressed.
    host.RightClickViewport(kViewA);
    EXPECT_FALSE(PickButtonChecked());
    Arm();
    EXPECT_TRUE(PickButtonChecked());
    host.CloseUtility();
    // The page and its button are gone by now, so the host is asked instead.
    EXPECT_EQ(nullptr, host.ActivePickMode()) << "closing the panel ends the mode";
}

TEST_F(PickMode, AnswersTheHostsQuestionsAndShowsTheReticleOnHits) {
    Arm();
    PickModeCallback* mode = host.ActivePickMode();
    ASSERT_NE(nullptr, mode);
    // The mode is called directly here, as the host would call it, so its answers are seen without
    // the host acting on them.
    EXPECT_TRUE(mode->AllowAnimatablePick());
    EXPECT_TRUE(mode->OnRightClick(&host, &host.ViewportAt(kViewA)));
    EXPECT_FALSE(mode->MultiplePicks());
    EXPECT_EQ(nullptr, mode->NodeFilter());
    EXPECT_EQ(nullptr, mode->DefaultCursor());

    ASSERT_FALSE(host.Plugins().Loaded().empty());
    HMODULE plugin = host.Plugins().Loaded()[0].module;
    // LoadCursor hands out one shared handle per module and resource, so it can be compared with
    // the mode's own and must not be destroyed.
    HCURSOR reticle = LoadCursorA(plugin, MAKEINTRESOURCEA(IDC_PICK_CURSOR));
    ASSERT_NE(nullptr, reticle);
    EXPECT_EQ(reticle, mode->HitCursor());
    // Asked twice, as a later hit must give the same cursor again.
    EXPECT_EQ(reticle, mode->HitCursor());
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(mode->HitCursor(), &info));
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    // GetIconInfo makes new bitmaps that the caller has to delete; a monochrome cursor has no
    // colour bitmap.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

// --- The default scene -----------------------------------------------------------------

TEST(PickModeInTheDefaultScene, TwoClicksOnTheApexThroughTheCamerasMarkTheApex) {
    Host host;
    host.GetScene().BuildDefault();
    host.LoadPlugins("plugins");
    ASSERT_TRUE(host.OpenUtility("Oculaport"));
    host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01"));
    host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02"));
    const Point3 apex = simhost::Scene::DefaultApex();
    // The default scene has nodes of its own, so the marker is found by the growth of the list.
    const size_t nodesBefore = host.GetScene().Nodes().size();

    ASSERT_TRUE(host.PressControl(kPickButton));
    for (int viewport : {1, 2}) {
        ScreenPoint pixel;
        float depth = 0.0f;
        // The click goes to the pixel where this camera sees the apex, so both rays should pass
        // close to it.
        ASSERT_TRUE(host.ViewportAt(viewport).Project(apex, 0, pixel, depth)) << "viewport " << viewport;
        host.ClickViewport(viewport, pixel);
    }
    ASSERT_EQ(nodesBefore + 1, host.GetScene().Nodes().size()) << host.Log().Dump();
    // A new node is expected at the end of the list, so the last one is taken as the marker.
    const Point3 at = host.GetScene().Nodes().back()->TransformAt(0).Row(3);
    // Whole pixels put each ray up to half a pixel off the apex.
    EXPECT_LT(Length(at - apex), 0.5f) << "marker at " << Text(at) << ", apex at " << Text(apex);
    EXPECT_TRUE(host.Modal().MessageBoxes().empty());
}

}  // namespace
