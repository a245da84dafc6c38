// The host's undo and redo of what the plug-in's tools change, with the
// built plug-in on the default scene: each action between BeginStep and
// EndStep, as sessions and the window run them.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "resource.h"
#include "host.h"
#include "report.h"
#include "undo_words.h"
#include "scene_file.h"
#include "undo.h"

namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// The lines of each that the other lacks, for a failure's message.
std::string Difference(const Lines& want, const Lines& got) {
    std::string text;
    for (const auto& line : want)
        if (std::find(got.begin(), got.end(), line) == got.end()) text += "\n- " + line;
    for (const auto& line : got)
        if (std::find(want.begin(), want.end(), line) == want.end()) text += "\n+ " + line;
    return text;
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
    }

    simhost::SimNode* Node(const char* name) { return host.GetScene().Find(name); }

    // One action, as a session line or a window message runs it.
    void Act(const std::function<void()>& action) {
        host.BeginStep();
        action();
        host.EndStep();
    }

    // Everything undo restores: each node with its parent and its transform
    // keys at every time, the selection, the active grid and the views, and the panel's
    // label and spinners, which follow the selection.
    Lines State() {
        Lines lines = SceneState();
        for (const auto& line : simhost::DescribePanel(host)) lines.push_back(line);
        return lines;
    }

    // The scene's part of it: what the panel shows of its own is left out.
    Lines SceneState() {
        Lines lines = simhost::DescribeScene(host);
        for (const auto& node : host.GetScene().Nodes()) {
            std::string keys = node->Name() + (node->Parent() ? " under " + node->Parent()->Name() : "") + " keys:";
            for (const auto& [t, tm] : node->Transform().Keys())
                keys += " " + std::to_string(t) + " " + simhost::FormatTransform(tm);
            lines.push_back(keys);
        }
        lines.push_back(std::string("active grid ") + (host.ActiveGrid() ? host.ActiveGrid()->Name() : "none"));
        return lines;
    }

    ScreenPoint PixelOf(int view, const Point3& world) {
        ScreenPoint pixel{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(view).Project(world, host.GetScene().Time(), pixel, depth));
        return pixel;
    }

    simhost::Host host;
};

struct ToolCase {
    const char* name;
    std::function<void(simhost::Host&)> setUp;                    // outside any step: nothing to undo
    std::vector<std::function<void(simhost::Host&)>> actions;     // each its own action
    const char* firstUndoLine;
};

void LookThroughCameras(simhost::Host& h) {
    ASSERT_TRUE(h.ViewportAt(1).LookThrough(h.GetScene().Find("Camera01")));
    ASSERT_TRUE(h.ViewportAt(2).LookThrough(h.GetScene().Find("Camera02")));
}

ScreenPoint Shows(simhost::Host& h, int view, const Point3& world) {
    ScreenPoint pixel{};
    float depth = 0;
    h.ViewportAt(view).Project(world, h.GetScene().Time(), pixel, depth);
    return pixel;
}

const ToolCase toolCases[] = {
    {"align two objects to the front view",
     [](simhost::Host& h) {
         h.Select({h.GetScene().Find("Box01"), h.GetScene().Find("Sphere01")});
         h.ActivateViewport(1);
     },
     {[](simhost::Host& h) { h.PressControl(IDC_ALIGN_TO_VIEW); }},
     "undo: Box01 turned back to pos (-40, 30, 0), rot (0, 0, 30)"},
    {"top side view: the grid made, made active and viewed",
     [](simhost::Host& h) { h.Select({h.GetScene().Find("Box01")}); },
     {[](simhost::Host& h) { h.PressControl(IDC_SIDE_TOP); }},
     "undo: OculaportGrid removed"},
    {"front side view after the top one: the same grid turned",
     [](simhost::Host& h) {
         h.Select({h.GetScene().Find("Box01")});
         h.PressControl(IDC_SIDE_TOP);
     },
     {[](simhost::Host& h) { h.PressControl(IDC_SIDE_FRONT); }},
     "undo: OculaportGrid turned back to pos (-40, 30, 0), rot (0, 0, 30)"},
    {"camera distance slid at a later time, where it writes a key",
     [](simhost::Host& h) {
         ASSERT_TRUE(h.ViewportAt(3).LookThrough(h.GetScene().Find("Camera01")));
         h.ActivateViewport(3);
         h.SetTime(40);
         h.Select({h.GetScene().Find("Sphere01")});
     },
     {[](simhost::Host& h) { h.SetSpinner(IDC_DISTANCE_SPINNER, 100); }},
     "undo: Sphere01 moved back to pos (45, 35, 15)"},
    {"a point from two views: the marker made by the second click",
     LookThroughCameras,
     {[](simhost::Host& h) { h.PressControl(IDC_PICK_POINT); },
      [](simhost::Host& h) { h.ClickViewport(1, Shows(h, 1, simhost::Scene::DefaultApex())); },
      [](simhost::Host& h) { h.ClickViewport(2, Shows(h, 2, simhost::Scene::DefaultApex())); }},
     "undo: Sphere02 removed"},
};

// Presses and clicks that change nothing in the scene make no step: one
// undo takes each case back to where it was.
TEST_F(Undo, EveryToolsChangeIsUndoneWholeAndRedone) {
    for (const ToolCase& c : toolCases) {
        SCOPED_TRACE(c.name);
        host.UseDefaultScene();
        for (int i = 0; i < host.ViewportCount(); ++i)
            host.ViewportAt(i).ShowStandard(i == 0   ? simhost::ViewKind::Top
                                            : i == 1 ? simhost::ViewKind::Front
                                            : i == 2 ? simhost::ViewKind::Left
                                                     : simhost::ViewKind::Perspective);
        host.ActivateViewport(3);
        c.setUp(host);
        const Lines before = State();
        for (const auto& action : c.actions) Act([&] { action(host); });
        const Lines after = State();
        ASSERT_NE(before, after) << "the tool changed nothing:" << Join(after);

        const Lines undone = UndoAndTell(host);
        ASSERT_FALSE(undone.empty());
        EXPECT_EQ(c.firstUndoLine, undone[0]) << Join(undone);
        EXPECT_EQ(before, State()) << "after undo";
        const Lines redone = RedoAndTell(host);
        ASSERT_FALSE(redone.empty());
        EXPECT_EQ(0u, redone[0].find("redo: ")) << Join(redone);
        EXPECT_EQ(after, State()) << "after redo";
        // A step redone is the last to undo again.
        UndoAndTell(host);
        EXPECT_EQ(before, State()) << "after the second undo";
        EXPECT_EQ(Lines{"undo: nothing to undo"}, UndoAndTell(host)) << "the setting up was no step";
    }
}

TEST_F(Undo, SideViewUndoneTakesTheGridItsViewAndTheActiveGridAway) {
    host.Select({Node("Box01")});
    Act([&] { host.PressControl(IDC_SIDE_TOP); });
    ASSERT_NE(nullptr, Node("OculaportGrid"));
    ASSERT_EQ(Node("OculaportGrid"), host.ActiveGrid());
    ASSERT_EQ(simhost::ViewKind::Grid, host.ViewportAt(3).Kind());

    const Lines said = UndoAndTell(host);
    EXPECT_EQ((Lines{"undo: OculaportGrid removed", "undo: active grid back to home grid",
                     "undo: viewport 3 back to Perspective"}),
              said)
        << Join(said);
    EXPECT_EQ(nullptr, Node("OculaportGrid"));
    EXPECT_EQ(nullptr, host.ActiveGrid());
    EXPECT_EQ(simhost::ViewKind::Perspective, host.ViewportAt(3).Kind());

    RedoAndTell(host);
    EXPECT_EQ(Node("OculaportGrid"), host.ActiveGrid());
    EXPECT_EQ(Node("OculaportGrid"), host.ViewportAt(3).GridNode());
    // The plug-in finds its grid again by name and turns that one.
    Act([&] { host.PressControl(IDC_SIDE_FRONT); });
    EXPECT_EQ(1, [&] {
        int grids = 0;
        for (const auto& node : host.GetScene().Nodes()) grids += node->Name() == "OculaportGrid";
        return grids;
    }());
}

TEST_F(Undo, UndoOfAPickForgetsThePickUntilRedone) {
    LookThroughCameras(host);
    Act([&] { host.PressControl(IDC_PICK_POINT); });
    Act([&] { host.ClickViewport(1, PixelOf(1, simhost::Scene::DefaultApex())); });
    Act([&] { host.ClickViewport(2, PixelOf(2, simhost::Scene::DefaultApex())); });
    ASSERT_NE(nullptr, host.LastPickQuality());
    const simhost::SimNode* marker = host.LastPick()->marker;

    UndoAndTell(host);
    EXPECT_EQ(nullptr, host.LastPick()) << "its node is gone";
    EXPECT_EQ(nullptr, Node("Sphere02"));
    RedoAndTell(host);
    ASSERT_NE(nullptr, host.LastPick());
    EXPECT_EQ(marker, host.LastPick()->marker);
    EXPECT_EQ(marker, Node("Sphere02")) << "the same node comes back, found by its name";
    EXPECT_EQ(marker, host.GetScene().Nodes().back().get());
}

TEST_F(Undo, ANewActionAfterUndoClearsRedo) {
    host.Select({Node("Box01")});
    Act([&] { host.PressControl(IDC_SIDE_TOP); });
    UndoAndTell(host);
    Act([&] { host.Select({Node("Sphere01")}); });
    const Lines state = State();
    EXPECT_EQ(Lines{"redo: nothing to redo"}, RedoAndTell(host));
    EXPECT_EQ(state, State());
    EXPECT_EQ(nullptr, Node("OculaportGrid"));
    // The selection was a step of its own, and undoes alone.
    EXPECT_EQ(Lines{"undo: selection back to Box01"}, UndoAndTell(host));
}

TEST_F(Undo, NothingToUndoOrRedoChangesNothing) {
    const Lines state = State();
    const std::size_t calls = host.Log().Calls().size();
    EXPECT_EQ(Lines{"undo: nothing to undo"}, UndoAndTell(host));
    EXPECT_EQ(Lines{"redo: nothing to redo"}, RedoAndTell(host));
    EXPECT_EQ(state, State());
    EXPECT_EQ(calls, host.Log().Calls().size()) << "the utility was not told of anything";
    // An action that sets what was there already is no step either.
    host.Select({Node("Box01")});
    Act([&] { host.Select({Node("Box01")}); });
    EXPECT_EQ(Lines{"undo: nothing to undo"}, UndoAndTell(host));
}

TEST_F(Undo, UndoTellsTheUtilityOfTheSelectionItPutsBack) {
    const auto label = [&] {
        char text[64] = {0};
        GetDlgItemTextA(host.PanelPage(), IDC_SELECTION_LABEL, text, sizeof text);
        return std::string(text);
    };
    Act([&] { host.Select({Node("Box01")}); });
    ASSERT_EQ("Box01", label());
    UndoAndTell(host);
    EXPECT_EQ("None Selected", label());
    RedoAndTell(host);
    EXPECT_EQ("Box01", label());
}

TEST_F(Undo, DeletedNodesComeBackInTheirPlacesWithTheirViews) {
    ASSERT_TRUE(host.ViewportAt(1).LookThrough(Node("Camera01")));
    host.Select({Node("Sphere01"), Node("Camera01")});
    const Lines before = State();
    Act([&] {
        const Lines said = host.DeleteSelection();
        EXPECT_EQ(Lines{"delete: Sphere01, Camera01 removed"}, said);
    });
    EXPECT_EQ(nullptr, Node("Sphere01"));
    EXPECT_EQ(nullptr, Node("Camera01"));
    EXPECT_EQ(simhost::ViewKind::Perspective, host.ViewportAt(1).Kind()) << "no view looks through a node gone";
    EXPECT_TRUE(host.GetScene().Selection().empty());

    const Lines said = UndoAndTell(host);
    EXPECT_EQ(before, State()) << Join(said);
    EXPECT_EQ(Node("Camera01"), host.ViewportAt(1).Camera());
    host.Select({});
    EXPECT_EQ(Lines{"delete: nothing is selected"}, host.DeleteSelection());
}

TEST_F(Undo, ANewSceneHasNothingToUndo) {
    host.Select({Node("Box01")});
    Act([&] { host.PressControl(IDC_ALIGN_TO_VIEW); });
    host.UseDefaultScene();
    EXPECT_EQ(Lines{"undo: nothing to undo"}, UndoAndTell(host));
}

// A scene file's nodes are read into a scene of their own and then taken
// over: their changes are this scene's to undo.
TEST_F(Undo, ChangesOfALoadedScenesNodesAreUndone) {
    std::string error;
    ASSERT_TRUE(simhost::LoadSceneText("box Crate pos 1 2 3 length 10\nbox Lid parent Crate pos 0 0 5\n", "test.scene",
                                       host.GetScene(), error))
        << error;
    const Lines before = State();
    Act([&] {
        Node("Crate")->SetNodeTransform(0, simhost::ComposeTransform({{7, 0, 0}, {0, 0, 0}, {1, 1, 1}}));
        Node("Crate")->Object()->Params().Put(0, 0, 40);
        Node("Lid")->SetNodeName("Top");
    });
    ASSERT_NE(before, State());
    const Lines said = UndoAndTell(host);
    EXPECT_EQ(before, State()) << "undo said:" << Join(said);
}

// A write that changes only the signs of a key's zeros is a change: a node
// scaled to nothing reads its turn off them, and undo gives them back.
TEST_F(Undo, AKeyWhoseZerosChangeSignIsGivenBackBitForBit) {
    std::string error;
    ASSERT_TRUE(simhost::LoadSceneText("grid Flat scale 0 target 1e38 -64 192.9\n", "flat.scene", host.GetScene(), error))
        << error;
    simhost::SimNode* flat = Node("Flat");
    const Matrix3 before = flat->Transform().Get(0);
    const std::string words = simhost::DescribeNode(*flat, 0);
    Matrix3 flipped = before;
    for (auto& row : flipped.m)
        for (float& v : row)
            if (v == 0.0f) v = -v;
    ASSERT_FALSE(simhost::SameBits(before, flipped));
    Act([&] { flat->SetLocalTransform(0, flipped); });
    const Lines said = UndoAndTell(host);
    EXPECT_TRUE(simhost::SameBits(before, flat->Transform().Get(0))) << "undo said:" << Join(said);
    EXPECT_EQ(words, simhost::DescribeNode(*flat, 0));
}

TEST_F(Undo, StepsNestAndOnlyTheOutermostCounts) {
    host.Select({Node("Box01")});
    host.BeginStep();
    Act([&] { host.PressControl(IDC_SIDE_TOP); });
    Act([&] { host.PressControl(IDC_SIDE_FRONT); });
    host.EndStep();
    const Lines said = UndoAndTell(host);
    EXPECT_EQ(nullptr, Node("OculaportGrid")) << "both presses undone at once:" << Join(said);
    EXPECT_EQ(Lines{"undo: nothing to undo"}, UndoAndTell(host));
}

}  // namespace

namespace {

// The oldest step goes once the history is full; what it changed stays.
TEST_F(Undo, TheHistoryKeepsItsLastHundredSteps) {
    const char* names[] = {"Box01", "Sphere01"};
    const std::size_t steps = simhost::UndoHistory::Depth + 1;
    for (std::size_t i = 0; i < steps; ++i) Act([&] { host.Select({Node(names[i % 2])}); });
    std::size_t undone = 0;
    while (UndoAndTell(host) != Lines{"undo: nothing to undo"} && undone <= steps) ++undone;
    EXPECT_EQ(simhost::UndoHistory::Depth, undone);
    ASSERT_EQ(1u, host.GetScene().Selection().size());
    EXPECT_EQ("Box01", host.GetScene().Selection()[0]->Name()) << "the first step's selection, kept";
}

}  // namespace

namespace {

// A delete takes away what pointed at the node and hands its children to
// its parent; the undo puts all of it back. The same through a session's
// delete and the window's Delete.
enum class DeleteBy { Node, Selection };

void Delete(simhost::Host& host, simhost::SimNode* node, DeleteBy by) {
    if (by == DeleteBy::Node) {
        host.DeleteNode(node);
    } else {
        host.Select({node});
        host.DeleteSelection();
    }
}

TEST_F(Undo, TheActiveGridDeletedComesBackWithTheUndo) {
    for (DeleteBy by : {DeleteBy::Node, DeleteBy::Selection}) {
        SCOPED_TRACE(by == DeleteBy::Node ? "delete" : "the window's Delete");
        host.UseDefaultScene();
        host.Select({Node("Box01")});
        Act([&] { host.PressControl(IDC_SIDE_TOP); });
        simhost::SimNode* grid = Node("OculaportGrid");
        ASSERT_NE(nullptr, grid);
        ASSERT_EQ(grid, host.ActiveGrid());
        const Lines before = State();
        Act([&] { Delete(host, grid, by); });
        EXPECT_EQ(nullptr, host.ActiveGrid());
        EXPECT_EQ(simhost::ViewKind::Perspective, host.ViewportAt(3).Kind());

        const Lines said = UndoAndTell(host);
        EXPECT_EQ(grid, host.ActiveGrid()) << Join(said);
        EXPECT_EQ(grid, host.ViewportAt(3).GridNode());
        EXPECT_EQ(before, State());
        RedoAndTell(host);
        EXPECT_EQ(nullptr, host.ActiveGrid());
        EXPECT_EQ(nullptr, Node("OculaportGrid"));
    }
}

TEST_F(Undo, ADeletedParentsChildrenComeBackUnderItWhereTheyStoodWithTheirKeys) {
    for (DeleteBy by : {DeleteBy::Node, DeleteBy::Selection}) {
        SCOPED_TRACE(by == DeleteBy::Node ? "delete" : "the window's Delete");
        std::string error;
        ASSERT_TRUE(simhost::LoadSceneText("box P pos 90 10 0 rot 0 0 90\nbox C pos 10 0 0 parent P\n"
                                           "key C at 20 pos 0 5 0\nbox G pos 1 0 0 parent C\n",
                                           "family.scene", host.GetScene(), error))
            << error;
        simhost::SimNode* parent = Node("P");
        simhost::SimNode* child = Node("C");
        const Lines before = State();
        Act([&] { Delete(host, parent, by); });
        ASSERT_EQ(nullptr, child->Parent());
        EXPECT_EQ(child, Node("G")->Parent());

        const Lines said = UndoAndTell(host);
        EXPECT_EQ(parent, child->Parent()) << Join(said);
        EXPECT_EQ(before, State());
        const Point3 at = child->TransformAt(0).Translation();
        EXPECT_NEAR(90, at.x, 1e-3f);
        EXPECT_NEAR(20, at.y, 1e-3f);
        RedoAndTell(host);
        EXPECT_EQ(nullptr, child->Parent()) << "the delete redone";
        UndoAndTell(host);
        // Under it again: the parent moved carries the child along.
        Act([&] { parent->SetNodeTransform(0, simhost::ComposeTransform({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}})); });
        EXPECT_NEAR(10, child->TransformAt(0).Translation().x, 1e-3f);
        EXPECT_NEAR(0, child->TransformAt(0).Translation().y, 1e-3f);
    }
}

// A chain far deeper than a stack could recurse through: its root deleted
// and the delete undone.
TEST_F(Undo, ADeleteInAChainOfAnyDepthIsUndone) {
    constexpr int depth = 200000;
    std::string text = "box N0 pos 1 0 0\n";
    for (int i = 1; i < depth; ++i)
        text += "box N" + std::to_string(i) + " pos 1 0 0 parent N" + std::to_string(i - 1) + "\n";
    std::string error;
    ASSERT_TRUE(simhost::LoadSceneText(text, "chain.scene", host.GetScene(), error)) << error;
    const Lines before = simhost::DescribeScene(host);
    ASSERT_LE(std::size_t(depth), before.size());
    Act([&] { host.DeleteNode(Node("N0")); });
    EXPECT_EQ(nullptr, Node("N1")->Parent());
    UndoAndTell(host);
    EXPECT_EQ(Node("N0"), Node("N1")->Parent());
    EXPECT_EQ(before, simhost::DescribeScene(host));
    EXPECT_NEAR(float(depth), Node(("N" + std::to_string(depth - 1)).c_str())->TransformAt(0).Translation().x, 1e-3f);
}

// Random chains of edits: make, delete (both ways), parent, move, rename,
// select and the tools. Each chain is undone step by step back to where it
// started, the whole scene compared with what it was before each step, and
// then redone step by step. Seeded: the same chains on every run. (What the
// panel shows is the plug-in's: a disabled field keeps its last value.)
TEST_F(Undo, RandomEditChainsAreUndoneAndRedoneWhole) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        host.UseDefaultScene();
        host.ActivateViewport(3);
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
        auto number = [&](int low, int high) { return float(low + int(pick(std::size_t(high - low + 1)))); };
        auto parts = [&]() -> simhost::TransformParts {
            return {{number(-90, 90), number(-90, 90), number(-90, 90)},
                    {number(-180, 180), number(-80, 80), number(-180, 180)},
                    {number(1, 4), number(1, 4), number(1, 4)}};
        };
        // The time is no part of a step: each state is looked at at its own.
        struct Kept {
            TimeTick time;
            Lines lines;
        };
        std::vector<Kept> states{{host.GetScene().Time(), SceneState()}};
        int renamed = 0;
        for (int edit = 0; edit < 40; ++edit) {
            const auto& nodes = host.GetScene().Nodes();
            simhost::SimNode* node = nodes.empty() ? nullptr : nodes[pick(nodes.size())].get();
            simhost::SimNode* other = nodes.empty() ? nullptr : nodes[pick(nodes.size())].get();
            const std::size_t what = node ? pick(11) : 0;
            Act([&] {
                switch (what) {
                case 0: {
                    SceneObject* object = host.MakeObject(GeometrySuperClass, pick(2) ? BoxClassKey : SphereClassKey);
                    host.MakeObjectNode(object)->SetNodeTransform(host.GetScene().Time(), simhost::ComposeTransform(parts()));
                    break;
                }
                case 1: Delete(host, node, DeleteBy::Node); break;
                case 2: Delete(host, node, DeleteBy::Selection); break;
                case 3: {
                    // Under another node, not one of its own descendants; or under none.
                    for (const simhost::SimNode* up = other; up; up = up->Parent())
                        if (up == node) other = nullptr;
                    node->SetParent(other);
                    break;
                }
                case 4: node->SetNodeTransform(host.GetScene().Time(), simhost::ComposeTransform(parts())); break;
                case 5: node->SetNodeName(("Renamed" + std::to_string(++renamed)).c_str()); break;
                case 6: host.Select({node, other}); break;
                case 7:
                    host.Select({node});
                    host.ActivateViewport(int(pick(4)));
                    host.PressControl(IDC_ALIGN_TO_VIEW);
                    host.ActivateViewport(3);  // which view is active is no part of a step
                    break;
                case 8:
                    host.Select({node});
                    host.PressControl(IDC_SIDE_TOP + int(pick(6)));
                    break;
                case 9:
                    if (simhost::SimNode* camera = host.GetScene().Find("Camera01")) {
                        host.ViewportAt(3).LookThrough(camera);
                        host.ActivateViewport(3);
                        host.Select({node});
                        host.SetSpinner(IDC_DISTANCE_SPINNER, number(50, 300));
                    }
                    break;
                default: host.SetTime(TimeTick(pick(3) * 20)); break;  // no step: later edits key other times
                }
            });
            const Lines now = SceneState();
            if (what == 10) states.back() = {host.GetScene().Time(), now};  // the same scene seen at another time
            else if (now != states.back().lines) states.push_back({host.GetScene().Time(), now});
        }
        ASSERT_GT(states.size(), 10u) << "the chain changed next to nothing";
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_NE(nullptr, host.Undo()) << "step " << i;
            host.SetTime(states[i - 1].time);
            const Lines now = SceneState();
            ASSERT_TRUE(states[i - 1].lines == now)
                << "after undoing step " << i << ":" << Difference(states[i - 1].lines, now);
        }
        EXPECT_EQ(nullptr, host.Undo()) << "a step left over";
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_NE(nullptr, host.Redo()) << "step " << i;
            host.SetTime(states[i].time);
            const Lines now = SceneState();
            ASSERT_TRUE(states[i].lines == now) << "after redoing step " << i << ":" << Difference(states[i].lines, now);
        }
    }
}

}  // namespace
