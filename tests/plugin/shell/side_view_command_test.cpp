// The six side buttons: the construction grid turned to a side of the first
// selected node, sized from its bounds, made active and viewed.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "hostside.h"

namespace {

using namespace tooltest;

// The tests look the grid up by this name, and the cases that plant a node in advance use it too,
// so it must match the name the tool searches for and gives to a new node.
const std::string GridName = "OculaportGrid";

// The host operations a press may make, in the order a press makes them.
const std::vector<std::string> SideViewCalls = {
    "SelectedNodeCount", "SelectedNode",    "CurrentTime",     "NodeTransform", "EvaluateAtTime",
    "BoundsInFrame",     "FindNodeByName",  "MakeObject",      "ParameterBlock", "SetFloat",
    "MakeObjectNode",    "SetNodeName",     "ObjectReference", "SuperClassOf",  "BaseObject",
    "ClassOf",           "SetNodeTransform", "SetActiveGridNode", "RunHostCommand",
};

// The exact sequence for a press that finds no grid yet. The log is filtered by SideViewCalls, so
// calls outside that list don't matter, but a listed one that is absent here, such as SuperClassOf
// or ClassOf, fails the test. SetFloat appears twice because parameters 0 and 1 are written one
// after the other.
const std::vector<std::string> FirstPressCalls = {
    "SelectedNodeCount", "SelectedNode",     "CurrentTime",       "NodeTransform",  "EvaluateAtTime",
    "BoundsInFrame",     "FindNodeByName",   "MakeObject",        "ParameterBlock", "SetFloat",
    "SetFloat",          "MakeObjectNode",   "SetNodeName",       "SetNodeTransform", "SetActiveGridNode",
    "RunHostCommand",
};

// A signed axis of the selected node: the grid's axes are named by these.
struct NodeAxis {
    int index;   // 0 x, 1 y, 2 z
    // Must be +1 or -1: it multiplies a unit axis, so another value would put a scale into the
    // expected grid.
    float sign;
};

// The grid's z leaves the chosen side of the node, its y runs up the four
// sides around, and it stays right-handed.
struct SideCase {
    const char* name;
    int button;
    NodeAxis gridAxes[3];      // the grid's x, y, z along the node's
    // Length is the y extent and width the x extent of the points after p * frame, where the
    // frame's rows are gridAxes. For Left the rows are (0,-1,0), (0,0,1) and (-1,0,0), so p
    // becomes (-p.z, -p.x, p.y): x spans 30 and y spans 10. Recompute both numbers this way when
    // an axis changes.
    float length, width;       // parameters 0 and 1 for a 10 x 20 x 30 object
};

// Each row keeps z equal to x cross y: for Front, node x cross node z is minus node y. The order
// counts as well, because the repeated-press test loops over the table and expects the grid to end
// as Bottom, the last entry. The empty-selection test expects one count call for each of the six
// rows.
const std::vector<SideCase> SideCases = {
    {"Top", IDC_SIDE_TOP, {{0, +1}, {1, +1}, {2, +1}}, 20, 10},
    {"Front", IDC_SIDE_FRONT, {{0, +1}, {2, +1}, {1, -1}}, 30, 10},
    {"Left", IDC_SIDE_LEFT, {{1, -1}, {2, +1}, {0, -1}}, 10, 30},
    {"Right", IDC_SIDE_RIGHT, {{1, +1}, {2, +1}, {0, +1}}, 10, 30},
    {"Back", IDC_SIDE_BACK, {{0, -1}, {2, +1}, {1, +1}}, 30, 10},
    {"Bottom", IDC_SIDE_BOTTOM, {{0, +1}, {1, -1}, {2, -1}}, 20, 10},
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

// The search result is dereferenced without a check, so the name must be in the table. The
// reference stays valid for the whole run because the table is a constant at namespace scope.
const SideCase& CaseOf(const char* name) {
    return *std::find_if(SideCases.begin(), SideCases.end(),
                         [&](const SideCase& c) { return std::string(c.name) == name; });
}

// Rows of the matrix are the node's axes, so dividing a row by its length removes the scale on
// that axis and keeps its direction. The row must not have zero length.
Point3 UnitAxis(const Matrix3& tm, int index) {
    const Point3 row = tm.Row(index);
    return row * (1.0f / Length(row));
}

// The grid a side should give on a node: the node's unit axes as the table
// names them, at the node's position.
Matrix3 GridOn(const Matrix3& nodeTm, const SideCase& side) {
    Point3 rows[3];
    for (int r = 0; r < 3; ++r) rows[r] = UnitAxis(nodeTm, side.gridAxes[r].index) * side.gridAxes[r].sign;
    return Matrix3(rows[0], rows[1], rows[2], nodeTm.Translation());
}

// The bounds of the points mapped by the grid frame the table names.
Box3 BoundsAlongAxes(const std::vector<Point3>& points, const Matrix3& nodeTm, const SideCase& side) {
    const Matrix3 frame = GridOn(nodeTm, side);
    Box3 box;
    // The points stay in object space and the frame's axes have unit length, so node scale can't
    // enter the extents. The frame's translation moves the whole box and cancels out when pmin is
    // subtracted from pmax.
    for (const Point3& p : points) box += p * frame;
    return box;
}

simhost::SimNode* GridIn(simhost::Scene& scene) { return scene.Find(GridName); }

// The grid's transform must have been written at time 0 and nowhere else.
Matrix3 GridTransformAtZero(simhost::SimNode* grid) {
    const auto& keys = grid->Transform().Keys();
    // These are EXPECT checks because GoogleTest's fatal ASSERT macros can't be used in a function
    // that returns a value. A failure is recorded and the transform is still returned.
    EXPECT_EQ(1u, keys.size()) << "the grid's transform is written at time 0 only";
    EXPECT_EQ(1u, keys.count(0)) << "the grid's transform is written at time 0";
    return grid->TransformAt(0);
}

class SideViews : public ToolHost {
protected:
    // 10 along x, 20 along y, 30 along z, off the origin so that the box is
    // not symmetric about the pivot.
    const std::vector<Point3> points = Corners({-2, -4, 1}, {8, 16, 31});

    // Gives the node the shared 10 x 20 x 30 points and makes it the host's selection. Tests that
    // need several nodes, or an object without points, build their own and call Select themselves.
    simhost::SimNode* Selected(const Matrix3& tm, const std::string& name = "Box01") {
        simhost::SimNode* node = MakeMeshNode(scene(), name, points, tm);
        host.Select({node});
        return node;
    }
};

class EverySide : public SideViews, public ::testing::WithParamInterface<SideCase> {};

TEST_P(EverySide, FirstPressMakesTheGridTurnedAndSizedFromTheBox) {
    const SideCase& side = GetParam();
    simhost::SimNode* node = Selected(At({5, -3, 2}));
    Open();
    // Opening the tool may make host calls of its own. Clearing the log here leaves just those of
    // the press to compare.
    log().Clear();

    host.PressControl(side.button);

    EXPECT_TRUE(SameSequence("first press", FirstPressCalls, log().Names(SideViewCalls))) << log().Dump();
    ASSERT_EQ(1, NodesNamed(scene(), GridName));
    simhost::SimNode* grid = GridIn(scene());
    EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(grid));
    EXPECT_EQ(1, log().Counters().hostCommands) << log().Dump();

    const Matrix3 gridTm = GridTransformAtZero(grid);
    ExpectNear(GridOn(node->TransformAt(0), side), gridTm, 1e-6f, "grid");
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("grid axis " + std::to_string(r));
        Point3 along;
        // Builds the expected row straight from the table, without GridOn, so a mistake in that
        // helper can't hide one in the tool. The node isn't rotated, so for Front row 2 must be
        // (0, -1, 0).
        along[side.gridAxes[r].index] = side.gridAxes[r].sign;
        ExpectNear(along, gridTm.Row(r));
    }
    // The grid sits at the node's position, not at the middle of its box, which would be (3, 6,
    // 16) + (5, -3, 2) = (8, 3, 18). The off-centre points make the two differ.
    ExpectNear({5, -3, 2}, gridTm.Translation());

    // Fatal, because the size checks below mean something only for a grid's parameters. Float
    // takes the parameter index first and the time second.
    ASSERT_EQ(simhost::ObjectKind::Grid, grid->Object()->Kind());
    EXPECT_NEAR(side.length, grid->Object()->Params().Float(0, 0), 1e-4f);
    EXPECT_NEAR(side.width, grid->Object()->Params().Float(1, 0), 1e-4f);
}

TEST_P(EverySide, ScaleReachesNeitherTheGridNorItsSize) {
    const SideCase& side = GetParam();
    // Three different scale factors together with a rotation, so a scale left on one axis, or
    // taken from the wrong one, shows in the rows or in the sizes.
    const Matrix3 nodeTm = Placed({2, 3, 0.5f}, 0.6f, -0.4f, {-7, 4, 9});
    Selected(nodeTm);
    Open();

    host.PressControl(side.button);

    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    const Matrix3 gridTm = GridTransformAtZero(grid);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("grid axis " + std::to_string(r));
        ExpectNear(UnitAxis(nodeTm, side.gridAxes[r].index) * side.gridAxes[r].sign, gridTm.Row(r));
    }
    ExpectNear(nodeTm.Translation(), gridTm.Translation());

    const Box3 box = BoundsAlongAxes(points, nodeTm, side);
    EXPECT_NEAR(box.pmax.y - box.pmin.y, grid->Object()->Params().Float(0, 0), 1e-3f);
    EXPECT_NEAR(box.pmax.x - box.pmin.x, grid->Object()->Params().Float(1, 0), 1e-3f);
}

// 1.85e19 squared is about 3.42e38, just over the largest float of about 3.40e38, while 3e38
// itself still fits. A length taken through a float sum of squares would become infinite, and
// dividing by it would turn the axis into zeros.
TEST_P(EverySide, AHugeScaleReachesNeitherTheGridNorItsSize) {
    const SideCase& side = GetParam();
    // Squared, each of these rows' lengths passes the float range.
    const Matrix3 nodeTm = Placed({1.85e19f, 1e30f, 3e38f}, 0.6f, -0.4f, {-7, 4, 9});
    // Same angles and position without the scale. The expected grid and box come from this matrix,
    // which keeps the huge numbers out of the test's own arithmetic.
    const Matrix3 sameAtScaleOne = Placed({1, 1, 1}, 0.6f, -0.4f, {-7, 4, 9});
    Selected(nodeTm);
    Open();

    host.PressControl(side.button);

    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    ExpectNear(GridOn(sameAtScaleOne, side), GridTransformAtZero(grid), 1e-5f, "grid");
    const Box3 box = BoundsAlongAxes(points, sameAtScaleOne, side);
    EXPECT_NEAR(box.pmax.y - box.pmin.y, grid->Object()->Params().Float(0, 0), 1e-3f);
    EXPECT_NEAR(box.pmax.x - box.pmin.x, grid->Object()->Params().Float(1, 0), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, EverySide, ::testing::ValuesIn(SideCases),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

TEST_F(SideViews, OneGridServesEveryPressAndFollowsTheLastOne) {
    simhost::SimNode* first = Selected(At({1, 2, 3}), "First");
    // Differs from the first node in size, rotation and position, so anything kept from an earlier
    // press on the other node would show at the end.
    simhost::SimNode* second = MakeMeshNode(scene(), "Second", Corners({0, 0, 0}, {4, 6, 8}),
                                            Placed({1, 1, 1}, 1.0f, 0.0f, {-5, 5, 0}));
    Open();
    host.PressControl(IDC_SIDE_TOP);
    // Counted after a first press, so what the tool keeps for good is already included. The loop
    // below makes 4 x 6 = 24 presses, and one state kept per press would raise the count by 24.
    const int statesBefore = LiveObjectStates();

    for (simhost::SimNode* node : {first, second, first, second}) {
        host.Select({node});
        for (const SideCase& side : SideCases) host.PressControl(side.button);
    }

    EXPECT_EQ(1, NodesNamed(scene(), GridName));
    // The log isn't cleared in this test, so the one call is that of the Top press before the
    // loop.
    EXPECT_EQ(1, log().Count("MakeObject")) << log().Dump();
    EXPECT_EQ(statesBefore, LiveObjectStates()) << "each press lets its copy of the evaluated state go";
    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(grid));
    const SideCase& bottom = CaseOf("Bottom");
    const Matrix3 gridTm = GridTransformAtZero(grid);
    ExpectNear(GridOn(second->TransformAt(0), bottom), gridTm, 1e-5f, "grid after the last press");
    // A reused grid gets what a new one would.
    const Box3 box = BoundsAlongAxes(Corners({0, 0, 0}, {4, 6, 8}), second->TransformAt(0), bottom);
    EXPECT_NEAR(box.pmax.y - box.pmin.y, grid->Object()->Params().Float(0, 0), 1e-4f);
    EXPECT_NEAR(box.pmax.x - box.pmin.x, grid->Object()->Params().Float(1, 0), 1e-4f);
}

TEST_F(SideViews, OnlyTheFirstSelectedNodeIsMeasured) {
    simhost::SimNode* first = MakeMeshNode(scene(), "First", points, At({1, 1, 1}));
    // A unit cube far away at x = 50: had it been measured along with the first node, the width
    // would not come out as 10.
    simhost::SimNode* other = MakeMeshNode(scene(), "Other", Corners({0, 0, 0}, {1, 1, 1}), At({50, 0, 0}));
    host.Select({first, other});
    Open();

    host.PressControl(IDC_SIDE_TOP);

    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    ExpectNear({1, 1, 1}, GridTransformAtZero(grid).Translation());
    EXPECT_NEAR(20.0f, grid->Object()->Params().Float(0, 0), 1e-4f);
    EXPECT_NEAR(10.0f, grid->Object()->Params().Float(1, 0), 1e-4f);
}

struct LostGridCase {
    const char* name;
    bool deleted;  // else renamed
};

void PrintTo(const LostGridCase& c, std::ostream* out) { *out << c.name; }

class LostGrid : public SideViews, public ::testing::WithParamInterface<LostGridCase> {};

TEST_P(LostGrid, NextPressMakesANewOne) {
    Selected(At({0, 0, 0}));
    Open();
    host.PressControl(IDC_SIDE_TOP);
    simhost::SimNode* old = GridIn(scene());
    ASSERT_NE(nullptr, old);
    if (GetParam().deleted)
        scene().Delete(old);
    else
        old->Rename("MyGrid");

    host.PressControl(IDC_SIDE_FRONT);

    // Counts both presses, one MakeObject for Top and one for Front, because the log is not
    // cleared between them.
    EXPECT_EQ(2, log().Count("MakeObject")) << log().Dump();
    ASSERT_EQ(1, NodesNamed(scene(), GridName));
    simhost::SimNode* grid = GridIn(scene());
    EXPECT_NE(old, grid);
    EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(grid));
    // Front's length is 30 where Top's is 20, so this also shows that the new grid was sized by
    // the second press.
    EXPECT_NEAR(30.0f, grid->Object()->Params().Float(0, 0), 1e-4f);
    // Only the renamed node may still be read through the old pointer. After a deletion that
    // pointer is compared but not followed.
    if (!GetParam().deleted) {
        EXPECT_EQ(1, NodesNamed(scene(), "MyGrid"));
        ExpectNear(GridOn(At({0, 0, 0}), CaseOf("Top")), old->TransformAt(0), 1e-6f,
                   "the renamed grid is no longer the tool's");
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, LostGrid, ::testing::Values(LostGridCase{"Renamed", false}, LostGridCase{"Deleted", true}),
                         [](const ::testing::TestParamInfo<LostGridCase>& info) { return info.param.name; });

// A node of the grid's name that someone else made: taken as the grid,
// resized only when its object is the grid helper, after one level of
// derived object at most.
struct NamedNodeCase {
    const char* name;
    int wraps;         // derived objects around the object
    bool gridHelper;   // else a sphere
    bool resized;
};

void PrintTo(const NamedNodeCase& c, std::ostream* out) { *out << c.name; }

// Covers which objects count as a grid. With one wrapper, a single step to the base reaches the
// grid helper; with two, that step ends on another derived object, so the node is placed but not
// resized.
class NodeOfTheGridsName : public SideViews, public ::testing::WithParamInterface<NamedNodeCase> {};

TEST_P(NodeOfTheGridsName, IsMovedAndActivatedAndResizedOnlyWhenAGrid) {
    const NamedNodeCase& c = GetParam();
    simhost::SimNode* node = Selected(At({3, 3, 3}));
    simhost::SimObject* inner = c.gridHelper ? scene().MakeObject(HelperSuperClass, GridHelperClassKey)
                                             : scene().MakeObject(GeometrySuperClass, SphereClassKey);
    // 77 and 88 match no size in the side table, so an unwanted write or a missing one can't pass
    // unnoticed.
    inner->Params().Put(0, 0, 77.0f);
    inner->Params().Put(1, 0, 88.0f);
    simhost::SimObject* outer = inner;
    // Each pass wraps the previous result, while inner keeps pointing at the innermost object,
    // whose parameters are checked at the end.
    for (int i = 0; i < c.wraps; ++i) outer = scene().MakeDerived(outer);
    simhost::SimNode* named = scene().MakeNode(outer, GridName);
    // Starts far from the selected node at (3, 3, 3), so the check on the transform can pass only
    // if the press moved it.
    named->Transform().Set(0, At({-40, -40, -40}));
    const size_t nodesBefore = scene().Nodes().size();
    Open();
    log().Clear();

    host.PressControl(IDC_SIDE_FRONT);

    EXPECT_EQ(nodesBefore, scene().Nodes().size());
    EXPECT_EQ(0, log().Count("MakeObject")) << log().Dump();
    ExpectNear(GridOn(node->TransformAt(0), CaseOf("Front")), named->TransformAt(0), 1e-6f, "the named node");
    EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(named));
    EXPECT_EQ(1, log().Counters().hostCommands) << log().Dump();
    if (c.resized) {
        EXPECT_NEAR(30.0f, inner->Params().Float(0, 0), 1e-4f);
        EXPECT_NEAR(10.0f, inner->Params().Float(1, 0), 1e-4f);
    } else {
        // Checks the calls as well as the values, because writing the same number back would leave
        // the values unchanged.
        EXPECT_EQ(0, log().Count("SetFloat")) << log().Dump();
        EXPECT_EQ(77.0f, inner->Params().Float(0, 0));
        EXPECT_EQ(88.0f, inner->Params().Float(1, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, NodeOfTheGridsName,
                         ::testing::Values(NamedNodeCase{"Grid", 0, true, true},
                                           NamedNodeCase{"DerivedGrid", 1, true, true},
                                           NamedNodeCase{"TwiceDerivedGrid", 2, true, false},
                                           NamedNodeCase{"Sphere", 0, false, false},
                                           NamedNodeCase{"DerivedSphere", 1, false, false}),
                         [](const ::testing::TestParamInfo<NamedNodeCase>& info) { return info.param.name; });

TEST_F(SideViews, EmptySelectionDoesNothingAtAll) {
    Open();
    log().Clear();

    for (const SideCase& side : SideCases) host.PressControl(side.button);

    std::vector<std::string> beyondTheCount = SideViewCalls;
    // Removes SelectedNodeCount, the one listed call allowed here. This relies on it being the
    // first entry of SideViewCalls.
    beyondTheCount.erase(beyondTheCount.begin());
    EXPECT_TRUE(log().Names(beyondTheCount).empty()) << log().Dump();
    EXPECT_EQ(6, log().Count("SelectedNodeCount")) << log().Dump();
    EXPECT_EQ(0, NodesNamed(scene(), GridName));
    EXPECT_EQ(nullptr, host.ActiveGrid());
    EXPECT_EQ(0, log().Counters().hostCommands);
}

TEST_F(SideViews, NoNodeAtIndexZeroDoesNothingAtAll) {
    Selected(At({1, 2, 3}));
    Open();
    // The host still counts one selected node but has none to give at index 0, so a count above
    // zero is not enough to go on.
    host.noNodeAtIndex = 0;
    log().Clear();

    host.PressControl(IDC_SIDE_TOP);

    // SelectedNode is left out of this filter because the tool has to call it to learn that the
    // node is missing. Even the current time must not be read after that.
    EXPECT_EQ(std::vector<std::string>{"SelectedNodeCount"},
              log().Names({"SelectedNodeCount", "CurrentTime", "FindNodeByName", "RunHostCommand"}))
        << "nothing after the missing node\n" << log().Dump();
    EXPECT_EQ(0, NodesNamed(scene(), GridName));
}

TEST_F(SideViews, MeasuresAtTheCurrentTimeButPlacesTheGridAtZero) {
    constexpr TimeTick now = 160;
    simhost::SimObject* box = scene().MakeObject(GeometrySuperClass, BoxClassKey);
    box->Params().Put(0, 0, 2.0f);   // length (y)
    box->Params().Put(1, 0, 2.0f);   // width (x)
    box->Params().Put(2, 0, 2.0f);   // height (z)
    // From here the box is 10 x 20 x 30 at time 160, against 2 x 2 x 2 at time 0. Measuring at the
    // wrong time would give sizes of 2 where 30 and 10 are expected.
    box->Params().Put(0, now, 20.0f);
    box->Params().Put(1, now, 10.0f);
    box->Params().Put(2, now, 30.0f);
    simhost::SimNode* node = scene().MakeNode(box, "Animated");
    node->Transform().Set(0, At({0, 0, 0}));
    const Matrix3 later = Placed({1, 1, 1}, 0.0f, 0.0f, {12, -6, 4});
    node->Transform().Set(now, later);
    host.Select({node});
    host.SetTime(now);
    Open();
    log().Clear();

    host.PressControl(IDC_SIDE_FRONT);

    EXPECT_EQ(std::vector<std::string>{"Animated, t=160, 1"}, ArgumentsOf(log(), "EvaluateAtTime"));
    // The 10 is the length of the expected text, as the 8 is for SetFloat below, so just the
    // leading arguments are compared here. The sizes themselves are checked further down.
    EXPECT_EQ(std::vector<std::string>{"box, t=160"}, ArgumentsOf(log(), "BoundsInFrame", 10));
    EXPECT_EQ((std::vector<std::string>{"0, t=160", "1, t=160"}), ArgumentsOf(log(), "SetFloat", 8))
        << "length first, then width, both at the current time";
    EXPECT_EQ(std::vector<std::string>{"114"}, ArgumentsOf(log(), "RunHostCommand")) << "the grid's own view";

    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    const Matrix3 gridTm = GridTransformAtZero(grid);
    // The placement comes from the node's transform at time 160, although the grid's single key is
    // at time 0.
    ExpectNear(GridOn(later, CaseOf("Front")), gridTm, 1e-6f, "grid");
    const auto& params = grid->Object()->Params();
    EXPECT_NEAR(30.0f, params.Float(0, now), 1e-4f);
    EXPECT_NEAR(10.0f, params.Float(1, now), 1e-4f);
    for (int i : {0, 1}) {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const auto& keys = params.All().at(i).Keys();
        EXPECT_EQ(1u, keys.count(now)) << "sizes are set at the current time";
    }
}

// The placement needs only the node's transform, so it still happens, as do the activation and the
// view command. Only the two size writes depend on the bounds.
TEST_F(SideViews, ObjectWithoutPointsGetsTheGridButNoSize) {
    simhost::SimNode* empty = MakeMeshNode(scene(), "Empty", {}, At({4, 5, 6}));
    host.Select({empty});
    Open();
    log().Clear();

    host.PressControl(IDC_SIDE_TOP);

    simhost::SimNode* grid = GridIn(scene());
    ASSERT_NE(nullptr, grid);
    ExpectNear({4, 5, 6}, GridTransformAtZero(grid).Translation());
    EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(grid));
    EXPECT_EQ(1, log().Counters().hostCommands);
    EXPECT_EQ(0, log().Count("SetFloat")) << "an empty box's corners are no size\n" << log().Dump();
}

// Host results that may be missing: whatever depends on one is skipped, and
// nothing crashes.
enum class GridEnds { Nowhere, InTheScene, OnTheBareNode };

struct MissingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture and reach everything
    // through the fixture reference. Writing "class" here also declares the fixture, which is
    // defined further down.
    void (*arrange)(class MissingResults&);
    GridEnds grid;
};

// The members are public because the lambdas in the table are not part of the class. The host is
// handed raw pointers to the bare object and node, which as fixture members outlive the press.
class MissingResults : public SideViews, public ::testing::WithParamInterface<MissingCase> {
public:
    BareObject bareGrid;
    BareNode bareNode;
    simhost::SimNode* selected = nullptr;
    FallibleHost& faulty() { return host; }
    simhost::Scene& sceneOf() { return scene(); }
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

// Each entry breaks one link of the chain from found or made object to node to parameters, or
// takes away the selected node's object. The last column says where a placed grid must then be
// found.
const MissingCase MissingCases[] = {
    {"NoObjectMade", [](MissingResults& f) { f.faulty().noObject = true; }, GridEnds::Nowhere},
    {"NoNodeMade", [](MissingResults& f) { f.faulty().madeObject = &f.bareGrid; }, GridEnds::Nowhere},
    {"NewGridWithoutParameters",
     [](MissingResults& f) {
         f.faulty().madeObject = &f.bareGrid;
         f.faulty().madeNode = &f.bareNode;
     },
     GridEnds::OnTheBareNode},
    {"FoundGridWithoutParameters",
     [](MissingResults& f) {
         f.bareNode.name = GridName;
         f.bareNode.object = &f.bareGrid;
         f.faulty().foundNode = &f.bareNode;
     },
     GridEnds::OnTheBareNode},
    {"FoundGridWithoutObject",
     [](MissingResults& f) {
         f.bareNode.name = GridName;
         f.faulty().foundNode = &f.bareNode;
     },
     GridEnds::OnTheBareNode},
    {"DerivedGridWithoutBase",
     [](MissingResults& f) { f.sceneOf().MakeNode(f.sceneOf().MakeDerived(nullptr), GridName); },
     GridEnds::InTheScene},
    {"SelectedNodeWithoutObject",
     [](MissingResults& f) {
         f.selected = f.sceneOf().MakeNode(nullptr, "Hollow");
         // Same position as the node it replaces in the selection, so the one expected grid in the
         // test body serves this case too.
         f.selected->Transform().Set(0, At({5, -3, 2}));
         f.faulty().Select({f.selected});
     },
     GridEnds::InTheScene},
};

TEST_P(MissingResults, SkipWhatDependsOnThem) {
    // Must come before arrange, which may replace this selection with a node of its own. The log
    // is cleared after both, so calls made while setting up don't count.
    selected = Selected(At({5, -3, 2}));
    GetParam().arrange(*this);
    Open();
    log().Clear();

    host.PressControl(IDC_SIDE_FRONT);

    EXPECT_EQ(0, log().Count("SetFloat")) << log().Dump();
    const Matrix3 want = GridOn(At({5, -3, 2}), CaseOf("Front"));
    switch (GetParam().grid) {
    // Without a grid node there is nothing to activate, and the view command must not run either,
    // since it would act on whatever view or grid was there before.
    case GridEnds::Nowhere:
        EXPECT_EQ(0, NodesNamed(scene(), GridName));
        EXPECT_EQ(0, log().Count("SetActiveGridNode")) << log().Dump();
        EXPECT_EQ(0, log().Counters().hostCommands) << log().Dump();
        break;
    case GridEnds::InTheScene: {
        ASSERT_EQ(1, NodesNamed(scene(), GridName));
        simhost::SimNode* grid = GridIn(scene());
        ExpectNear(want, GridTransformAtZero(grid), 1e-6f, "grid");
        EXPECT_EQ(host.ActiveGrid(), static_cast<SceneNode*>(grid));
        EXPECT_EQ(1, log().Counters().hostCommands) << log().Dump();
        break;
    }
    // The bare node is not in the scene, so it is checked through what it recorded itself. The
    // name check matters for the newly made one, which the tool must name; the found one was given
    // its name by arrange.
    case GridEnds::OnTheBareNode:
        EXPECT_EQ(GridName, bareNode.name);
        EXPECT_EQ(std::vector<TimeTick>{0}, bareNode.writes);
        ExpectNear(want, bareNode.tm, 1e-6f, "bare node");
        EXPECT_EQ(1, log().Count("SetActiveGridNode")) << log().Dump();
        EXPECT_EQ(1, log().Counters().hostCommands) << log().Dump();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(HostResults, MissingResults, ::testing::ValuesIn(MissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
