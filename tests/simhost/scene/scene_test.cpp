// The scene: its selection, the log of the calls made to it, its nodes, and the
// built-in scene.

#include "scene_fixture.h"

namespace {

// Selection -----------------------------------------------------------------------

TEST_F(SceneTest, SelectionIsASetInTheOrderFirstGiven) {
    SimNode* a = MakeBox(1, 1, 1, "A");
    SimNode* b = MakeBox(1, 1, 1, "B");
    SimNode* c = MakeBox(1, 1, 1, "C");
    using Nodes = std::vector<SimNode*>;
    // Each pair is the list given and the selection expected. In the second, b and a come again
    // later, but only their first places count, which leaves b, a, c.
    const std::pair<Nodes, Nodes> cases[] = {
        {{a, a}, {a}},
        {{b, a, b, c, a}, {b, a, c}},
        {{c, b, a}, {c, b, a}},
        {{}, {}},
    };
    for (const auto& [given, held] : cases) {
        // The rows share one scene, so each call must replace the previous selection. The last row
        // shows it: an empty list clears the three nodes the row before it selected.
        scene.Select(given);
        EXPECT_EQ(held, scene.Selection()) << given.size() << " given";
    }
}

// Logging -------------------------------------------------------------------------

TEST_F(SceneTest, ThePluginsCallsAreLoggedWithTheirArgumentsAndTheHostsAreNot) {
    SimNode* node = MakeBox(20, 40, 30, "Box01");
    SimObject* object = node->Object();

    node->SetNodeTransform(0, Translation({1, 2, 3}));
    node->NodeTransform(5);
    // One statement gives two log entries, ParameterBlock and then SetFloat, because the block
    // logs its own calls. Fetching the object adds none.
    node->Object()->ParameterBlock(0)->SetFloat(0, 0, 5.0f);
    object->Parameters()->SetInt(1, 10, 4);
    // The entry for this call carries the old name, Box01, and the entries after it carry Grid, so
    // the name is read when a call is logged.
    node->SetNodeName("Grid");
    node->EvaluateAtTime(0, 1);
    Box3 box;
    object->BoundsInFrame(0, box, nullptr, 0);
    // The rotation is given in radians but logged in degrees, as rot (0, 0, 90). The first
    // transform has no rotation, and its entry leaves that part out.
    Matrix3 turned = RotateZMatrix(1.5707963705f);
    turned.SetTranslation({0, 0, 7});
    node->SetNodeTransform(3, turned);

    // Host-side reads and writes stay out of the log.
    node->Name();
    // This reads the same transform as NodeTransform does, but by the host's own route, which must
    // leave no entry. The same holds for Params() beside Parameters().
    node->TransformAt(0);
    object->Params().Float(0, 0);
    object->Params().Put(2, 0, 1.0f);
    object->PointsAt(0);

    const std::vector<Call> want = {
        {Call::ToHost, "SetNodeTransform", "Box01, t=0, pos (1, 2, 3)"},
        {Call::ToHost, "NodeTransform", "Box01, t=5"},
        {Call::ToHost, "ParameterBlock", "box, 0"},
        {Call::ToHost, "SetFloat", "0, t=0, 5"},
        {Call::ToHost, "Parameters", "box"},
        {Call::ToHost, "SetInt", "1, t=10, 4"},
        {Call::ToHost, "SetNodeName", "Box01, Grid"},
        {Call::ToHost, "EvaluateAtTime", "Grid, t=0, 1"},
        {Call::ToHost, "BoundsInFrame", "box, t=0, no matrix, 0"},
        {Call::ToHost, "SetNodeTransform", "Grid, t=3, pos (0, 0, 7), rot (0, 0, 90)"},
    };
    // A differing count has to stop the test here, since the loop indexes the log by the expected
    // size. The exact count also catches any entry from the host-side calls above.
    ASSERT_EQ(want.size(), log.Calls().size()) << log.Dump();
    for (size_t i = 0; i < want.size(); ++i) {
        // Only the name and arguments are compared; the direction in the expected entries is not
        // checked.
        EXPECT_EQ(want[i].name, log.Calls()[i].name) << log.Dump();
        EXPECT_EQ(want[i].arguments, log.Calls()[i].arguments) << log.Dump();
    }
}

// Nodes ---------------------------------------------------------------------------

TEST_F(SceneTest, NodesWithoutANameAreNamedUniquelyAfterTheirKind) {
    auto make = [&](SuperClassCode code, ClassKey key) { return scene.MakeNode(scene.MakeObject(code, key)); };
    // Numbers are counted per name stem, so two spheres take 01 and 02 while the first grid still
    // gets 01.
    EXPECT_EQ("Sphere01", make(GeometrySuperClass, SphereClassKey)->Name());
    EXPECT_EQ("Sphere02", make(GeometrySuperClass, SphereClassKey)->Name());
    EXPECT_EQ("Grid01", make(HelperSuperClass, GridHelperClassKey)->Name());
    // A class the host does not know falls back to the stem Object.
    EXPECT_EQ("Object01", make(0x99, {1, 1})->Name());
    // A name taken by hand is skipped.
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "Box01");
    EXPECT_EQ("Box02", make(GeometrySuperClass, BoxClassKey)->Name());
    // Looking up a name no node has gives null and creates nothing.
    EXPECT_EQ(nullptr, scene.Find("Sphere03"));
    EXPECT_EQ("Grid01", scene.Find("Grid01")->Name());
}

TEST_F(SceneTest, DeleteTakesTheNodeOutOfSceneAndSelection) {
    SimNode* a = MakeBox(1, 1, 1, "A");
    SimNode* b = MakeBox(1, 1, 1, "B");
    SimNode* c = MakeBox(1, 1, 1, "C");
    // The order differs from the order of creation, so the check after the deletion shows that the
    // remaining nodes keep their selection order, c before b.
    scene.Select({c, a, b});
    scene.Delete(a);

    EXPECT_EQ(nullptr, scene.Find("A"));
    EXPECT_EQ(2u, scene.Nodes().size());
    EXPECT_EQ((std::vector<SimNode*>{c, b}), scene.Selection());
    // A pointer still held elsewhere stays usable.
    EXPECT_EQ("A", a->Name());
    // The name is free again.
    EXPECT_EQ("A", MakeBox(1, 1, 1, "A")->Name());
}

// The default scene ---------------------------------------------------------------

TEST_F(SceneTest, DefaultSceneHasItsNodesAndThePyramidsApexOnTop) {
    scene.BuildDefault();
    const std::pair<const char*, ObjectKind> want[] = {
        {"Box01", ObjectKind::Box},       {"Sphere01", ObjectKind::Sphere},   {"Mesh01", ObjectKind::Mesh},
        {"Camera01", ObjectKind::Camera}, {"Camera02", ObjectKind::Camera},
    };
    // The equal count and the lookup of each distinct name together prove that the scene holds
    // these five nodes and no others.
    ASSERT_EQ(std::size(want), scene.Nodes().size());
    for (const auto& [name, kind] : want) {
        SimNode* node = scene.Find(name);
        // This must end the test on failure, because the next check goes through the pointer.
        ASSERT_NE(nullptr, node) << name;
        EXPECT_EQ(kind, node->Object()->Kind()) << name;
    }
    EXPECT_TRUE(scene.Selection().empty());
    EXPECT_EQ(0, scene.Time());

    // The apex is the pyramid's highest point, and it lies where it is said to.
    SimNode* mesh = scene.Find("Mesh01");
    const Matrix3 tm = mesh->TransformAt(0);
    Box3 box;
    // With the node's own transform passed in, the bounds are in world space, where the apex is
    // given too.
    mesh->Object()->BoundsInFrame(0, box, &tm, 0);
    ExpectNear({0, -10, 30}, Scene::DefaultApex());
    // Only z can be compared: the top of the box is the apex's height, but its x and y come from
    // whichever points lie farthest out.
    EXPECT_NEAR(Scene::DefaultApex().z, box.pmax.z, kEps);

    // Building again starts over.
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, SphereClassKey));
    // An extra node and a selection are left behind on purpose. A rebuild that only added its
    // nodes would end with 5 + 1 + 5 = 11 instead of 5.
    scene.Select({scene.Find("Box01")});
    scene.BuildDefault();
    EXPECT_EQ(std::size(want), scene.Nodes().size());
    EXPECT_TRUE(scene.Selection().empty());
}

}  // namespace
