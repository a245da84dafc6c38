// Nodes under parents: the world transform a plug-in reads and writes, and
// what a parent cannot hold.

#include <limits>

#include "scene_fixture.h"

namespace {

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
    EXPECT_EQ(chain.front()->LastChange(), leaf->LastChange());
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
    // Without a parent a world is refused where it, or a part read off it,
    // is beyond a float: a row longer than a float is a scale no float holds.
    const float most = std::numeric_limits<float>::max();
    const Matrix3 longRow({most, most / 1000, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
    SimNode* alone = MakeBox(1, 1, 1, "alone");
    support::AssertRecorder asserts;
    EXPECT_FALSE(alone->SetWorldTransform(0, Translation({nan, 0, 0})));
    EXPECT_FALSE(alone->SetWorldTransform(0, longRow));
    EXPECT_TRUE(alone->SetWorldTransform(0, Scaled(3e38f)));
    EXPECT_TRUE(alone->SetWorldTransform(0, Matrix3({most, 0, 0}, {0, most, 0}, {0, 0, most}, {most, -most, 0})));
    EXPECT_EQ(2u, asserts.Reported().size());
    EXPECT_TRUE(IsFinite(DecomposeTransform(alone->TransformAt(0)).scale));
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

}  // namespace
