// The names of the nodes and the index that finds them.

#include "scene_fixture.h"

namespace {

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

}  // namespace
