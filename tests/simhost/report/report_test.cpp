/*
 * Builds a scene in a fresh Host for most cases, takes a snapshot, makes one change, takes a
 * second snapshot and compares the lines of DescribeChanges with the expected ones, word for word
 * and in order. The first snapshot has to come after the scene is built, or the building itself
 * would be told as changes. Tables of named changes drive most tests, first on three nodes and
 * then on more than a thousand, where snapshots share what stayed the same. Separate tests ask
 * TransformChange what a change is called, DescribeNode what a snapshot still holds, and
 * UndoAndTell what an undo took back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "node_words.h"
#include "report.h"
#include "undo_words.h"

using namespace simhost;

namespace {

// Text for failure messages: every report line goes on an indented line of its own, and an empty
// report reads " (none)", so that it can be told from a report holding an empty line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text.empty() ? " (none)" : text;
}

// A box A and a sphere S, each with a key at time 0, and a camera C.
void MakeScene(Scene& scene) {
    Matrix3 identity;
    identity.IdentityMatrix();
    // The order of making matters: the case that replaces the whole scene expects A, S and C to be
    // told as removed in this order.
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "A")->Transform().Set(0, identity);
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, SphereClassKey), "S")->Transform().Set(0, identity);
    scene.MakeNode(scene.MakeObject(CameraSuperClass, CameraClassKey), "C")
        ->Transform()
        .Set(0, LookAtTransform({100, -100, 50}, {0, 0, 0}));
}

// Arguments left out mean no turn and a scale of 1, so Placed({}) is the identity placement that
// the expected texts show as pos (0, 0, 0), rot (0, 0, 0), scale (1, 1, 1).
Matrix3 Placed(Point3 position, Point3 rotationDegrees = {}, Point3 scale = {1, 1, 1}) {
    TransformParts parts;
    parts.position = position;
    parts.rotationDegrees = rotationDegrees;
    parts.scale = scale;
    return ComposeTransform(parts);
}

// What a report says after the name of an unmoved box with the sizes it is made with; a case puts
// the verb and the name before it.
const char* const kBox = ": box, pos (0, 0, 0), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25";

// One row of a table: the change is applied between two snapshots, and the report must then equal
// the lines.
struct ChangeCase {
    const char* what;
    std::function<void(Host&)> change;
    // The whole report in its order; an empty list demands that nothing is told, not merely that
    // nothing is checked.
    std::vector<std::string> lines;
};

// The rows also fix the order of a report: nodes made come before nodes removed, the selection
// before the time, renames before viewports, and the active viewport before what a viewport shows.
const ChangeCase kChanges[] = {
    {"nothing", [](Host&) {}, {}},
    {"moved", [](Host& h) { h.GetScene().Find("A")->Transform().Set(0, Placed({5, 0, 0})); },
     {"moved A: box, pos (5, 0, 0), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25"}},
    {"turned and scaled, not moved",
     [](Host& h) { h.GetScene().Find("A")->Transform().Set(0, Placed({}, {0, 0, 90}, {2, 2, 2})); },
     {"turned and scaled A: box, pos (0, 0, 0), rot (0, 0, 90), scale (2, 2, 2), length 25, width 25, height 25"}},
    {"resized", [](Host& h) { h.GetScene().Find("S")->Object()->Params().Put(0, 0, 12.5f); },
     {"resized S: sphere, pos (0, 0, 0), rot (0, 0, 0), scale (1, 1, 1), radius 12.5, segments 16"}},
    {"a change below the printed digits is none",
     [](Host& h) { h.GetScene().Find("S")->Object()->Params().Put(0, 0, 10.000001f); }, {}},
    {"a key at another time",
     [](Host& h) { h.GetScene().Find("A")->Transform().Set(50, Placed({0, 0, 9})); },
     {"A has transform keys at 0, 50"}},
    {"renamed, by the plug-in's call", [](Host& h) { h.GetScene().Find("A")->SetNodeName("Z"); },
     {"renamed A to Z"}},
    // Who a node is, not its name, decides: a new node under an old name is another node.
    {"removed and made again under its name",
     [](Host& h) {
         Scene& scene = h.GetScene();
         scene.Delete(scene.Find("A"));
         scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "A")->Transform().Set(0, Placed({}));
     },
     {std::string("made A") + kBox, "removed A"}},
    {"the whole scene replaced",
     [](Host& h) {
         h.ClearScene();
         Scene& scene = h.GetScene();
         scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "N")->Transform().Set(0, Placed({}));
     },
     {std::string("made N") + kBox, "removed A", "removed S", "removed C"}},
    {"selected, and the time", [](Host& h) {
         // S is given before A although A comes first in the scene: the selection is told in the
         // order it was made.
         h.GetScene().Select({h.GetScene().Find("S"), h.GetScene().Find("A")});
         h.GetScene().SetTime(20);
     },
     {"selection: S, A", "time: 20"}},
    {"a viewport through the camera", [](Host& h) { h.ViewportAt(2).LookThrough(h.GetScene().Find("C")); },
     {"viewport 2 now shows C (through camera C)"}},
    // A plug-in may name a node anything: a view's words are told whole.
    {"a viewport through a camera whose name has spaces",
     [](Host& h) {
         // Renamed first, so the camera must then be found by its new name. Looking through it and
         // activating the viewport are two changes, and they give two lines.
         h.GetScene().Find("C")->SetNodeName("My Cam 2");
         h.ViewportAt(1).LookThrough(h.GetScene().Find("My Cam 2"));
         h.ActivateViewport(1);
     },
     {"renamed C to My Cam 2", "active viewport: 1 My Cam 2 (through camera My Cam 2)",
      "viewport 1 now shows My Cam 2 (through camera My Cam 2)"}},
    {"the camera a viewport looks through renamed",
     [](Host& h) {
         // The case's first snapshot was taken before this, when viewport 2 did not yet show the
         // camera. The snapshot inside the change sees the view under the name C, so the last one
         // has to word the view anew after the rename. The spaces around the new name must come
         // through unchanged.
         h.ViewportAt(2).LookThrough(h.GetScene().Find("C"));
         TakeSnapshot(h);
         h.GetScene().Find("C")->SetNodeName(" C ");
     },
     {"renamed C to  C ", "viewport 2 now shows  C  (through camera  C )"}},
};

TEST(ReportTest, ChangesAreToldNodeByNodeInWords) {
    for (const ChangeCase& c : kChanges) {
        // A new host for each row keeps one row's names, time, selection and viewports out of the
        // next.
        Host host;
        MakeScene(host.GetScene());
        const HostSnapshot before = TakeSnapshot(host);
        c.change(host);
        const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
        EXPECT_EQ(c.lines, lines) << c.what << ": the report says" << Joined(lines);
    }
}

// Values at the ends of what a float holds are shown as the numbers they
// are, and a node is told about only when it changed.
TEST(ReportTest, ANodeOfExtremeValuesIsToldAsItIsAndOnlyWhenItChanges) {
    // NaN is unequal even to itself, so a plain comparison of two snapshots would tell an
    // untouched node as changed. The huge scales test another end: 1e30 squared is 1e60, beyond a
    // float's largest value of about 3.4e38, so a row's length cannot be worked out in float by
    // squaring.
    const float nan = std::nanf("");
    const struct {
        const char* what;
        Matrix3 start;
        std::function<void(Host&)> change;
        std::vector<std::string> lines;
    } cases[] = {
        {"a huge scale, untouched", Placed({}, {}, {1e30f, 1e30f, 1e30f}), [](Host& h) { h.GetScene().SetTime(5); },
         {"time: 5"}},
        {"a huge scale, moved", Placed({}, {}, {1e30f, 1e30f, 1e30f}),
         [](Host& h) { h.GetScene().Find("H")->Transform().Set(0, Placed({5, 0, 0}, {}, {1e30f, 1e30f, 1e30f})); },
         {"moved H: box, pos (5, 0, 0), rot (0, 0, 0), scale (1e+30, 1e+30, 1e+30), length 25, width 25, height 25"}},
        {"a position that is not a number, untouched", Placed({nan, 0, 0}),
         [](Host& h) { h.GetScene().Select({h.GetScene().Find("H")}); }, {"selection: H"}},
    };
    for (const auto& c : cases) {
        Host host;
        Scene& scene = host.GetScene();
        // The extreme transform is in place before the first snapshot, so it is part of what was
        // there and must not be told as a change itself.
        scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "H")->Transform().Set(0, c.start);
        const HostSnapshot before = TakeSnapshot(host);
        c.change(host);
        const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
        EXPECT_EQ(c.lines, lines) << c.what << ": the report says" << Joined(lines);
    }
}

TEST(ReportTest, ASnapshotKeepsWhatANodeWasAfterItChanges) {
    Host host;
    MakeScene(host.GetScene());
    const HostSnapshot before = TakeSnapshot(host);
    // Both the transform and the name change after the snapshot, so a snapshot that read them from
    // the live node would fail the first comparison below.
    SimNode* a = host.GetScene().Find("A");
    a->Transform().Set(0, Placed({1, 2, 3}));
    a->Rename("Later");
    // Guards the index below: A was made first and is expected at place 0.
    ASSERT_EQ(3u, before.nodes.size());
    // The same node is described twice: from the snapshot with its old name and place, then from
    // the live node at time 0 with its new ones.
    EXPECT_EQ(std::string("A") + kBox, DescribeNode(before, before.nodes[0]));
    EXPECT_EQ("Later: box, pos (1, 2, 3), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25",
              DescribeNode(*a, 0));
}

// What a transform's change is called: a move by its position, a scale by
// its rows' lengths, a turn by its rows' directions, each within the report's
// tolerances.
TEST(ReportTest, ATransformsChangeIsCalledByWhatChangedOfIt) {
    // Near 90 degrees about y the x angle is poorly fixed by the matrix: the cosine of 89.7
    // degrees is about 0.0052, so an error of 1e-6 in one element turns into 1e-6 / 0.0052, about
    // 0.00019 radians or 0.011 degrees. Comparing angles would call that a turn; comparing the
    // rows' directions does not.
    const Matrix3 nearRightAngle = Placed({}, {0, 89.7f, 0});
    Matrix3 rounded = nearRightAngle;
    rounded.m[1][2] += 1e-6f;  // a rounding of its frame, where its x angle swings by a hundredth of a degree
    // The cases stand on both sides of the tolerances. At 1e7 neighbouring floats are 1 apart, so
    // a step of 1 there is rounding, while a move of 1 from the origin is told. A turn of 0.0005
    // degrees is not told and one of 0.01 is. Mirroring leaves the rows' lengths at 1, yet must be
    // called a scale and not a turn.
    const struct {
        const char* what;
        Matrix3 from, to;
        const char* words;
    } cases[] = {
        {"the same", Placed({1, 2, 3}, {10, 20, 30}), Placed({1, 2, 3}, {10, 20, 30}), ""},
        {"moved", Placed({}), Placed({0, 0, 1}), "moved"},
        {"moved far off by less than its rounding", Placed({1e7f, 0, 0}), Placed({1e7f + 1, 0, 0}), ""},
        {"turned by less than a thousandth of a degree", Placed({}, {0, 0, 30}), Placed({}, {0, 0, 30.0005f}), ""},
        {"turned by a hundredth of a degree", Placed({}, {0, 0, 30}), Placed({}, {0, 0, 30.01f}), "turned"},
        {"turned at a right angle about y", Placed({}, {0, 90, 0}), Placed({}, {0.01f, 90, 0}), "turned"},
        {"rounded near a right angle about y", nearRightAngle, rounded, ""},
        {"scaled", Placed({}, {0, 0, 30}), Placed({}, {0, 0, 30}, {1, 2, 1}), "scaled"},
        {"mirrored", Placed({}), Placed({}, {}, {-1, 1, 1}), "scaled"},
        {"moved, turned and scaled", Placed({}), Placed({1, 0, 0}, {45, 0, 0}, {3, 3, 3}),
         "moved, turned and scaled"},
    };
    // Asked directly, without a host or snapshots; an empty text means that the two transforms
    // count as the same.
    for (const auto& c : cases)
        EXPECT_EQ(c.words, simhost::TransformChange(c.from, c.to).Text()) << c.what;
}

}  // namespace

// A scene of several blocks of nodes, so that a change lands in one block
// among others that a snapshot shares unchanged.
struct LargeScene {
    // Gives the names N0000 to N1299. They are made first, so box number i is also at index i of
    // Nodes(), which later tests rely on when they pick nodes by index.
    static constexpr int Boxes = 1300;
    void Make(Scene& scene) {
        for (int i = 0; i < Boxes; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "N%04d", i);
            scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), name)->Transform().Set(0, Placed({}));
        }
        // Two keys at different heights let a change of time alone move the node: at time 0 its z
        // is 0, at time 100 it is 9.
        SimNode* keyed = scene.MakeNode(scene.MakeObject(GeometrySuperClass, SphereClassKey), "Keyed");
        keyed->Transform().Set(0, Placed({}));
        keyed->Transform().Set(100, Placed({0, 0, 9}));
        // A mesh is told by its number of points, so the case that adds one to these three expects
        // "4 points".
        SimObject* mesh = scene.MakeObject(GeometrySuperClass, MeshClassKey);
        mesh->MeshPoints() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        scene.MakeNode(mesh, "Mesh")->Transform().Set(0, Placed({}));
        // Wrap is derived from the object of N0300, so resizing that one object must be told for
        // both nodes, though nothing was written to Wrap.
        scene.MakeNode(scene.MakeDerived(scene.Find("N0300")->Object()), "Wrap")->Transform().Set(0, Placed({}));
        // Blocks away from its parent: its world transform follows the parent's.
        SimNode* child = scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "Child");
        // The key is in the parent's frame: with N0002 at the origin the child stands at (0, 0,
        // 1), and when N0002 moves to (5, 0, 0) it is told at (5, 0, 1) though its own key is
        // untouched.
        child->SetParent(scene.Find("N0002"));
        child->Transform().Set(0, Placed({0, 0, 1}));
    }
};

// Starts after the kind of node and ends before its sizes, because the cases that use it differ in
// both.
const char* const kPlain = ", pos (0, 0, 0), rot (0, 0, 0), scale (1, 1, 1)";

// The rows reach a node by different ways, such as its keys, the plug-in's call, the object's
// parameters, the mesh points, its parent, undo and the time. A way that a snapshot fails to
// notice would leave an old shared value in the report.
const ChangeCase kChangesInLargeScenes[] = {
    {"nothing", [](Host&) {}, {}},
    {"moved through the transform's keys",
     [](Host& h) { h.GetScene().Find("N0700")->Transform().Set(0, Placed({5, 0, 0})); },
     {"moved N0700: box, pos (5, 0, 0), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25"}},
    {"moved by the plug-in's call", [](Host& h) { h.GetScene().Find("N1299")->SetNodeTransform(0, Placed({0, 7, 0})); },
     {"moved N1299: box, pos (0, 7, 0), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25"}},
    {"keys given as a whole", [](Host& h) {
         // The keys are replaced by assignment instead of being set one at a time. The key at 0
         // equals the old one, so the node has not moved at the current time and just its list of
         // keys is told.
         TransformKeys keys;
         keys.Set(0, Placed({}));
         keys.Set(50, Placed({1, 1, 1}));
         h.GetScene().Find("N0001")->Transform() = keys;
     },
     {"N0001 has transform keys at 0, 50"}},
    {"the object under a derived one resized", [](Host& h) { h.GetScene().Find("N0300")->Object()->Params().Put(0, 0, 12); },
     {std::string("resized N0300: box") + kPlain + ", length 12, width 25, height 25",
      std::string("resized Wrap: derived of box") + kPlain + ", length 12, width 25, height 25"}},
    {"a mesh's points", [](Host& h) { h.GetScene().Find("Mesh")->Object()->MeshPoints().push_back({0, 0, 1}); },
     {std::string("resized Mesh: mesh") + kPlain + ", 4 points"}},
    {"renamed", [](Host& h) { h.GetScene().Find("N0700")->Rename("Later"); }, {"renamed N0700 to Later"}},
    {"removed from the middle", [](Host& h) { h.GetScene().Delete(h.GetScene().Find("N0512")); }, {"removed N0512"}},
    {"made at the end", [](Host& h) {
         Scene& scene = h.GetScene();
         scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "New")->Transform().Set(0, Placed({}));
     },
     {std::string("made New") + kBox}},
    {"a parent moved, its child blocks away with it",
     [](Host& h) { h.GetScene().Find("N0002")->SetNodeTransform(0, Placed({5, 0, 0})); },
     {"moved N0002: box, pos (5, 0, 0), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25",
      "moved Child: box (child of N0002), pos (5, 0, 1), rot (0, 0, 0), scale (1, 1, 1), length 25, width 25, height 25"}},
    {"a move and a resize undone after a snapshot of them", [](Host& h) {
         // The step joins both changes, so one undo takes both back. The snapshot before the undo
         // holds the moved and resized state; the last snapshot must not keep any of it, so the
         // expected report is empty.
         h.BeginStep();
         h.GetScene().Find("N0700")->SetNodeTransform(0, Placed({5, 0, 0}));
         h.GetScene().Find("N0300")->Object()->Params().Put(0, 0, 12);
         h.EndStep();
         TakeSnapshot(h);
         UndoAndTell(h);
     },
     {}},
    {"the time, over a node's keys", [](Host& h) { h.GetScene().SetTime(100); },
     {std::string("moved Keyed: sphere, pos (0, 0, 9), rot (0, 0, 0), scale (1, 1, 1), radius 10, segments 16"),
      "time: 100"}},
};

// A snapshot shares what has not changed with the one before; every kind of
// change must still be seen, wherever in the scene, and whatever scene was
// taken in between.
TEST(ReportTest, ChangesInALargeSceneAreToldWhateverWasTakenBefore) {
    for (const ChangeCase& c : kChangesInLargeScenes) {
        // Each change runs twice, the second time with a snapshot of a different scene in between,
        // so that the latest snapshot is no longer one of the scene being changed.
        for (bool otherSceneBetween : {false, true}) {
            Host host;
            LargeScene().Make(host.GetScene());
            TakeSnapshot(host);  // the one the next shares its blocks with
            const HostSnapshot before = TakeSnapshot(host);
            if (otherSceneBetween) {
                // The scene is moved aside, not built again, because nodes are told apart by who
                // they are: rebuilt ones would be reported as removed and made.
                Scene mine = std::move(host.GetScene());
                // A fresh scene is assigned so that MakeScene does not depend on what the move
                // left behind.
                host.GetScene() = Scene();
                MakeScene(host.GetScene());
                TakeSnapshot(host);
                // Put back before the change runs, since the changes look up nodes of the large
                // scene by name.
                host.GetScene() = std::move(mine);
            }
            c.change(host);
            const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
            EXPECT_EQ(c.lines, lines) << c.what << (otherSceneBetween ? ", another scene taken between" : "")
                                      << ": the report says" << Joined(lines);
        }
    }
}

TEST(ReportTest, ALongSelectionIsToldByItsFirstNamesAndHowManyMore) {
    struct Case {
        int selected;
        const char* tail;  // after the first names
    };
    // Twenty names are the limit. With 21 selected one is left over, and with 1025 the rest is
    // 1025 - 20 = 1005, written with a comma between the thousands.
    const Case cases[] = {{1, ""}, {20, ""}, {21, ", ... and 1 more"}, {1025, ", ... and 1,005 more"}};
    for (const Case& c : cases) {
        Host host;
        LargeScene().Make(host.GetScene());
        const HostSnapshot before = TakeSnapshot(host);
        std::vector<SimNode*> nodes;
        std::string names;
        for (int i = 0; i < c.selected; ++i) {
            nodes.push_back(host.GetScene().Nodes()[std::size_t(i)].get());
            // Collects the expected names in scene order, which is also the order they are
            // selected in; from the twenty-first on, a node is selected but not named.
            if (i < 20) names += (i ? ", " : "") + nodes.back()->Name();
        }
        host.GetScene().Select(nodes);
        const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
        // The list holds exactly one line, so being selected must not make the nodes themselves
        // count as changed.
        EXPECT_EQ(std::vector<std::string>{"selection: " + names + c.tail}, lines) << c.selected << " selected";
    }
}

TEST(ReportTest, ASelectedNodeRenamedIsToldInTheSelection) {
    Host host;
    MakeScene(host.GetScene());
    host.GetScene().Select({host.GetScene().Find("A"), host.GetScene().Find("S")});
    // Taken so that the next snapshot has an earlier one to share with, as in a running session;
    // the rename must still show through what is shared.
    TakeSnapshot(host);
    const HostSnapshot before = TakeSnapshot(host);
    host.GetScene().Find("S")->Rename("Ball");
    const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
    // The same two nodes stay selected, but the selection's words have changed with the name, so
    // it is told again beside the rename.
    EXPECT_EQ((std::vector<std::string>{"renamed S to Ball", "selection: A, Ball"}), lines) << Joined(lines);
}

// A change that many nodes share is one line, by its first names and how
// many more, where its first node's line would be; up to NamesShown nodes
// are told one by one.
TEST(ReportTest, AChangeOfManyNodesIsToldByItsFirstNamesAndHowManyMore) {
    // The full line of one box, for cases where nodes are told singly; the position and rotation
    // are passed as the text the report should print.
    auto boxLine = [](const std::string& verb, int i, const char* pos, const char* rot) {
        char name[16];
        std::snprintf(name, sizeof name, "N%04d", i);
        return verb + " " + name + ": box, pos " + pos + ", rot " + rot +
               ", scale (1, 1, 1), length 25, width 25, height 25";
    };
    // Consecutive box names joined by commas. With a count of 1 it is a single name, which the
    // deleting case uses for its lookup.
    auto namesFrom = [](int first, int count) {
        std::string names;
        for (int i = first; i < first + count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "N%04d", i);
            names += (i > first ? ", " : "") + std::string(name);
        }
        return names;
    };
    auto moveFrom = [](int first, int count) {
        // Captures by value, because the change runs after moveFrom has returned and its
        // parameters are gone.
        return [=](Host& h) {
            for (int i = first; i < first + count; ++i)
                h.GetScene().Nodes()[std::size_t(i)]->SetNodeTransform(0, Placed({5, 0, 0}));
        };
    };
    // Exactly twenty moved nodes still get a line each; one more, in the next case, folds them all
    // into a single line.
    std::vector<std::string> twenty;
    for (int i = 100; i < 120; ++i) twenty.push_back(boxLine("moved", i, "(5, 0, 0)", "(0, 0, 0)"));
    std::string madeNames;
    for (int i = 100; i < 120; ++i) madeNames += (i > 100 ? ", M" : "M") + std::to_string(i);
    const ChangeCase cases[] = {
        {"twenty moved, each told", moveFrom(100, 20), twenty},
        {"twenty-one moved", moveFrom(100, 21), {"moved 21 nodes: " + namesFrom(100, 20) + ", ... and 1 more"}},
        {"many turned, a few moved, a rename between",
         [&](Host& h) {
             // The changes are made in a different order from the report. N0004 is renamed second
             // but told first, because lines follow the nodes' places in the scene, and the shared
             // line for the turns stands where N0010 would. Two moves are too few to be folded,
             // even though the turns beside them are.
             moveFrom(5, 2)(h);
             h.GetScene().Find("N0004")->SetNodeName("Four");
             // From 10 to 1009 is 1,000 nodes; twenty are named, which leaves 980.
             for (int i = 10; i < 1010; ++i)
                 h.GetScene().Nodes()[std::size_t(i)]->SetNodeTransform(0, Placed({}, {0, 0, 90}));
         },
         {"renamed N0004 to Four", boxLine("moved", 5, "(5, 0, 0)", "(0, 0, 0)"),
          boxLine("moved", 6, "(5, 0, 0)", "(0, 0, 0)"),
          "turned 1,000 nodes: " + namesFrom(10, 20) + ", ... and 980 more"}},
        {"many removed, one moved after them",
         [&](Host& h) {
             Scene& scene = h.GetScene();
             moveFrom(1100, 1)(h);  // by its place in the scene, before the nodes go
             // Deleted by name, because indices shift as nodes go. Starting at 10 spares N0002,
             // the parent of Child. N0300 does go, yet no line is expected for Wrap, which was
             // derived from its object.
             for (int i = 10; i < 1010; ++i) scene.Delete(scene.Find(namesFrom(i, 1)));
         },
         {boxLine("moved", 1100, "(5, 0, 0)", "(0, 0, 0)"),
          "removed 1,000 nodes: " + namesFrom(10, 20) + ", ... and 980 more"}},
        {"many made, one removed",
         [&](Host& h) {
             Scene& scene = h.GetScene();
             // Deleted before the others are made, yet told last: nodes removed follow nodes made.
             // The new names run from M100 to M599, so 480 remain after the twenty shown.
             scene.Delete(scene.Find("N0003"));
             for (int i = 0; i < 500; ++i)
                 scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "M" + std::to_string(100 + i))
                     ->Transform()
                     .Set(0, Placed({}));
         },
         {"made 500 nodes: " + madeNames + ", ... and 480 more", "removed N0003"}},
    };
    for (const ChangeCase& c : cases) {
        Host host;
        LargeScene().Make(host.GetScene());
        const HostSnapshot before = TakeSnapshot(host);
        c.change(host);
        const std::vector<std::string> lines = DescribeChanges(host, before, TakeSnapshot(host));
        EXPECT_EQ(c.lines, lines) << c.what << ": the report says" << Joined(lines);
    }
}

// What an undo says a node did is what changed where the step kept it, in
// its parent's frame: a child turned under a parent elsewhere was not moved.
TEST(ReportTest, AnUndoSaysWhatChangedOfTheNode) {
    // The change is judged in the parent's frame, while the position told is the world's. Under a
    // parent at (90, 10, 0), writing world (100, 20, 0) changes C's local place from (10, 0, 0) to
    // (10, 10, 0), a move; writing (100, 10, 0) with a turn leaves it at (10, 0, 0), so just the
    // turn is told. Far off, 1000010 prints as 1.00001e+06 in six digits.
    const struct {
        const char* what;
        Point3 parent;  // C lies at (10, 0, 0) under it
        Matrix3 world;  // C's, written in the step
        const char* line;
    } cases[] = {
        {"a child only turned", {90, 10, 0}, Placed({100, 10, 0}, {0, 0, 90}), "undo: C turned back to pos (100, 10, 0)"},
        {"a child only moved", {90, 10, 0}, Placed({100, 20, 0}), "undo: C moved back to pos (100, 10, 0)"},
        {"a child moved and scaled", {90, 10, 0}, Placed({}, {}, {2, 2, 2}),
         "undo: C moved and scaled back to pos (100, 10, 0)"},
        {"a child far off, only turned", {1e6f, 0, 0}, Placed({1e6f + 10, 0, 0}, {0, 0, 30}),
         "undo: C turned back to pos (1.00001e+06, 0, 0)"},
    };
    for (const auto& c : cases) {
        Host host;
        Scene& scene = host.GetScene();
        SimNode* parent = scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "P");
        parent->Transform().Set(0, Placed(c.parent));
        SimNode* child = scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "C");
        child->SetParent(parent);
        // Written in the parent's frame and before the step begins, so this is the state that the
        // undo returns to.
        child->Transform().Set(0, Placed({10, 0, 0}));
        host.BeginStep();
        // Unlike the key set above, this transform is given in world space, so the local one that
        // the step changes is worked out from the parent's place.
        child->SetNodeTransform(0, c.world);
        host.EndStep();
        const std::vector<std::string> said = UndoAndTell(host);
        // Stops here on an empty report, since the next check reads the first line; that line is
        // the one about C, and any further lines appear just in the failure message.
        ASSERT_FALSE(said.empty()) << c.what;
        EXPECT_EQ(c.line, said[0]) << c.what << ":" << Joined(said);
    }
}
