#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assert_recorder.h"
#include "call_log.h"
#include "hostside.h"
#include "near.h"
#include "scene.h"

using namespace simhost;

namespace {

constexpr float kEps = 1e-4f;

std::string Text(const Point3& p) { return FormatPoint(p); }

using support::ExpectNear;

Matrix3 Translation(Point3 p) { return TranslationMatrix(p); }

class SceneTest : public testing::Test {
protected:
    CallLog log;
    Scene scene{&log};

    SimNode* MakeBox(float length, float width, float height, const std::string& name = "B") {
        SimObject* box = scene.MakeObject(GeometrySuperClass, BoxClassKey);
        box->Params().Put(0, 0, length);
        box->Params().Put(1, 0, width);
        box->Params().Put(2, 0, height);
        return scene.MakeNode(box, name);
    }
};

// Selection -----------------------------------------------------------------------

TEST_F(SceneTest, SelectionIsASetInTheOrderFirstGiven) {
    SimNode* a = MakeBox(1, 1, 1, "A");
    SimNode* b = MakeBox(1, 1, 1, "B");
    SimNode* c = MakeBox(1, 1, 1, "C");
    using Nodes = std::vector<SimNode*>;
    const std::pair<Nodes, Nodes> cases[] = {
        {{a, a}, {a}},
        {{b, a, b, c, a}, {b, a, c}},
        {{c, b, a}, {c, b, a}},
        {{}, {}},
    };
    for (const auto& [given, held] : cases) {
        scene.Select(given);
        EXPECT_EQ(held, scene.Selection()) << given.size() << " given";
    }
}

// Time keys -----------------------------------------------------------------------

struct KeyCase {
    TimeTick t;
    float x;  // the key's value that the read gives
};

const KeyCase kKeyCases[] = {
    {0, 1}, {5, 1}, {10, 2}, {15, 2}, {-5, 1},  // before the first key: the first
};

TEST_F(SceneTest, TransformsAreKeptPerTime) {
    SimNode* node = MakeBox(1, 1, 1);
    node->SetNodeTransform(10, Translation({2, 0, 0}));
    node->SetNodeTransform(0, Translation({1, 0, 0}));
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE("t=" + std::to_string(c.t));
        EXPECT_EQ(c.x, node->NodeTransform(c.t).Translation().x);
        EXPECT_EQ(c.x, node->TransformAt(c.t).Translation().x);
    }
    // Writing at a keyed time replaces that key only.
    node->SetNodeTransform(10, Translation({3, 0, 0}));
    EXPECT_EQ(3, node->TransformAt(12).Translation().x);
    EXPECT_EQ(1, node->TransformAt(9).Translation().x);
}

// Keys copy as a whole: a copy keeps its own when the original takes more,
// and two values compare key by key whether or not one was asked for its map.
TEST(KeyedTest, ACopyKeepsItsOwnKeysAndKeysCompareAsTheyAre) {
    Keyed<float> a;
    a.Set(0, 1);
    a.Set(10, 2);
    Keyed<float> copy = a;
    a.Set(10, 5);
    a.Set(20, 3);
    EXPECT_EQ(2.0f, copy.Get(15));
    EXPECT_EQ((std::map<TimeTick, float>{{0, 1}, {10, 2}}), copy.Keys());
    EXPECT_FALSE(copy.SameKeys(a));
    copy = a;
    EXPECT_TRUE(copy.SameKeys(a));
    EXPECT_EQ(3.0f, copy.Get(25));

    Keyed<float> one, other;
    one.Set(5, 1);
    other.Set(5, 1);
    EXPECT_EQ(1u, one.Keys().size());  // its map made, the other's not
    EXPECT_TRUE(one.SameKeys(other));
    other.Set(5, 2);
    EXPECT_FALSE(one.SameKeys(other));
    Keyed<float> later;
    later.Set(6, 1);
    EXPECT_FALSE(one.SameKeys(later));
    EXPECT_TRUE(Keyed<float>().SameKeys(Keyed<float>()));
    EXPECT_FALSE(Keyed<float>().SameKeys(one));
}

// Keys compare bit for bit, as the undo asks whether an action changed
// them: a zero's sign tells a turn of a matrix of no size (its rows read
// as 180 degrees or 0), and a value that is no number is the same as itself.
TEST(KeyedTest, KeysCompareBitForBit) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        float a, b;
        bool same;
    } cases[] = {
        {"equal", 2.5f, 2.5f, true},      {"zero and minus zero", 0.0f, -0.0f, false},
        {"no number itself", nan, nan, true}, {"no number and a number", nan, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool twoKeys : {false, true}) {
            Keyed<float> x, y;
            x.Set(0, c.a);
            y.Set(0, c.b);
            if (twoKeys) {
                x.Set(10, 1);
                y.Set(10, 1);
            }
            EXPECT_EQ(c.same, x.SameKeys(y));
            Keyed<Matrix3> m, n;
            Matrix3 tm;
            tm.IdentityMatrix();
            m.Set(0, tm);
            tm.m[1][0] = c.a;
            m.Set(twoKeys ? 10 : 0, tm);
            tm.m[1][0] = c.b;
            tm.flags = 0x1234;  // flags are no values
            n.Set(0, m.Get(0));
            n.Set(twoKeys ? 10 : 0, tm);
            EXPECT_EQ(c.same, m.SameKeys(n));
        }
    }
}

TEST_F(SceneTest, ANodeWithoutKeysStandsAtTheIdentity) {
    SimNode* node = MakeBox(1, 1, 1);
    Matrix3 identity;
    identity.IdentityMatrix();
    EXPECT_TRUE(node->TransformAt(7) == identity);
}

TEST_F(SceneTest, ParametersAreKeptPerTime) {
    SimObject* sphere = scene.MakeObject(GeometrySuperClass, SphereClassKey);
    ParamArray* pa = sphere->Parameters();
    pa->SetFloat(0, 10, 2.0f);
    pa->SetFloat(0, 0, 1.0f);
    pa->SetInt(1, 10, 4);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE("t=" + std::to_string(c.t));
        EXPECT_EQ(c.x, sphere->Params().Float(0, c.t));
    }
    // Segments had its default key at 0 and now 4 from 10 on.
    EXPECT_EQ(16, sphere->Params().Int(1, 5));
    EXPECT_EQ(4, sphere->Params().Int(1, 15));
    EXPECT_TRUE(sphere->Params().IsInt(1));
    EXPECT_FALSE(sphere->Params().IsInt(0));
}

// Logging -------------------------------------------------------------------------

TEST_F(SceneTest, ThePluginsCallsAreLoggedWithTheirArgumentsAndTheHostsAreNot) {
    SimNode* node = MakeBox(20, 40, 30, "Box01");
    SimObject* object = node->Object();

    node->SetNodeTransform(0, Translation({1, 2, 3}));
    node->NodeTransform(5);
    node->Object()->ParameterBlock(0)->SetFloat(0, 0, 5.0f);
    object->Parameters()->SetInt(1, 10, 4);
    node->SetNodeName("Grid");
    node->EvaluateAtTime(0, 1);
    Box3 box;
    object->BoundsInFrame(0, box, nullptr, 0);
    Matrix3 turned = RotateZMatrix(1.5707963705f);
    turned.SetTranslation({0, 0, 7});
    node->SetNodeTransform(3, turned);

    // Host-side reads and writes stay out of the log.
    node->Name();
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
    ASSERT_EQ(want.size(), log.Calls().size()) << log.Dump();
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].name, log.Calls()[i].name) << log.Dump();
        EXPECT_EQ(want[i].arguments, log.Calls()[i].arguments) << log.Dump();
    }
}

// Objects -------------------------------------------------------------------------

TEST_F(SceneTest, MakeObjectKnowsTheHostsClassesAndGivesDefaults) {
    struct Case {
        SuperClassCode code;
        ClassKey key;
        ObjectKind kind;
        std::vector<float> defaults;  // parameters 0, 1, ... at time 0
    };
    const Case cases[] = {
        {0x10, {0x11, 0}, ObjectKind::Sphere, {10, 16}},
        {0x50, {0x2010, 0}, ObjectKind::Grid, {100, 100}},
        {0x10, {0x10, 0}, ObjectKind::Box, {25, 25, 25}},
        {0x10, {0x20, 0}, ObjectKind::Mesh, {}},
        {0x20, {0x1001, 0}, ObjectKind::Camera, {0.7853982f}},
        {0x10, {0x11, 1}, ObjectKind::Other, {}},   // a known code with a foreign key
        {0x50, {0x11, 0}, ObjectKind::Other, {}},   // a known key under another code
        {0x99, {0x1234, 0x5678}, ObjectKind::Other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SimObject::KindName(c.kind)) + " " + std::to_string(c.key.a));
        SimObject* object = scene.MakeObject(c.code, c.key);
        EXPECT_EQ(c.kind, object->Kind());
        EXPECT_EQ(c.code, object->SuperClassOf());
        EXPECT_TRUE(c.key == object->ClassOf());
        EXPECT_EQ(c.defaults.size(), object->Params().All().size());
        for (size_t i = 0; i < c.defaults.size(); ++i)
            EXPECT_NEAR(c.defaults[i], object->Params().Float(int(i), 0), 1e-6f) << "parameter " << i;
    }
}

TEST_F(SceneTest, DerivedObjectHasItsOwnClassAndParametersAndItsBasesPoints) {
    SimObject* grid = scene.MakeObject(HelperSuperClass, GridHelperClassKey);
    SimObject* derived = scene.MakeDerived(grid);

    EXPECT_EQ(DerivedObjectSuperClass, derived->SuperClassOf());
    EXPECT_EQ(grid, derived->BaseObject());
    EXPECT_FALSE(GridHelperClassKey == derived->ClassOf()) << "a derived object is not a grid";
    EXPECT_NE(derived->ParameterBlock(0), grid->ParameterBlock(0));
    EXPECT_EQ(nullptr, grid->BaseObject());

    // Its points follow the base's parameters, not its own.
    grid->Params().Put(0, 0, 40.0f);
    grid->Params().Put(1, 0, 60.0f);
    derived->Params().Put(0, 0, 500.0f);
    Box3 box;
    derived->BoundsInFrame(0, box, nullptr, 0);
    ExpectNear({-30, -20, 0}, box.pmin);
    ExpectNear({30, 20, 0}, box.pmax);
    EXPECT_EQ(grid->PointsAt(0).size(), derived->PointsAt(0).size());

    // A node on it is named after what it wraps.
    EXPECT_EQ("Grid01", scene.MakeNode(derived)->Name());
}

TEST_F(SceneTest, BoundsInFrameMapsEveryPointByTheMatrix) {
    struct Case {
        const char* what;
        ObjectKind kind;
        Matrix3 tm;
        bool noMatrix;
        Box3 want;
    };
    // Box: x +-20, y +-10, z 0..30. Scale 2, a quarter turn about z (x -> y,
    // y -> -x), then +5 in x: x' = -2y + 5, y' = 2x, z' = 2z.
    Matrix3 scaledTurn = ScaleMatrix({2, 2, 2}) * RotateZMatrix(1.5707963705f);
    scaledTurn.SetTranslation({5, 0, 0});
    // Grid 100 (y) by 80 (x), a quarter turn about x: y -> z.
    const Matrix3 gridUp = RotateXMatrix(1.5707963705f);
    // Sphere radius 10, moved: its six extremes make the bounds exact.
    const Matrix3 moved = Translation({1, 2, 3});
    // Scaled unevenly and mirrored in y.
    const Matrix3 squashed = ScaleMatrix({1, -3, 0.5f});
    const Case cases[] = {
        {"box scaled and turned", ObjectKind::Box, scaledTurn, false, Box3({-15, -40, 0}, {25, 40, 60})},
        {"box unmapped", ObjectKind::Box, Matrix3(), true, Box3({-20, -10, 0}, {20, 10, 30})},
        {"grid stood up", ObjectKind::Grid, gridUp, false, Box3({-40, 0, -50}, {40, 0, 50})},
        {"sphere moved", ObjectKind::Sphere, moved, false, Box3({-9, -8, -7}, {11, 12, 13})},
        {"mesh squashed", ObjectKind::Mesh, squashed, false, Box3({-2, -15, 0}, {4, 3, 5})},
        {"camera moved", ObjectKind::Camera, moved, false, Box3({1, 2, 3}, {1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimObject* object = nullptr;
        switch (c.kind) {
        case ObjectKind::Box:
            object = MakeBox(20, 40, 30)->Object();
            break;
        case ObjectKind::Grid:
            object = scene.MakeObject(HelperSuperClass, GridHelperClassKey);
            object->Params().Put(0, 0, 100);
            object->Params().Put(1, 0, 80);
            break;
        case ObjectKind::Sphere:
            object = scene.MakeObject(GeometrySuperClass, SphereClassKey);
            break;
        case ObjectKind::Mesh:
            object = scene.MakeObject(GeometrySuperClass, MeshClassKey);
            object->MeshPoints() = {{-2, 1, 0}, {4, -1, 10}, {0, 5, 2}};
            break;
        default:
            object = scene.MakeObject(CameraSuperClass, CameraClassKey);
            break;
        }
        Box3 box({1, 1, 1}, {2, 2, 2});  // what the box held before is replaced
        object->BoundsInFrame(0, box, c.noMatrix ? nullptr : &c.tm, 0);
        ExpectNear(c.want.pmin, box.pmin);
        ExpectNear(c.want.pmax, box.pmax);
    }
}

TEST_F(SceneTest, BoundsFollowParametersAtTheirTime) {
    SimObject* sphere = scene.MakeObject(GeometrySuperClass, SphereClassKey);
    sphere->Parameters()->SetFloat(0, 10, 3.0f);
    Box3 early, late;
    sphere->BoundsInFrame(0, early, nullptr, 0);
    sphere->BoundsInFrame(20, late, nullptr, 0);
    ExpectNear({10, 10, 10}, early.pmax);
    ExpectNear({3, 3, 3}, late.pmax);
}

TEST_F(SceneTest, AnObjectWithoutPointsGivesAnEmptyBox) {
    SimObject* other = scene.MakeObject(0x99, {1, 2});
    Box3 box({0, 0, 0}, {1, 1, 1});
    other->BoundsInFrame(0, box, nullptr, 0);
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(SceneTest, EvaluatedStateHoldsTheNodesObjectAndItsCopiesAreBalanced) {
    SimNode* node = MakeBox(1, 2, 3);
    const int before = LiveObjectStates();
    {
        ObjectState copy = node->EvaluateAtTime(0, 1);
        EXPECT_EQ(node->Object(), copy.Object());
        EXPECT_EQ(before + 1, LiveObjectStates());
        ObjectState again = node->EvaluateAtTime(5, 1);
        EXPECT_EQ(node->Object(), again.Object());
    }
    EXPECT_EQ(before, LiveObjectStates());
}

// Nodes ---------------------------------------------------------------------------

TEST_F(SceneTest, NodesWithoutANameAreNamedUniquelyAfterTheirKind) {
    auto make = [&](SuperClassCode code, ClassKey key) { return scene.MakeNode(scene.MakeObject(code, key)); };
    EXPECT_EQ("Sphere01", make(GeometrySuperClass, SphereClassKey)->Name());
    EXPECT_EQ("Sphere02", make(GeometrySuperClass, SphereClassKey)->Name());
    EXPECT_EQ("Grid01", make(HelperSuperClass, GridHelperClassKey)->Name());
    EXPECT_EQ("Object01", make(0x99, {1, 1})->Name());
    // A name taken by hand is skipped.
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey), "Box01");
    EXPECT_EQ("Box02", make(GeometrySuperClass, BoxClassKey)->Name());
    EXPECT_EQ(nullptr, scene.Find("Sphere03"));
    EXPECT_EQ("Grid01", scene.Find("Grid01")->Name());
}

TEST_F(SceneTest, DeleteTakesTheNodeOutOfSceneAndSelection) {
    SimNode* a = MakeBox(1, 1, 1, "A");
    SimNode* b = MakeBox(1, 1, 1, "B");
    SimNode* c = MakeBox(1, 1, 1, "C");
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

// Names ---------------------------------------------------------------------------

TEST_F(SceneTest, NamesMatchWithoutRegardToCaseAndTheExactOneFirst) {
    SimNode* early = MakeBox(1, 1, 1, "floor");
    SimNode* exact = MakeBox(1, 1, 1, "Floor");
    SimNode* other = MakeBox(1, 1, 1, "Box_A");
    const std::pair<const char*, SimNode*> cases[] = {
        {"Floor", exact},   // exactly its name
        {"floor", early},   // exactly its name, though made first
        {"FLOOR", early},   // no exact match: the earliest made
        {"box_a", other},
        {"BOX_A", other},
        {"Box_", nullptr},  // a prefix is not the name
        {"Box_A ", nullptr},
        {"", nullptr},
    };
    std::vector<std::string> names;
    for (const auto& [name, want] : cases) {
        SimNode* got = scene.Find(name);
        EXPECT_EQ(want, got) << "'" << name << "' found " << (got ? got->Name() : std::string("none"));
        names.push_back(name);
    }
    // A list of names finds what each name finds alone.
    const std::vector<SimNode*> found = scene.FindEach(names.data(), names.size());
    ASSERT_EQ(names.size(), found.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cases[i].second, found[i]) << "'" << names[i] << "'";
}

TEST_F(SceneTest, TheNameIndexFollowsRenamesDeletesAndClear) {
    SimNode* a = MakeBox(1, 1, 1, "A");
    SimNode* b = MakeBox(1, 1, 1, "B");
    a->Rename("Renamed");           // the host's rename
    b->SetNodeName("ByPlugin");     // the plug-in's
    EXPECT_EQ(nullptr, scene.Find("A"));
    EXPECT_EQ(nullptr, scene.Find("B"));
    EXPECT_EQ(a, scene.Find("renamed"));
    EXPECT_EQ(b, scene.Find("ByPlugin"));

    // Renamed to a name that differs only in case from another's.
    b->SetNodeName("RENAMED");
    EXPECT_EQ(a, scene.Find("Renamed"));
    EXPECT_EQ(b, scene.Find("RENAMED"));
    EXPECT_EQ(a, scene.Find("renamed")) << "the earliest made";

    scene.Delete(a);
    EXPECT_EQ(b, scene.Find("Renamed")) << "the one left";
    a->Rename("Ghost");  // a node out of the scene renames only itself
    EXPECT_EQ(nullptr, scene.Find("Ghost"));

    // A new unique name skips names taken in another case.
    MakeBox(1, 1, 1, "box01");
    EXPECT_EQ("Box02", scene.MakeNode(scene.MakeObject(GeometrySuperClass, BoxClassKey))->Name());

    scene.Clear();
    EXPECT_EQ(nullptr, scene.Find("Renamed"));
    EXPECT_EQ(nullptr, scene.Find("box01"));
    b->Rename("Box01");
    EXPECT_EQ(nullptr, scene.Find("Box01"));
}

// Enough names that many share a run of the index's slots: every name left
// is still found after others around it went, long names and short alike.
TEST_F(SceneTest, TheNameIndexFindsEveryNameLeftAfterManyGo) {
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back((i % 2 ? "Node" : "A rather longer node name ") + std::to_string(i));
    std::vector<SimNode*> nodes;
    for (const std::string& name : names) nodes.push_back(MakeBox(1, 1, 1, name));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (i % 3 != 1) scene.Delete(nodes[i]);
    for (std::size_t i = 1; i < nodes.size(); i += 6) nodes[i]->Rename("R" + names[i]);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool kept = i % 3 == 1, renamed = kept && (i - 1) % 6 == 0;
        EXPECT_EQ(kept && !renamed ? nodes[i] : nullptr, scene.Find(names[i])) << names[i];
        if (renamed) {
            EXPECT_EQ(nodes[i], scene.Find("r" + names[i])) << "R" << names[i];
        }
    }
    // Nodes made after take the places of those gone, and the names of the
    // nodes gone stay unknown.
    std::vector<SimNode*> later;
    for (int i = 0; i < 1500; ++i) later.push_back(MakeBox(1, 1, 1, "Later " + std::to_string(i)));
    for (int i = 0; i < 1500; ++i) EXPECT_EQ(later[i], scene.Find("later " + std::to_string(i)));
    for (std::size_t i = 0; i < nodes.size(); i += 3) EXPECT_EQ(nullptr, scene.Find(names[i])) << names[i];
    // The same names as one long list, the renamed ones' new names among them.
    std::vector<std::string> list = names;
    for (std::size_t i = 1; i < nodes.size(); i += 6) list.push_back("r" + names[i]);
    const std::vector<SimNode*> found = scene.FindEach(list.data(), list.size());
    ASSERT_EQ(list.size(), found.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(scene.Find(list[i]), found[i]) << list[i];
}

TEST_F(SceneTest, NodesStayInTheOrderOfTheirSerialsAndTheIndexMovesWithTheScene) {
    for (const char* name : {"A", "B", "C", "D"}) MakeBox(1, 1, 1, name);
    scene.Delete(scene.Find("B"));
    MakeBox(1, 1, 1, "E");
    Scene moved = std::move(scene);
    moved.Find("C")->Rename("Sea");
    std::vector<std::string> names;
    for (const auto& node : moved.Nodes()) names.push_back(node->Name());
    EXPECT_EQ((std::vector<std::string>{"A", "Sea", "D", "E"}), names);
    for (std::size_t i = 1; i < moved.Nodes().size(); ++i)
        EXPECT_LT(moved.Nodes()[i - 1]->Serial(), moved.Nodes()[i]->Serial()) << names[i];
    EXPECT_EQ("Sea", moved.Find("sea")->Name());
    EXPECT_EQ(nullptr, moved.Find("C"));
}

// Hierarchies: what a plug-in reads and writes is the world transform --------------

TEST_F(SceneTest, AChildsWorldTransformFollowsItsParentAndAWriteIsKeptInTheParentsFrame) {
    SimNode* parent = MakeBox(1, 1, 1, "P");
    SimNode* child = MakeBox(1, 1, 1, "C");
    parent->Transform().Set(0, ComposeTransform({{100, 0, 0}, {0, 0, 90}, {2, 2, 2}}));
    child->Transform().Set(0, Translation({10, 0, 0}));
    child->SetParent(parent);

    ExpectNear({100, 20, 0}, child->NodeTransform(0).Translation());
    // The plug-in puts the child at a world point: the key holds it relative to the parent.
    child->SetNodeTransform(0, Translation({100, 0, 40}));
    ExpectNear({100, 0, 40}, child->TransformAt(0).Translation());
    ExpectNear({0, 0, 20}, child->LocalTransformAt(0).Translation());
    ExpectNear({0.5f, 0.5f, 0.5f}, DecomposeTransform(child->LocalTransformAt(0)).scale);
    // Moving the parent carries the child along.
    parent->Transform().Set(0, Translation({0, 0, 0}));
    ExpectNear({0, 0, 20}, child->TransformAt(0).Translation());
}

TEST_F(SceneTest, DeletingAParentHandsItsChildrenToItsParentWhereTheyStood) {
    SimNode* root = MakeBox(1, 1, 1, "R");
    SimNode* middle = MakeBox(1, 1, 1, "M");
    SimNode* leaf = MakeBox(1, 1, 1, "L");
    root->Transform().Set(0, Translation({1, 0, 0}));
    middle->Transform().Set(0, ComposeTransform({{0, 10, 0}, {0, 0, 90}, {1, 1, 1}}));
    leaf->Transform().Set(0, Translation({5, 0, 0}));
    leaf->Transform().Set(20, Translation({0, 5, 0}));
    middle->SetParent(root);
    leaf->SetParent(middle);
    const Point3 at0 = leaf->TransformAt(0).Translation(), at20 = leaf->TransformAt(20).Translation();

    middle->Transform().Set(40, Translation({0, 30, 0}));
    const Point3 at40 = leaf->TransformAt(40).Translation();

    scene.Delete(middle);
    EXPECT_EQ(root, leaf->Parent());
    ExpectNear(at0, leaf->TransformAt(0).Translation());
    ExpectNear(at20, leaf->TransformAt(20).Translation());
    ExpectNear(at40, leaf->TransformAt(40).Translation());  // a key of the deleted node
    ExpectNear({1, 15, 0}, at0);
    ExpectNear({1, 35, 0}, at40);
}

// A chain far deeper than a thread's stack could recurse: each node one
// step along x from its parent.
TEST_F(SceneTest, AChainOfAnyDepthIsWorkedOutDownFromItsRoot) {
    constexpr int depth = 200000;
    scene.Reserve(depth);
    SimObject* box = scene.MakeObject(GeometrySuperClass, BoxClassKey);
    std::vector<SimNode*> chain;
    for (int i = 0; i < depth; ++i) {
        SimNode* node = scene.MakeNode(box, "N" + std::to_string(i));
        node->Transform().Set(0, Translation({1, 0, 0}));
        if (i > 0) node->SetParent(chain.back());
        chain.push_back(node);
    }
    SimNode* leaf = chain.back();
    ExpectNear({float(depth), 0, 0}, leaf->TransformAt(0).Translation());
    ExpectNear({depth / 2.0f, 0, 0}, chain[depth / 2 - 1]->TransformAt(0).Translation());

    // The root moved: the leaf follows, and its last change is the root's.
    const std::uint64_t before = leaf->LastChange();
    chain.front()->Transform().Set(0, Translation({0, 5, 0}));
    EXPECT_GT(leaf->LastChange(), before);
    EXPECT_EQ(chain.front()->Transform().LastChange(), leaf->LastChange());
    ExpectNear({float(depth - 1), 5, 0}, leaf->TransformAt(0).Translation());

    // A world write at the far end is kept in the parent's frame.
    EXPECT_TRUE(leaf->SetWorldTransform(0, Translation({0, 0, 0})));
    ExpectNear({-float(depth - 2), -5, 0}, leaf->LocalTransformAt(0).Translation());
    ExpectNear({0, 0, 0}, leaf->TransformAt(0).Translation());

    // A node in the middle deleted: the half below it stays where it stood.
    SimNode* below = chain[depth / 2 + 1];
    const Point3 stood = below->TransformAt(0).Translation();
    scene.Delete(chain[depth / 2]);
    EXPECT_EQ(chain[depth / 2 - 1], below->Parent());
    ExpectNear(stood, below->TransformAt(0).Translation());
    ExpectNear({0, 0, 0}, leaf->TransformAt(0).Translation());
}

// A world transform written under a parent is worked out in double: a parent
// scaled far up or down still holds it. What it cannot hold is refused.
struct HeldCase {
    const char* name;
    TransformParts parent;
    TransformParts world;
};

const HeldCase kHeld[] = {
    {"parent scaled 1e12", {{0, 0, 0}, {0, 0, 0}, {1e12f, 1e12f, 1e12f}}, {{3, 4, 5}, {0, 0, 30}, {1, 1, 1}}},
    {"parent scaled 1e13", {{0, 0, 0}, {0, 0, 0}, {1e13f, 1e13f, 1e13f}}, {{3, 4, 5}, {0, 0, 30}, {1, 1, 1}}},
    {"parent scaled 1e20", {{1, 2, 3}, {10, 0, 0}, {1e20f, 1e20f, 1e20f}}, {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}}},
    {"parent scaled 1e30", {{0, 0, 0}, {0, 0, 0}, {1e30f, 1e30f, 1e30f}}, {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}},
    {"parent scaled 1e-30", {{0, 0, 0}, {0, 0, 0}, {1e-30f, 1e-30f, 1e-30f}}, {{0, 0, 0}, {0, 0, 45}, {1, 1, 1}}},
};

TEST_F(SceneTest, AWorldTransformUnderAParentScaledFarIsKeptRight) {
    for (const HeldCase& c : kHeld) {
        SCOPED_TRACE(c.name);
        SimNode* parent = MakeBox(1, 1, 1, std::string("P ") + c.name);
        SimNode* child = MakeBox(1, 1, 1, std::string("C ") + c.name);
        parent->Transform().Set(0, ComposeTransform(c.parent));
        child->SetParent(parent);
        support::AssertRecorder asserts;
        const Matrix3 world = ComposeTransform(c.world);
        EXPECT_TRUE(child->SetWorldTransform(0, world));
        EXPECT_TRUE(asserts.Reported().empty());
        const TransformParts got = DecomposeTransform(child->TransformAt(0));
        ExpectNear(c.world.position, got.position, 1e-3f);
        ExpectNear(c.world.rotationDegrees, got.rotationDegrees, 1e-2f);
        ExpectNear(c.world.scale, got.scale, 1e-4f);
    }
}

struct RefusedCase {
    const char* name;
    Matrix3 parent;
    Matrix3 world;
};

Matrix3 Scaled(float s, Point3 at = {}) { return ComposeTransform({at, {0, 0, 0}, {s, s, s}}); }

TEST_F(SceneTest, AWorldTransformItsParentCannotHoldIsRefusedAndTheNodeKeepsItsKeys) {
    const float nan = std::nanf("");
    const RefusedCase cases[] = {
        {"a parent scaled to nothing", Scaled(0), Translation({1, 2, 3})},
        {"a parent flat along one axis", ComposeTransform({{}, {}, {1, 0, 1}}), Translation({1, 2, 3})},
        {"a parent not finite", Scaled(1, {nan, 0, 0}), Translation({1, 2, 3})},
        {"a key beyond a float: far under a tiny parent", Scaled(1e-30f), Translation({1e10f, 0, 0})},
        {"a key beyond a float: large under a tiny parent", Scaled(1e-20f), Scaled(1e20f)},
        {"a world that is no number", Scaled(2), Translation({nan, 0, 0})},
        {"a world of infinite size", Scaled(2), Scaled(INFINITY)},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimNode* parent = MakeBox(1, 1, 1, std::string("P ") + c.name);
        SimNode* child = MakeBox(1, 1, 1, std::string("C ") + c.name);
        parent->Transform().Set(0, c.parent);
        child->SetParent(parent);
        child->Transform().Set(0, Translation({7, 8, 9}));
        child->Transform().Set(10, Translation({1, 1, 1}));
        const std::map<TimeTick, Matrix3> keys = child->Transform().Keys();

        support::AssertRecorder asserts;
        EXPECT_FALSE(child->SetWorldTransform(0, c.world));
        child->SetNodeTransform(10, c.world);  // as a plug-in writes it
        ASSERT_EQ(2u, asserts.Reported().size());
        EXPECT_NE(std::string::npos, asserts.Reported()[0].find("SetWorldTransform"));
        EXPECT_TRUE(keys == child->Transform().Keys()) << "the keys were changed";
    }
    // Without a parent only a world that is not finite is refused.
    SimNode* alone = MakeBox(1, 1, 1, "alone");
    support::AssertRecorder asserts;
    EXPECT_FALSE(alone->SetWorldTransform(0, Translation({nan, 0, 0})));
    EXPECT_TRUE(alone->SetWorldTransform(0, Scaled(3e38f)));
    EXPECT_EQ(1u, asserts.Reported().size());
}

// A write to a parent moves the nodes under it: one that would take any of
// them beyond a float, at any time their keys name, is refused as well, and
// the parent keeps its keys. A deleted child is no longer under it.
struct UnderCase {
    const char* name;
    Matrix3 childAt0, childAt10;  // the child's keys under the parent
    bool grandchild;              // a grandchild hangs 1e19 out under the child
    bool deleteChild;
    Matrix3 parentWorld;          // what is written to the parent at time 0
    bool held;
};

TEST_F(SceneTest, AWriteThatWouldTakeANodeUnderItBeyondAFloatIsRefused) {
    const Matrix3 turned = ComposeTransform({{}, {0, 0, 45}, {1, 1, 1}});
    const Matrix3 outward = Translation({3e38f, 3e38f, 0}), close = Translation({1, 2, 3});
    const UnderCase cases[] = {
        {"a child swung beyond a float", outward, outward, false, false, turned, false},
        {"a child swung beyond a float at another key", close, outward, false, false, turned, false},
        {"a grandchild taken beyond a float", Translation({1e10f, 0, 0}), close, true, false, Scaled(1e20f), false},
        {"a child swung within a float", Translation({1e38f, 1e38f, 0}), close, false, false, turned, true},
        {"a deleted child", outward, outward, false, true, turned, true},
        {"a grandchild within a float", Translation({1e10f, 0, 0}), close, true, false, Scaled(1e10f), true},
    };
    for (const UnderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimNode* parent = MakeBox(1, 1, 1, std::string("P ") + c.name);
        SimNode* child = MakeBox(1, 1, 1, std::string("C ") + c.name);
        child->SetParent(parent);
        child->Transform().Set(0, c.childAt0);
        child->Transform().Set(10, c.childAt10);
        if (c.grandchild) {
            SimNode* grandchild = MakeBox(1, 1, 1, std::string("G ") + c.name);
            grandchild->SetParent(child);
            grandchild->Transform().Set(0, Translation({1e19f, 0, 0}));
        }
        if (c.deleteChild) scene.Delete(child);
        const std::map<TimeTick, Matrix3> keys = parent->Transform().Keys();

        support::AssertRecorder asserts;
        EXPECT_EQ(c.held, parent->SetWorldTransform(0, c.parentWorld));
        EXPECT_EQ(c.held ? 0u : 1u, asserts.Reported().size());
        if (!c.held) {
            EXPECT_TRUE(keys == parent->Transform().Keys()) << "the parent's keys were changed";
        }
        for (const auto& node : scene.Nodes())
            for (TimeTick t : {0, 10}) EXPECT_TRUE(IsFinite(node->TransformAt(t))) << node->Name() << " at " << t;
    }
}

// Transforms as written -----------------------------------------------------------

TEST(TransformPartsTest, DecomposeGivesBackWhatComposeTook) {
    const TransformParts cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{10, -20, 30}, {0, 0, 30}, {1, 1, 1}},
        {{1, 2, 3}, {10, -20, 130}, {2, 3, 4}},
        {{0, 0, 0}, {-170, 45, -60}, {0.5f, 0.5f, 0.5f}},
        {{5, 5, 5}, {30, 0, 0}, {-1, 2, 2}},  // mirrored
    };
    for (const TransformParts& c : cases) {
        SCOPED_TRACE("rot " + Text(c.rotationDegrees));
        const TransformParts got = DecomposeTransform(ComposeTransform(c));
        ExpectNear(c.position, got.position);
        ExpectNear(c.rotationDegrees, got.rotationDegrees, 1e-2f);
        ExpectNear(c.scale, got.scale);
    }
}

// A row's length is the node's scale even where its square lies outside
// what a float holds, above or below.
TEST(TransformPartsTest, ScalesBeyondASquaredFloatComeBackAsTheyWere) {
    const TransformParts cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1e30f, 1e30f, 1e30f}},
        {{1, 2, 3}, {10, -20, 130}, {1.85e19f, 2e19f, 3e38f}},
        {{0, 0, 0}, {30, 0, 0}, {-1e30f, 1e30f, 1e30f}},  // mirrored
        {{0, 0, 0}, {0, 45, 0}, {1e-25f, 1e-25f, 1e-25f}},
        {{5, 0, 0}, {0, 0, 60}, {1e-30f, 1e25f, 1}},
    };
    for (const TransformParts& c : cases) {
        SCOPED_TRACE("scale " + Text(c.scale) + ", rot " + Text(c.rotationDegrees));
        const TransformParts got = DecomposeTransform(ComposeTransform(c));
        ExpectNear(c.position, got.position);
        ExpectNear(c.rotationDegrees, got.rotationDegrees, 1e-2f);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(1.0, double(got.scale[i]) / c.scale[i], 1e-5) << Text(got.scale);
    }
}

TEST(TransformPartsTest, RotationsApplyAboutXThenYThenZ) {
    // (0, 1, 0) turned 90 about x becomes (0, 0, 1); then 90 about y: (1, 0, 0).
    const Matrix3 tm = ComposeTransform({{0, 0, 0}, {90, 90, 0}, {1, 1, 1}});
    ExpectNear({1, 0, 0}, Point3(0, 1, 0) * tm);
    // At a quarter turn about y the x and z turns share an axis; the matrix
    // still comes back whole.
    const Matrix3 locked = ComposeTransform({{0, 0, 0}, {20, 90, 30}, {1, 1, 1}});
    const Matrix3 back = ComposeTransform(DecomposeTransform(locked));
    for (int r = 0; r < 4; ++r) ExpectNear(locked.Row(r), back.Row(r), 1e-4f);
}

TEST(TransformPartsTest, LookAtLooksAlongLocalMinusZWithWorldZUp) {
    struct Case {
        Point3 eye, target, along, right;
    };
    const Case cases[] = {
        {{0, -100, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{100, 0, 50}, {0, 0, 50}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 100}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}},  // straight down: world +Y up
        // Differences whose squares, or the difference itself, a float cannot hold.
        {{0, -2e19f, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{3e38f, 0, 0}, {-3e38f, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1e-30f, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("eye " + Text(c.eye) + ", target " + Text(c.target));
        const Matrix3 tm = LookAtTransform(c.eye, c.target);
        ExpectNear(c.eye, tm.Translation());
        ExpectNear(c.along, -tm.Row(2));
        ExpectNear(c.right, tm.Row(0));
        EXPECT_GE(tm.Row(1).z, 0.0f);
        EXPECT_NEAR(1.0f, DotProd(CrossProd(tm.Row(0), tm.Row(1)), tm.Row(2)), kEps) << "right-handed";
    }
}

// Where the difference and its length fit a float, the aim is the one the
// host always gave, to the bit: the default scene's cameras stand where they stood.
TEST(TransformPartsTest, AnOrdinaryAimIsTheNormalisedDifference) {
    const std::pair<Point3, Point3> cases[] = {
        {{170, -190, 100}, {0, -10, 15}},
        {{-190, -170, 120}, {0, -10, 15}},
        {{0.001f, 0.002f, -0.003f}, {5, 5, 5}},
    };
    for (const auto& [eye, target] : cases) {
        const Point3 back = LookAtTransform(eye, target).Row(2);
        const Point3 want = Normalize(eye - target);
        EXPECT_TRUE(back.x == want.x && back.y == want.y && back.z == want.z)
            << Text(eye) << ": " << Text(back) << " for " << Text(want);
    }
}

// The default scene ---------------------------------------------------------------

TEST_F(SceneTest, DefaultSceneHasItsNodesAndThePyramidsApexOnTop) {
    scene.BuildDefault();
    const std::pair<const char*, ObjectKind> want[] = {
        {"Box01", ObjectKind::Box},       {"Sphere01", ObjectKind::Sphere},   {"Mesh01", ObjectKind::Mesh},
        {"Camera01", ObjectKind::Camera}, {"Camera02", ObjectKind::Camera},
    };
    ASSERT_EQ(std::size(want), scene.Nodes().size());
    for (const auto& [name, kind] : want) {
        SimNode* node = scene.Find(name);
        ASSERT_NE(nullptr, node) << name;
        EXPECT_EQ(kind, node->Object()->Kind()) << name;
    }
    EXPECT_TRUE(scene.Selection().empty());
    EXPECT_EQ(0, scene.Time());

    // The apex is the pyramid's highest point, and it lies where it is said to.
    SimNode* mesh = scene.Find("Mesh01");
    const Matrix3 tm = mesh->TransformAt(0);
    Box3 box;
    mesh->Object()->BoundsInFrame(0, box, &tm, 0);
    ExpectNear({0, -10, 30}, Scene::DefaultApex());
    EXPECT_NEAR(Scene::DefaultApex().z, box.pmax.z, kEps);

    // Building again starts over.
    scene.MakeNode(scene.MakeObject(GeometrySuperClass, SphereClassKey));
    scene.Select({scene.Find("Box01")});
    scene.BuildDefault();
    EXPECT_EQ(std::size(want), scene.Nodes().size());
    EXPECT_TRUE(scene.Selection().empty());
}

}  // namespace
