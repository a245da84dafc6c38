// Values kept per time: a node's transform keys and an object's parameters.

#include "scene_fixture.h"

namespace {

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

}  // namespace
