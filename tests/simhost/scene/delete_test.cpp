// Deleting many nodes at once: the same as deleting them one by one, in
// order, wherever they hang, and back in their places when restored.

#include "scene_fixture.h"

#include "undo.h"

namespace {

// Every node as it stands at each time: its name, parent and world.
std::vector<std::string> Standing(const Scene& scene) {
    std::vector<std::string> lines;
    for (const auto& node : scene.Nodes())
        for (TimeTick t : {0, 10, 20})
            lines.push_back(node->Name() + (node->Parent() ? " under " + node->Parent()->Name() : "") + " at " +
                            std::to_string(t) + ": " + FormatTransform(node->TransformAt(t)));
    return lines;
}

std::vector<std::string> Names(const std::vector<SimNode*>& nodes) {
    std::vector<std::string> names;
    for (const SimNode* node : nodes) names.push_back(node->Name());
    return names;
}

// A chain N0 <- N1 <- ... each turned and moved, some with a second key.
void MakeChain(Scene& scene, int length) {
    SimNode* parent = nullptr;
    for (int i = 0; i < length; ++i) {
        SimObject* box = scene.MakeObject(GeometrySuperClass, BoxClassKey);
        SimNode* node = scene.MakeNode(box, "N" + std::to_string(i));
        node->Transform().Set(0, ComposeTransform({{1, float(i % 3), 0}, {0, 0, float(10 + i)}, {1, 1, 1}}));
        if (i % 4 == 1) node->Transform().Set(10, ComposeTransform({{0, 2, 0}, {0, 0, 0}, {1.5f, 1, 1}}));
        node->SetParent(parent);
        parent = node;
    }
}

struct DeleteCase {
    const char* what;
    std::vector<int> doomed;  // chain indexes, in the order given
    std::vector<int> selected;
};

TEST_F(SceneTest, DeletingManyIsDeletingEachInOrder) {
    const DeleteCase cases[] = {
        {"every other node", {1, 3, 5, 7, 9, 11}, {}},
        {"a parent after its child", {6, 5}, {5, 2}},
        {"a child after its parent", {5, 6}, {6}},
        {"the root and the last", {0, 11}, {0, 11, 3}},
        {"a node named twice", {4, 4, 8}, {4}},
        {"every node", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene alone(&log), together(&log);
        MakeChain(alone, 12);
        MakeChain(together, 12);
        auto pick = [](Scene& s, const std::vector<int>& at) {
            std::vector<SimNode*> nodes;
            for (int i : at) nodes.push_back(s.Find("N" + std::to_string(i)));
            return nodes;
        };
        alone.Select(pick(alone, c.selected));
        together.Select(pick(together, c.selected));
        const std::vector<std::string> before = Standing(together);
        for (SimNode* node : pick(alone, c.doomed)) alone.Delete(node);

        const std::vector<SimNode*> doomed = pick(together, c.doomed);
        together.History().Begin();
        together.Delete(doomed);
        together.History().End(together, nullptr);
        EXPECT_EQ(Standing(alone), Standing(together));
        EXPECT_EQ(Names(alone.Selection()), Names(together.Selection()));
        for (SimNode* node : doomed) EXPECT_FALSE(together.Contains(node)) << node->Name();

        // Put back as the host's undo does: the nodes first, then the values.
        std::optional<UndoStep> step = together.History().TakeUndo();
        ASSERT_TRUE(step);
        UndoHistory::Paused paused(together.History());
        together.Restore(step->removed);
        step->SwapWithScene(together);
        EXPECT_EQ(before, Standing(together));
        EXPECT_EQ(pick(together, c.selected), together.Selection());
        for (SimNode* node : doomed) EXPECT_TRUE(together.Contains(node)) << node->Name();
        for (std::size_t i = 1; i < together.Nodes().size(); ++i)
            EXPECT_LT(together.Nodes()[i - 1]->Serial(), together.Nodes()[i]->Serial()) << "the scene's order";
    }
}

// Restoring finds each node wherever it was deleted, among many; one not
// deleted, or of another scene, is left alone.
TEST_F(SceneTest, RestoringTakesOnlyNodesDeletedFromThisScene) {
    MakeChain(scene, 6);
    Scene other(&log);
    MakeChain(other, 2);
    SimNode* n2 = scene.Find("N2");
    SimNode* n4 = scene.Find("N4");
    SimNode* theirs = other.Find("N1");
    other.Delete(theirs);
    scene.Delete(std::vector<SimNode*>{n4, n2});
    ASSERT_EQ(4u, scene.Nodes().size());
    scene.Restore(std::vector<SimNode*>{n2, theirs, scene.Find("N0"), nullptr});
    EXPECT_TRUE(scene.Contains(n2));
    EXPECT_FALSE(scene.Contains(n4));
    EXPECT_FALSE(scene.Contains(theirs));
    EXPECT_EQ(5u, scene.Nodes().size());
    EXPECT_EQ(n2, scene.Find("N2"));
    scene.Restore(n4);
    EXPECT_EQ(n4, scene.Find("N4"));
    ASSERT_EQ(6u, scene.Nodes().size());
    EXPECT_EQ(n2, scene.Nodes()[2].get());
    EXPECT_EQ(n4, scene.Nodes()[4].get());
}

}  // namespace
