// What the host's undo holds: a step keeps the keys its action wrote and no
// more, and the history stays within its steps and its memory, the oldest
// steps going first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "report.h"
#include "scene_file.h"
#include "undo.h"

namespace {

using simhost::Host;
using simhost::SimNode;
using simhost::UndoHistory;

// Nodes with keys at times 0, 10 and 20, each key a position of its own.
std::string KeyedBoxes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string name = "B" + std::to_string(i);
        text += "box " + name + " pos " + std::to_string(i) + " 0 0\n";
        text += "key " + name + " at 10 pos " + std::to_string(i) + " 10 0\n";
        text += "key " + name + " at 20 pos " + std::to_string(i) + " 20 0\n";
    }
    return text;
}

class UndoMemory : public ::testing::Test {
protected:
    void Load(int count) {
        std::string error;
        ASSERT_TRUE(simhost::LoadSceneText(KeyedBoxes(count), "keyed.scene", host.GetScene(), error)) << error;
        nodes.clear();
        for (const auto& node : host.GetScene().Nodes()) nodes.push_back(node.get());
    }
    // One action that moves every node at time t by dy.
    void MoveAll(TimeTick t, float dy) {
        host.BeginStep();
        for (SimNode* node : nodes) {
            Matrix3 tm = node->TransformAt(t);
            tm.SetTranslation(tm.Translation() + Point3{0, dy, 0});
            node->SetWorldTransform(t, tm);
        }
        host.EndStep();
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> lines;
        for (SimNode* node : nodes)
            for (const auto& [t, tm] : node->Transform().Keys())
                lines.push_back(node->Name() + " " + std::to_string(t) + " " + simhost::FormatTransform(tm));
        return lines;
    }
    UndoHistory& History() { return host.GetScene().History(); }

    Host host;
    std::vector<SimNode*> nodes;
};

// A move at a keyed time keeps that one key of each node, whatever other
// keys the node has; a move at a new time keeps that there was none, and its
// undo takes the new key away again.
TEST_F(UndoMemory, AStepKeepsTheOneKeyItWroteOfEachNode) {
    constexpr int count = 2000;
    Load(count);
    const std::vector<std::string> before = Keys();
    struct Case {
        const char* what;
        TimeTick time;
    };
    for (const Case c : {Case{"at a key", 10}, Case{"between keys", 15}}) {
        SCOPED_TRACE(c.what);
        MoveAll(c.time, 5);
        ASSERT_EQ(1u, History().UndoCount());
        const double perNode = double(History().KeptBytes()) / count;
        EXPECT_LT(perNode, 96) << "bytes a node: a key, its node and its time";
        EXPECT_NE(before, Keys());
        ASSERT_NE(nullptr, host.Undo());
        EXPECT_EQ(before, Keys()) << "every key as it was, none added";
        ASSERT_NE(nullptr, host.Redo());
        EXPECT_NE(before, Keys());
        ASSERT_NE(nullptr, host.Undo());
        History().Forget();
        EXPECT_EQ(0u, History().KeptBytes());
    }
}

// Over its budget the history drops its oldest steps, never the newest; the
// bytes it counts follow steps that move between undo and redo, and a new
// step frees the redo list's.
TEST_F(UndoMemory, TheOldestStepsGoFirstOnceTheBudgetIsReached) {
    constexpr int count = 500;
    Load(count);
    MoveAll(0, 1);
    const std::size_t step = History().KeptBytes();
    History().SetBudget(3 * step + step / 2);
    for (int i = 2; i <= 6; ++i) MoveAll(0, 1);
    EXPECT_EQ(3u, History().UndoCount()) << "three steps fit in the budget";
    EXPECT_LE(History().KeptBytes(), History().Budget());
    const float y = nodes[0]->TransformAt(0).Translation().y;
    while (host.Undo()) {}
    EXPECT_FLOAT_EQ(y - 3, nodes[0]->TransformAt(0).Translation().y) << "the newest three steps were kept";
    EXPECT_EQ(3u, History().RedoCount());
    EXPECT_LE(History().KeptBytes(), History().Budget());
    MoveAll(10, 1);
    EXPECT_EQ(0u, History().RedoCount());
    EXPECT_EQ(1u, History().UndoCount());
    EXPECT_EQ(step, History().KeptBytes()) << "the redo steps' bytes freed with them";

    // A step larger than the whole budget is still the one to undo.
    History().SetBudget(step / 2);
    MoveAll(0, 1);
    EXPECT_EQ(1u, History().UndoCount());
    EXPECT_NE(nullptr, host.Undo());
}

}  // namespace
