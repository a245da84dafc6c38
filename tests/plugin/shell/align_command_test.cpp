// The align button: every selected node takes the rotation of the active
// view's frame and keeps its position.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "command_fixture.h"

namespace {

using namespace tooltest;

// Presses the align button in a simulated host, then checks the scene, the call log and the
// viewport counters. Tests select nodes, open the panel and press; where calls are counted, the
// log is cleared after opening so that it holds only what the press caused. Directions are checked
// by carrying each node's axes into view space, which says nothing of size or position, so those
// are compared separately with values saved before the press. Further cases withhold a node or the
// viewport, or use scales near the float limit.
const std::vector<std::string> AlignCalls = {
    "SelectedNodeCount", "SelectedNode", "AcquireActiveViewport", "ViewMatrix", "CurrentTime",
    "NodeTransform", "SetNodeTransform", "ReturnViewport", "RedrawViewports",
};

// Builds the log for a loop that asks for the count again before every pass, the last count ending
// it. One node gives 1 + 9 + 3 = 13 calls, three give 1 + 27 + 3 = 31. It does not describe an
// empty selection, which stops after the first count and never redraws.
std::vector<std::string> ExpectedAlignCalls(int nodes) {
    std::vector<std::string> calls = {"SelectedNodeCount"};
    for (int i = 0; i < nodes; ++i)
        calls.insert(calls.end(), {"SelectedNodeCount", "SelectedNode", "AcquireActiveViewport", "ViewMatrix",
                                   "CurrentTime", "NodeTransform", "CurrentTime", "SetNodeTransform",
                                   "ReturnViewport"});
    calls.insert(calls.end(), {"SelectedNodeCount", "CurrentTime", "RedrawViewports"});
    return calls;
}

class AlignToView : public ToolHost {
protected:
    // Each node gets a pose of its own, keyed at time 0: node 0 is unrotated, node 2 is turned by
    // 0.8 and -0.6 and stands at (2, 4, -5). A rotation or position carried over from one node to
    // the next would therefore show.
    std::vector<simhost::SimNode*> MakeNodes(int count) {
        std::vector<simhost::SimNode*> nodes;
        for (int i = 0; i < count; ++i)
            nodes.push_back(MakeMeshNode(scene(), "Node" + std::to_string(i), Corners({0, 0, 0}, {1, 2, 3}),
                                         Placed({1, 1, 1}, 0.4f * i, -0.3f * i, {float(i), 2.0f * i, -5.0f})));
        return nodes;
    }

    // After the press the node's axes, seen from the view, point right, up
    // and toward the viewer.
    void ExpectFacesTheView(simhost::SimNode* node, const Matrix3& worldToView, TimeTick t) {
        const Matrix3 tm = node->TransformAt(t);
        const Point3 inView[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(node->Name() + " axis " + std::to_string(r) + " of " + Text(tm));
            // A matrix row is a node axis in world space. Normalize drops its length, so the check
            // holds at any scale and cannot notice a changed one.
            ExpectNear(inView[r], Normalize(VectorTransform(worldToView, tm.Row(r))));
        }
    }
};

class AlignCount : public AlignToView, public ::testing::WithParamInterface<int> {};

// The viewport is taken and returned once per node, while the redraw comes once per press however
// many nodes there are.
TEST_P(AlignCount, EveryNodeTakesItsOwnViewportAndOneRedrawEnds) {
    const int n = GetParam();
    std::vector<simhost::SimNode*> nodes = MakeNodes(n);
    host.Select(nodes);
    Open();
    log().Clear();

    host.PressControl(IDC_ALIGN_TO_VIEW);

    EXPECT_TRUE(SameSequence("align " + std::to_string(n) + " nodes", ExpectedAlignCalls(n), log().Names(AlignCalls))) << log().Dump();
    EXPECT_EQ(n, log().Counters().viewportsAcquired);
    EXPECT_EQ(n, log().Counters().viewportsReturned);
    EXPECT_EQ(n, log().Count("SetNodeTransform"));
    EXPECT_EQ(1, log().Counters().redrawViewports);
}

INSTANTIATE_TEST_SUITE_P(Selections, AlignCount, ::testing::Values(1, 3));

// The scene does hold two nodes, but neither is selected, so the press has to go by the selection
// and not by the scene.
TEST_F(AlignToView, EmptySelectionChangesNothingAndRedrawsNothing) {
    MakeNodes(2);
    Open();
    log().Clear();

    host.PressControl(IDC_ALIGN_TO_VIEW);

    EXPECT_EQ(std::vector<std::string>{"SelectedNodeCount"}, log().Names(AlignCalls)) << log().Dump();
    EXPECT_EQ(0, log().Counters().viewportsAcquired);
    EXPECT_EQ(0, log().Counters().redrawViewports);
}

// The name becomes the suffix of the test's name, so it has to be unique and purely alphanumeric.
// Front and Camera can share viewport 1 because every test gets a fresh host.
struct ViewCase {
    const char* name;
    int viewport;
    bool throughCamera;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class EveryViewKind : public AlignToView, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(EveryViewKind, NodesTakeTheViewsRotationAndKeepTheirPositions) {
    const ViewCase& c = GetParam();
    constexpr TimeTick now = 40;
    if (c.throughCamera) {
        // Turned about two axes, so the camera's frame lines up with no world axis.
        simhost::SimNode* camera =
            MakeCameraNode(scene(), "Camera01", Placed({1, 1, 1}, 2.2f, 1.1f, {-60, 80, 45}));
        host.ViewportAt(c.viewport).LookThrough(camera);
    }
    host.ActivateViewport(c.viewport);
    host.SetTime(now);
    std::vector<simhost::SimNode*> nodes = MakeNodes(3);
    // A key at the tested time with a different pose and an uneven scale: reading this node at
    // time 0 instead of 40 would give the wrong position and size. Nodes 0 and 1 have no key at 40
    // until the press writes one.
    nodes[2]->Transform().Set(now, Placed({2, 0.5f, 3}, -1.0f, 0.7f, {9, 8, 7}));
    std::vector<Point3> positions, scales;
    // Saved before the press overwrites them. Scale is applied before rotation, so the length of
    // row r is the scale on axis r: node 2 gives 2, 0.5 and 3.
    for (simhost::SimNode* node : nodes) {
        const Matrix3 tm = node->TransformAt(now);
        positions.push_back(tm.Translation());
        scales.push_back({Length(tm.Row(0)), Length(tm.Row(1)), Length(tm.Row(2))});
    }
    host.Select(nodes);
    Open();

    log().Clear();
    host.PressControl(IDC_ALIGN_TO_VIEW);
    EXPECT_EQ(std::vector<std::string>{"40, 8, none"}, ArgumentsOf(log(), "RedrawViewports")) << log().Dump();

    const Matrix3 worldToView = host.ViewportAt(c.viewport).WorldToView(now);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(1u, nodes[i]->Transform().Keys().count(now)) << "written at the current time";
        ExpectFacesTheView(nodes[i], worldToView, now);
        const Matrix3 tm = nodes[i]->TransformAt(now);
        // Positions must match exactly, whereas the row lengths below may differ by rounding
        // because the rows are rebuilt.
        EXPECT_EQ(positions[i], tm.Translation()) << nodes[i]->Name();
        ExpectNear(scales[i], {Length(tm.Row(0)), Length(tm.Row(1)), Length(tm.Row(2))});  // size kept
    }
}

INSTANTIATE_TEST_SUITE_P(Views, EveryViewKind,
                         ::testing::Values(ViewCase{"Top", 0, false}, ViewCase{"Front", 1, false},
                                           ViewCase{"Left", 2, false}, ViewCase{"Perspective", 3, false},
                                           ViewCase{"Camera", 1, true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST_F(AlignToView, MissingNodeIsSkippedAndTheOthersAligned) {
    std::vector<simhost::SimNode*> nodes = MakeNodes(3);
    const Matrix3 skipped = nodes[1]->TransformAt(0);
    host.Select(nodes);
    Open();
    // Set after opening, so the panel opens with the full selection. The host still counts three
    // nodes but gives null for the middle one.
    host.noNodeAtIndex = 1;
    log().Clear();

    host.PressControl(IDC_ALIGN_TO_VIEW);

    // Two and not three: a missing node is passed over before a viewport is taken for it.
    EXPECT_EQ(2, log().Counters().viewportsAcquired) << log().Dump();
    EXPECT_EQ(2, log().Counters().viewportsReturned);
    EXPECT_EQ(1, log().Counters().redrawViewports);
    const Matrix3 worldToView = host.ViewportAt(host.ActiveViewportIndex()).WorldToView(0);
    ExpectFacesTheView(nodes[0], worldToView, 0);
    ExpectFacesTheView(nodes[2], worldToView, 0);
    EXPECT_TRUE(nodes[1]->TransformAt(0) == skipped) << Text(nodes[1]->TransformAt(0));
}

TEST_F(AlignToView, NoViewportFromTheHostTurnsNothing) {
    std::vector<simhost::SimNode*> nodes = MakeNodes(2);
    const Matrix3 before = nodes[1]->TransformAt(0);
    host.Select(nodes);
    Open();
    host.noViewport = true;
    log().Clear();

    host.PressControl(IDC_ALIGN_TO_VIEW);

    EXPECT_EQ(0, log().Count("SetNodeTransform")) << log().Dump();
    // The host handed out no viewport, so there is none to give back.
    EXPECT_EQ(0, log().Counters().viewportsReturned);
    EXPECT_TRUE(nodes[1]->TransformAt(0) == before);
}

// Rows whose squares add up past the float range, measured in double.
double LengthInDouble(const Point3& p) {
    // One double operand makes each product a double: 3e38 squared is 9e76, far past the float
    // limit of about 3.4e38 but well within double.
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

bool AllFinite(const Matrix3& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(m.m[r][c])) return false;
    return true;
}

TEST_F(AlignToView, AHugeScaleIsKeptAndASideViewAfterwardsSizesTheGridAsForScaleOne) {
    // 1.85e19 squared is about 3.42e38, so a single squared component already overflows a float.
    // The second case has one huge row beside ordinary ones, the third is close to the largest
    // float.
    const Point3 scales[] = {{1.85e19f, 1.85e19f, 1.85e19f}, {1, 1e30f, 2}, {3e38f, 3e38f, 3e38f}};
    const std::vector<Point3> points = Corners({0, 0, 0}, {1, 2, 3});
    simhost::SimNode* twin = MakeMeshNode(scene(), "Twin", points, Placed({1, 1, 1}, 0.4f, -0.3f, {1, 2, -5}));
    Open();
    for (const Point3& scale : scales) {
        SCOPED_TRACE("scale " + Text(scale));
        // After the first side view the active view is the grid's own.
        const Matrix3 frame = host.ViewportAt(host.ActiveViewportIndex()).ViewFrame(0);
        const Matrix3 start = Placed(scale, 0.4f, -0.3f, {1, 2, -5});
        simhost::SimNode* node = MakeMeshNode(scene(), "Huge", points, start);
        // Both nodes are aligned by the same press and leave it with the same rotation, whatever
        // the twin kept from an earlier pass. They then differ in scale alone.
        host.Select({node, twin});

        host.PressControl(IDC_ALIGN_TO_VIEW);

        const Matrix3 aligned = node->TransformAt(0);
        ASSERT_TRUE(AllFinite(aligned)) << Text(aligned);
        for (int r = 0; r < 3; ++r) {
            const double length = LengthInDouble(aligned.Row(r));
            // Compared as a ratio, since an absolute tolerance means nothing at lengths of 1e19
            // and more.
            EXPECT_NEAR(1.0, length / LengthInDouble(start.Row(r)), 1e-5) << "row " << r << " of " << Text(aligned);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(frame.m[r][k], aligned.m[r][k] / length, 1e-5) << "row " << r << " column " << k;
        }

        // The twin at scale 1 shows what the grid should be.
        host.Select({twin});
        host.PressControl(IDC_SIDE_FRONT);
        simhost::SimNode* grid = scene().Find("OculaportGrid");
        ASSERT_NE(nullptr, grid);
        // The twin's results are copied out here because the same grid node is read again after
        // the second press.
        const Matrix3 twinGrid = grid->TransformAt(0);
        const float twinLength = grid->Object()->Params().Float(0, 0);
        const float twinWidth = grid->Object()->Params().Float(1, 0);

        host.Select({node});
        host.PressControl(IDC_SIDE_FRONT);

        ExpectNear(twinGrid, grid->TransformAt(0), 1e-5f, "grid");
        EXPECT_NEAR(twinLength, grid->Object()->Params().Float(0, 0), 1e-5f);
        EXPECT_NEAR(twinWidth, grid->Object()->Params().Float(1, 0), 1e-5f);
        // Removed so that the next pass starts with the twin as the only mesh node of the test.
        scene().Delete(node);
    }
}

// Every component fits a float, but the row's length is the square root of 2 times 3e38. Turned
// onto a single axis, it would need that whole length in one component.
TEST_F(AlignToView, ANodeWithARowLongerThanAnyFloatStaysAsItWas) {
    // Its first row is 4.2e38 long: no float can hold it along the top view's x.
    const Matrix3 start({3e38f, 3e38f, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6});
    simhost::SimNode* node = MakeMeshNode(scene(), "Long", Corners({0, 0, 0}, {1, 1, 1}), start);
    std::vector<simhost::SimNode*> others = MakeNodes(1);
    host.Select({node, others[0]});
    host.ActivateViewport(0);
    Open();
    log().Clear();

    host.PressControl(IDC_ALIGN_TO_VIEW);

    EXPECT_TRUE(node->TransformAt(0) == start) << Text(node->TransformAt(0));
    EXPECT_EQ(1, log().Count("SetNodeTransform")) << "only the other node is written\n" << log().Dump();
    ExpectFacesTheView(others[0], host.ViewportAt(host.ActiveViewportIndex()).WorldToView(0), 0);
    // The node left alone also had its viewport taken and returned, so there are two returns for
    // one write.
    EXPECT_EQ(2, log().Counters().viewportsReturned) << log().Dump();
    EXPECT_EQ(1, log().Counters().redrawViewports);
}

}  // namespace
