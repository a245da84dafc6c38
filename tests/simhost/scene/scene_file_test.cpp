/*
 * Checks the reader that turns scene text into nodes, transforms, keys, parents, selection and
 * time, through LoadSceneText for text in memory and LoadSceneFile for files on disk. A typical
 * test loads into a fresh Scene, asserts success with the error text as its failure message, then
 * looks nodes up by name and compares world transforms, parameters or the DescribeNode line.
 * Refused input is checked the other way round: the message must match and the scene must be as it
 * was before the call. Transforms are read with row vectors, so a row of a matrix is the world
 * direction of a local axis, and a camera looks along its negated third row.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "near.h"
#include "text.h"
#include "scene.h"
#include "node_words.h"
#include "scene_file.h"

using namespace simhost;

namespace {

using support::ExpectNear;

// Names come out in the order the scene holds its nodes, so comparing two of these lists checks
// order as well as presence.
std::vector<std::string> NodeNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const auto& node : scene.Nodes()) names.push_back(node->Name());
    return names;
}

TEST(SceneFileTest, TheExampleFileLoadsItsNodesTransformsParametersAndSelection) {
    Scene scene;
    scene.BuildDefault();  // replaced by the file
    // Starts non-empty so that the check after the load proves a successful load clears the error
    // text.
    std::string error = "untouched";
    ASSERT_TRUE(LoadSceneFile(FIXTURES_DIR "/example.scene", scene, error)) << error;
    EXPECT_EQ("", error);
    // An exact list: nodes from BuildDefault that the file does not define would show up here as
    // extra names.
    ASSERT_EQ((std::vector<std::string>{"Box01", "Ball", "Wrapped", "Pyramid", "Floor", "Camera01"}), NodeNames(scene));

    SimNode* box = scene.Find("Box01");
    EXPECT_EQ(ObjectKind::Box, box->Object()->Kind());
    EXPECT_EQ(20, box->Object()->Params().Float(0, 0));
    EXPECT_EQ(40, box->Object()->Params().Float(1, 0));
    EXPECT_EQ(30, box->Object()->Params().Float(2, 0));
    // The box's x axis after the turn is (cos 30, sin 30, 0), which is (0.866, 0.5, 0).
    ExpectNear({0.8660254f, 0.5f, 0}, box->TransformAt(0).Row(0));  // 30 degrees about z

    SimNode* ball = scene.Find("Ball");
    EXPECT_EQ(12, ball->Object()->Params().Float(0, 0));
    EXPECT_EQ(16, ball->Object()->Params().Int(1, 0));
    EXPECT_TRUE(ball->Object()->Params().IsInt(1));
    // The ball still has its starting height of 10 at time 50 and reaches 40 at time 100, so the
    // pair shows that motion waits for the later key.
    ExpectNear({50, 0, 10}, ball->TransformAt(50).Translation());
    ExpectNear({50, 0, 40}, ball->TransformAt(100).Translation());

    SimNode* wrapped = scene.Find("Wrapped");
    EXPECT_EQ(DerivedObjectSuperClass, wrapped->Object()->SuperClassOf());
    // Pointer equality: the derived object stands on the very object the ball node holds, not on a
    // copy of it.
    EXPECT_EQ(ball->Object(), wrapped->Object()->BaseObject());
    const Matrix3 wrappedTm = wrapped->TransformAt(0);
    Box3 bounds;
    // The bounds are asked for in world space by passing the node's transform. The sphere of
    // radius 12 sits at (-50, 0, 10), so x runs from -62 to -38, y from -12 to 12 and z from -2 to
    // 22.
    wrapped->Object()->BoundsInFrame(0, bounds, &wrappedTm, 0);
    ExpectNear({-62, -12, -2}, bounds.pmin);
    ExpectNear({-38, 12, 22}, bounds.pmax);

    SimNode* pyramid = scene.Find("Pyramid");
    // Asserted rather than expected, because the next check indexes the fifth point.
    ASSERT_EQ(5u, pyramid->Object()->PointsAt(0).size());
    // The point is stored in the node's own frame and goes to world by multiplying on the left of
    // the matrix. With scale 2 and position (0, 60, 0), an apex at local height 20 lands at (0,
    // 60, 40).
    ExpectNear({0, 60, 40}, pyramid->Object()->PointsAt(0)[4] * pyramid->TransformAt(0));

    SimNode* floor = scene.Find("Floor");
    EXPECT_EQ(ObjectKind::Grid, floor->Object()->Kind());
    EXPECT_EQ(80, floor->Object()->Params().Float(1, 0));
    ExpectNear({0, 0, 1}, floor->TransformAt(0).Row(1));  // stood up: its y along world z

    SimNode* camera = scene.Find("Camera01");
    // The file gives the field of view in degrees and the parameter holds radians, hence the
    // conversion of 50.
    EXPECT_NEAR(50 * 3.14159265f / 180, camera->Object()->Params().Float(0, 0), 1e-6f);
    const Matrix3 aim = camera->TransformAt(0);
    ExpectNear({200, -200, 150}, aim.Translation());
    // The target is (0, 0, 20), so the unit vector from the camera to it must equal the negated z
    // row. That row is compared without normalizing, which also requires it to have length 1.
    ExpectNear(Normalize(Point3(0, 0, 20) - Point3(200, -200, 150)), -aim.Row(2));

    // The selection is an ordered list, so box must come before ball.
    EXPECT_EQ((std::vector<SimNode*>{box, ball}), scene.Selection());
    EXPECT_EQ(0, scene.Time());
}

TEST(SceneFileTest, KeysTimeAndScaleOfOneNumber) {
    Scene scene;
    std::string error;
    // The text mixes CRLF and LF line ends on purpose, puts a key at a negative time, and repeats
    // time and select to show that a later line replaces an earlier one.
    ASSERT_TRUE(LoadSceneText("sphere S\r\nkey S at -20 pos 0 0 -5 scale 3\r\ntime 7\r\ntime 12\nselect S\nselect\n",
                              "keys.scene", scene, error))
        << error;
    SimNode* s = scene.Find("S");
    // Time -30 lies before the key at -20, and the key's position holds there too.
    ExpectNear({0, 0, -5}, s->TransformAt(-30).Translation());
    // A single scale number applies to the three axes alike.
    ExpectNear({3, 3, 3}, DecomposeTransform(s->TransformAt(-20)).scale);
    // The key at -20 does not reach past time 0, where the node keeps the scale its own line gave
    // it, here the default of 1.
    ExpectNear({1, 1, 1}, DecomposeTransform(s->TransformAt(0)).scale);
    EXPECT_EQ(12, scene.Time()) << "the last time counts";
    EXPECT_TRUE(scene.Selection().empty()) << "the last selection counts";
}

TEST(SceneFileTest, ASelectionNamingANodeTwiceHoldsItOnce) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(LoadSceneText("box A\nbox B\nselect B A B A\n", "twice.scene", scene, error)) << error;
    // Order follows first mention: B A B A becomes B, A.
    EXPECT_EQ((std::vector<SimNode*>{scene.Find("B"), scene.Find("A")}), scene.Selection());
}

TEST(SceneFileTest, NamesOfEarlierNodesAreMatchedWithoutRegardToCase) {
    Scene scene;
    std::string error;
    // Each kind of reference to an earlier node is tried with different case: after 'of', after
    // 'key' and after 'select'.
    ASSERT_TRUE(LoadSceneText("sphere Ball\nderived Wrap of BALL\nkey ball at 10 pos 0 0 5\nselect WRAP ball\n",
                              "case.scene", scene, error))
        << error;
    SimNode* ball = scene.Find("Ball");
    SimNode* wrap = scene.Find("Wrap");
    // Both pointers are dereferenced below, so a failed lookup has to end the test here.
    ASSERT_TRUE(ball && wrap);
    EXPECT_EQ(ball->Object(), wrap->Object()->Base());
    ExpectNear({0, 0, 5}, ball->TransformAt(10).Translation());
    EXPECT_EQ((std::vector<SimNode*>{wrap, ball}), scene.Selection());
    EXPECT_EQ("Ball", ball->Name()) << "a node keeps its name as written";
}

TEST(SceneFileTest, ANodeUnderAParentIsPlacedInItsFrame) {
    Scene scene;
    std::string error;
    // The child sits 10 along the parent's x; the parent is turned 90 degrees
    // about z, scaled 2 and moved, so the child's world place is none of its own words.
    ASSERT_TRUE(LoadSceneText("box Base pos 100 0 0 rot 0 0 90 scale 2\n"
                              "sphere Ball pos 10 0 0 rot 0 0 30 parent Base\n"
                              "key Ball at 50 pos 0 5 0\n",
                              "tree.scene", scene, error))
        << error;
    SimNode* base = scene.Find("Base");
    SimNode* ball = scene.Find("Ball");
    ASSERT_EQ(base, ball->Parent());
    EXPECT_EQ(nullptr, base->Parent());
    // The local transform gives back the words of the child's own line, untouched by the parent.
    ExpectNear({10, 0, 0}, ball->LocalTransformAt(0).Translation());
    // Parent transforms apply scale, then turn, then move: (10, 0, 0) doubles to (20, 0, 0), turns
    // 90 degrees to (0, 20, 0) and moves to (100, 20, 0).
    ExpectNear({100, 20, 0}, ball->TransformAt(0).Translation());
    const TransformParts world = DecomposeTransform(ball->TransformAt(0));
    // The turns add up because both are about z: 30 of the child plus 90 of the parent.
    ExpectNear({0, 0, 120}, world.rotationDegrees, 1e-3f);
    ExpectNear({2, 2, 2}, world.scale);
    // Here (0, 5, 0) doubles to (0, 10, 0), turns to (-10, 0, 0) and moves to (90, 0, 0).
    ExpectNear({90, 0, 0}, ball->TransformAt(50).Translation());  // a key is in the parent's frame too
    // A find result of 0 means the description starts with this text. The position and rotation in
    // it are the world ones, not those written on the child's line.
    EXPECT_EQ(0u, DescribeNode(*ball, 0).find("Ball: sphere (child of Base), pos (100, 20, 0), rot (0, 0, 120)"))
        << DescribeNode(*ball, 0);
}

// Far from the origin and scaled far, but within what a float holds: taken.
TEST(SceneFileTest, AWorldFarOutButInRangeLoads) {
    Scene scene;
    std::string error;
    // The child's scale of 1e-30 cancels the parent's 1e30, so its world scale is 1 while its
    // offset of 1 becomes 1e30. At time 9 the parent's 3e38 plus that offset is still below the
    // float limit of about 3.4e38.
    ASSERT_TRUE(LoadSceneText("box P scale 1e30\nbox C pos 1 0 0 scale 1e-30 parent P\nkey P at 9 pos 3e38 0 0\n",
                              "far.scene", scene, error))
        << error;
    // Neighbouring floats near 1e30 are about 7.6e22 apart, so the usual small tolerance would be
    // meaningless; 1e25 allows an error of one part in 100,000.
    ExpectNear({1e30f, 0, 0}, scene.Find("C")->TransformAt(0).Translation(), 1e25f);
    ExpectNear({1, 1, 1}, DecomposeTransform(scene.Find("C")->TransformAt(0)).scale);
}

// A chain as deep as a file may hold, each node one step from its parent.
TEST(SceneFileTest, AChainOfAnyDepthLoadsAndIsDescribed) {
    // Deep enough that walking up the parents with one recursive call per node could exhaust the
    // stack. The expected text below spells out names and position for this depth, so the two must
    // change together.
    constexpr int depth = 200000;
    std::string text = "box N0 pos 1 0 0\n";
    // Parents are written before their children because a line may only name a node defined above
    // it.
    for (int i = 1; i < depth; ++i)
        text += "box N" + std::to_string(i) + " pos 1 0 0 parent N" + std::to_string(i - 1) + "\n";
    Scene scene;
    std::string error;
    ASSERT_TRUE(LoadSceneText(text, "chain.scene", scene, error)) << error;
    const SimNode* leaf = scene.Find("N" + std::to_string(depth - 1));
    // N0 stands at x = 1 and each later node adds 1, so the last one stands at 200000. Whole
    // numbers of this size are exact in a float, so no rounding creeps into the text.
    EXPECT_EQ(0u, DescribeNode(*leaf, 0).find("N199999: box (child of N199998), pos (200000, 0, 0)"))
        << DescribeNode(*leaf, 0);
}

TEST(SceneFileTest, AMeshMayHaveNoPoints) {
    Scene scene;
    std::string error;
    // The word 'points' is still required, but the list after it may be empty; 'pos' ends it.
    // Leaving the word out is an error, as the table of broken lines shows.
    ASSERT_TRUE(LoadSceneText("mesh Hollow points pos 1 2 3\n", "empty.scene", scene, error)) << error;
    SimNode* hollow = scene.Find("Hollow");
    ASSERT_NE(nullptr, hollow);
    EXPECT_TRUE(hollow->Object()->PointsAt(0).empty());
    EXPECT_EQ("Hollow: mesh, pos (1, 2, 3), rot (0, 0, 0), scale (1, 1, 1), 0 points", DescribeNode(*hollow, 0));
}

// One refused text and the complete message it must give. The message is compared whole, so any
// change of wording in the reader has to be made here as well.
struct BrokenCase {
    const char* text;
    const char* error;
};

const BrokenCase kBroken[] = {
    {"sphere Ball radius big", "t.scene:1: expected a number after 'radius', found 'big'"},
    {"box A\nsphere B radius", "t.scene:2: expected a number after 'radius', found the end of the line"},
    {"# a comment\n\n  box A\t# another\nsphere B radius x",
     "t.scene:4: expected a number after 'radius', found 'x'"},
    {"cube C", "t.scene:1: expected box, sphere, grid, mesh, camera, derived, key, time or select, found 'cube'"},
    {"box", "t.scene:1: expected a name after 'box', found the end of the line"},
    {"box A\nbox A", "t.scene:2: a node named 'A' is already defined"},
    {"box Floor\ngrid FLOOR", "t.scene:2: a node named 'FLOOR' is already defined"},
    {"box A radius 3", "t.scene:1: expected one of length, width, height, pos, rot, scale, target or parent, found 'radius'"},
    {"box A pos 1 2", "t.scene:1: expected one more number after 'pos', found the end of the line"},
    {"box A rot x 2 3", "t.scene:1: expected three numbers after 'rot', found 'x'"},
    {"box A pos 1 2 3 pos 4 5 6", "t.scene:1: 'pos' given twice"},
    {"box A scale 1 2", "t.scene:1: expected one number or three after 'scale', found the end of the line"},
    {"sphere S radius nan", "t.scene:1: expected a number after 'radius', found 'nan'"},
    {"sphere S radius 1e99", "t.scene:1: '1e99' is beyond a float's range (about -3.4e38 to 3.4e38)"},
    {"box B pos 1 1e39 0", "t.scene:1: '1e39' is beyond a float's range (about -3.4e38 to 3.4e38)"},
    {"box B\nkey B at 2147483648 pos 0 0 0",
     "t.scene:2: '2147483648' is beyond a whole number's range (-2147483648 to 2147483647)"},
    {"box B pos 0 0 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
     "t.scene:1: expected one more number after 'pos', found 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (60 bytes)"},
    {"sphere S segments 2", "t.scene:1: expected a whole number from 3 to 1000 after 'segments', found '2'"},
    {"sphere S segments 1000000000", "t.scene:1: expected a whole number from 3 to 1000 after 'segments', found '1000000000'"},
    {"mesh M points 1 2", "t.scene:1: expected points as groups of three numbers after 'points', found the end of the line"},
    {"mesh M pos 0 0 0", "t.scene:1: expected 'points' after the name, found the end of the line"},
    {"mesh M points 1 2 3 4", "t.scene:1: expected points as groups of three numbers after 'points', found the end of the line"},
    {"box A parent Ghost", "t.scene:1: expected a node defined above after 'parent', found 'Ghost'"},
    {"box A parent A", "t.scene:1: expected a node defined above after 'parent', found 'A'"},
    {"box A\nbox B parent", "t.scene:2: expected a node defined above after 'parent', found the end of the line"},
    {"box A\nbox B parent A parent A", "t.scene:2: 'parent' given twice"},
    {"box A\nbox B\nkey B at 5 parent A", "t.scene:3: expected one of pos, rot, scale or target, found 'parent'"},
    {"camera C rot 0 0 1 target 1 1 1", "t.scene:1: 'rot' and 'target' cannot both be given"},
    {"camera C target 1 1 1 rot 0 0 0", "t.scene:1: 'rot' and 'target' cannot both be given"},
    {"derived D of Ghost", "t.scene:1: expected a node defined above after 'of', found 'Ghost'"},
    {"sphere Ball\nderived D Ball", "t.scene:2: expected 'of' after the name, found 'Ball'"},
    {"select A", "t.scene:1: expected a node defined above, found 'A'"},
    {"key Ghost at 5", "t.scene:1: expected a node defined above after 'key', found 'Ghost'"},
    {"box A\nkey A 5 pos 1 2 3", "t.scene:2: expected 'at' after the name, found '5'"},
    {"box A\nkey A at 5 length 3", "t.scene:2: expected one of pos, rot, scale or target, found 'length'"},
    {"time 1.5", "t.scene:1: expected a whole number after 'time', found '1.5'"},
    {"time 5 6", "t.scene:1: expected the end of the line, found '6'"},
    {"time 99999999999", "t.scene:1: '99999999999' is beyond a whole number's range (-2147483648 to 2147483647)"},
    // Decimal only: no hex, no leading space folded in by the C library.
    {"sphere S radius 0x10", "t.scene:1: expected a number after 'radius', found '0x10'"},
    {"sphere S radius 0x1p3", "t.scene:1: expected a number after 'radius', found '0x1p3'"},
    {"sphere S radius 1e", "t.scene:1: expected a number after 'radius', found '1e'"},
    {"sphere S radius -", "t.scene:1: expected a number after 'radius', found '-'"},
    {"sphere S radius infinity", "t.scene:1: expected a number after 'radius', found 'infinity'"},
    {"sphere S segments 0x10", "t.scene:1: expected a whole number from 3 to 1000 after 'segments', found '0x10'"},
    {"time 0x10", "t.scene:1: expected a whole number after 'time', found '0x10'"},
    // Numbers a float holds, composed under parents into a world it does not.
    {"box P scale 1e30\nbox C pos 1e20 0 0 parent P", "t.scene:2: 'C' under its parents comes to a world transform out of range"},
    {"box P scale 1e30\nbox C scale 1e20 parent P", "t.scene:2: 'C' under its parents comes to a world transform out of range"},
    {"box A pos 3e38 0 0\nbox B pos 3e38 0 0 parent A", "t.scene:2: 'B' under its parents comes to a world transform out of range"},
    {"box A scale 1e20\nbox B parent A scale 1e20\nbox C parent B", "t.scene:2: 'B' under its parents comes to a world transform out of range"},
    // Out of range only at a time a later key names: the parent's, or the child's own.
    {"box P\nbox C pos 1e20 0 0 parent P\nbox D\nkey P at 10 scale 1e30", "t.scene:2: 'C' under its parents comes to a world transform out of range"},
    {"box P\nkey P at 10 scale 1e30\nbox C parent P\nkey C at 5 pos 1e20 0 0", "t.scene:3: 'C' under its parents comes to a world transform out of range"},
};

// The scene is given nodes, a selection and a time before the load, so that a reader which applied
// lines as it went, and only then met the broken one, would be caught.
TEST(SceneFileTest, ABrokenLineNamesFileLineAndWhatWasExpectedAndChangesNothing) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.text);
        Scene scene;
        scene.BuildDefault();
        scene.Select({scene.Find("Box01")});
        // A time other than 0, so that a reset by the failed load could not pass for the old
        // value.
        scene.SetTime(30);
        const std::vector<std::string> before = NodeNames(scene);

        std::string error;
        EXPECT_FALSE(LoadSceneText(c.text, "t.scene", scene, error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(before, NodeNames(scene));
        // The node is looked up again after the load, so the selection must point at a node the
        // scene still holds.
        EXPECT_EQ((std::vector<SimNode*>{scene.Find("Box01")}), scene.Selection());
        EXPECT_EQ(30, scene.Time());
    }
}

// Every ASCII space separates words and makes a line blank, as in scripts; a
// byte-order mark before the first line is skipped.
TEST(SceneFileTest, AnyWhitespaceIsBlankAndAByteOrderMarkIsSkipped) {
    // The byte-order mark is a separate literal because a hex escape takes in as many hex digits
    // as follow, and the 'b' of 'box' is one. The texts put vertical tabs, form feeds and stray
    // carriage returns between words, on lines of their own and before line ends.
    const char* const texts[] = {
        "\xEF\xBB\xBF" "box A\nsphere B radius 3\n",
        "box A\n\v\n\f\n\r\r\nsphere B radius 3\r\r\n",
        "\xEF\xBB\xBF\r\n \v # a comment\nbox\vA\f\nsphere\tB\rradius 3",
    };
    for (const char* text : texts) {
        // PrintToString writes the control characters as escapes, so the trace stays readable when
        // a case fails.
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        Scene scene;
        std::string error;
        ASSERT_TRUE(LoadSceneText(text, "w.scene", scene, error)) << error;
        // Asserted because the next line dereferences the node found as B.
        ASSERT_EQ((std::vector<std::string>{"A", "B"}), NodeNames(scene));
        EXPECT_EQ(3, scene.Find("B")->Object()->Params().Float(0, 0));
    }
}

TEST(SceneFileTest, ErrorsShowTheControlCharactersOfWordsEscaped) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"sphere S radius \x1b[31m", R"(e.scene:1: expected a number after 'radius', found '\x1b[31m')"},
        {"sphere S radius 1\0002"s, R"(e.scene:1: expected a number after 'radius', found '1\x002')"},
        {"box A pos\x07",
         R"(e.scene:1: expected one of length, width, height, pos, rot, scale, target or parent, found 'pos\x07')"},
        {"box A\nbox A\x7f\nbox A\x7f", R"(e.scene:3: a node named 'A\x7f' is already defined)"},
        {"\xEF\xBB\xBF" "cube C",
         "e.scene:1: expected box, sphere, grid, mesh, camera, derived, key, time or select, found 'cube'"},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Scene scene;
        std::string error;
        EXPECT_FALSE(LoadSceneText(text, "e.scene", scene, error));
        EXPECT_EQ(want, error);
    }
}

// A camera far from what it looks at still looks at it.
TEST(SceneFileTest, ATargetAimsTheNodeHoweverFarItIs) {
    struct Case {
        const char* line;
        Point3 along;  // the node's local -Z
    };
    // These distances break a plain float normalization: 2e19 squared is 4e38, beyond the float
    // range, and 1e-30 squared vanishes to 0. The expected directions are unit vectors, with
    // 0.7071 being 1/√2 and 0.5774 being 1/√3.
    const Case cases[] = {
        {"camera C pos 2e19 0 0 target 0 0 0", {-1, 0, 0}},
        {"camera C pos 0 -3e38 0 target 0 0 0", {0, 1, 0}},
        {"camera C pos 0 0 0 target 1e-30 1e-30 0", {0.70710678f, 0.70710678f, 0}},
        {"camera C pos 1e20 1e20 1e20 target 0 0 0 scale 2", {-0.57735027f, -0.57735027f, -0.57735027f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Scene scene;
        std::string error;
        ASSERT_TRUE(LoadSceneText(c.line, "far.scene", scene, error)) << error;
        // Normalizing removes the node's scale, which is 2 in the last case, so that only the
        // direction is compared.
        ExpectNear(c.along, -Normalize(scene.Find("C")->TransformAt(0).Row(2)), 1e-5f);
    }
}

TEST(SceneFileTest, AMissingFileIsAnError) {
    Scene scene;
    std::string error;
    EXPECT_FALSE(LoadSceneFile("no-such-folder/none.scene", scene, error));
    // The path is reported as it was given, and without a line number, since no line was read.
    EXPECT_EQ("no-such-folder/none.scene: cannot be read", error);
}

// Scripts and scene files are UTF-8, and so are the paths they name: a
// file whose name is outside the ANSI code page is found by that name.
TEST(SceneFileTest, AFileNamedInUtf8IsFoundByThatName) {
    wchar_t folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
    // GetTempPathW returns a path ending in a backslash, so the name can be appended directly. The
    // Chinese character is missing from Western ANSI code pages such as 1252, so opening the file
    // by a converted narrow name would fail there.
    const std::wstring wideName = std::wstring(folder) + L"caf\u00e9 \u4e2d.scene";
    // Created through the wide name, so the file exists under the right name whatever the loader
    // does with UTF-8. Binary mode keeps the bytes as written.
    std::FILE* file = _wfopen(wideName.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    std::fputs("box Caf\xc3\xa9 pos 1 2 3\n", file);
    std::fclose(file);
    // One UTF-16 unit takes at most three bytes in UTF-8, so four per unit is room enough.
    char utf8[4 * MAX_PATH];
    // A length of -1 converts the terminating null as well, so the buffer is a complete C string.
    ASSERT_GT(WideCharToMultiByte(CP_UTF8, 0, wideName.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr), 0);

    Scene scene;
    std::string error;
    // The result is kept and the file removed before the assertion, because a failed ASSERT
    // returns from the test at once and would leave the file behind.
    const bool loaded = LoadSceneFile(utf8, scene, error);
    _wremove(wideName.c_str());
    ASSERT_TRUE(loaded) << error;
    ASSERT_NE(nullptr, scene.Find("Caf\xc3\xa9"));
    ExpectNear({1, 2, 3}, scene.Find("Caf\xc3\xa9")->TransformAt(0).Translation());

    // And a file written by that name is found by its wide name.
    ASSERT_TRUE(WriteWholeFile(utf8, "written"));
    std::string text;
    // The first file was removed above, so what is opened here can only have been made by
    // WriteWholeFile.
    std::FILE* written = _wfopen(wideName.c_str(), L"rb");
    ASSERT_NE(nullptr, written);
    // Larger than the seven bytes expected, so surplus content would be read and fail the
    // comparison.
    char buffer[16] = {};
    // The count from fread sets the length, so no terminator is needed.
    text.assign(buffer, std::fread(buffer, 1, sizeof buffer, written));
    std::fclose(written);
    _wremove(wideName.c_str());
    EXPECT_EQ("written", text);
}

TEST(SceneFileTest, WordSoupLoadsOrFailsWithALineNumber) {
    // Lines pieced together from the file's own words, numbers and junk, so
    // that every reader sees half-right input.
    const char* words[] = {"box",  "sphere", "grid", "mesh",   "camera", "derived", "key",  "time", "select",
                           "of",   "at",     "pos",  "rot",    "scale",  "target",  "points", "radius",
                           "segments", "length", "width", "fov", "A", "B", "1", "-2.5", "16", "0", "1e40",
                           "#",    "\t",     "\xff\xfe", "", "x"};
    // A fixed seed gives the same 400 texts on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low bits of such a
    // generator repeat after short periods, so the lowest eight are dropped before the remainder
    // gives a number from 0 to n - 1.
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int loaded = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // One to four lines of zero to eight words each, so blank lines and lines that break off
        // early both turn up.
        const int lines = 1 + int(next(4));
        for (int l = 0; l < lines; ++l) {
            const int count = int(next(9));
            for (int w = 0; w < count; ++w) text += std::string(words[next(std::size(words))]) + " ";
            text += "\n";
        }
        Scene scene;
        std::string error;
        if (LoadSceneText(text, "soup", scene, error)) {
            ++loaded;
            EXPECT_EQ("", error);
        } else {
            ++refused;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(0u, error.rfind("soup:", 0)) << error;
            // The scene was empty before the call, so a refused text must leave it without nodes
            // even if its first lines were good.
            EXPECT_EQ(0u, scene.Nodes().size()) << text;
        }
    }
    // Both outcomes occur, or the soup tested only one path.
    EXPECT_GT(loaded, 0);
    // With a fixed seed these counts change only when the words, the generator or the reader's
    // rules do.
    EXPECT_GT(refused, 0);
}

TEST(SceneFileTest, DescribeNodeGivesKindTransformAndParameters) {
    Scene scene;
    std::string error;
    ASSERT_TRUE(LoadSceneFile(FIXTURES_DIR "/example.scene", scene, error)) << error;
    // The descriptions are taken at time 0. A derived node is listed with the parameters of the
    // sphere beneath it, and a mesh with its number of points instead of parameters.
    const std::pair<const char*, const char*> cases[] = {
        {"Box01", "Box01: box, pos (0, 0, 0), rot (0, 0, 30), scale (1, 1, 1), length 20, width 40, height 30"},
        {"Ball", "Ball: sphere, pos (50, 0, 10), rot (0, 0, 0), scale (1, 1, 1), radius 12, segments 16"},
        {"Wrapped", "Wrapped: derived of sphere, pos (-50, 0, 10), rot (0, 0, 0), scale (1, 1, 1), radius 12, segments 16"},
        {"Pyramid", "Pyramid: mesh, pos (0, 60, 0), rot (0, 0, 0), scale (2, 2, 2), 5 points"},
        {"Floor", "Floor: grid, pos (0, 0, 0), rot (90, 0, 0), scale (1, 1, 1), length 100, width 80"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(want, DescribeNode(*scene.Find(name), 0));
    // The camera's rotation comes from aiming at a target rather than from the file, so the text
    // is checked only up to it and the field of view is searched for separately.
    EXPECT_EQ(0u, DescribeNode(*scene.Find("Camera01"), 0).find("Camera01: camera, pos (200, -200, 150), rot ("));
    // Printed in degrees again, although the parameter is held in radians.
    EXPECT_NE(std::string::npos, DescribeNode(*scene.Find("Camera01"), 0).find(", fov 50"));
    // At another time the node is described as it stands then.
    EXPECT_EQ(0u, DescribeNode(*scene.Find("Ball"), 100).find("Ball: sphere, pos (50, 0, 40)"));
}

}  // namespace
