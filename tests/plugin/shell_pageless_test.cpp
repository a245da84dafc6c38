// The utility opened by a host that gives it no page: the panel's fields stay
// none and selection changes must not reach for a spinner that was never made.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/plugin.h"
#include "hostsdk/services.h"

namespace {

// The one node of a selection of one.
class LoneNode : public SceneNode {
public:
    // The fixed name gives the utility something to label when exactly one node is selected.
    const char* NodeName() override { return "Box01"; }
    void SetNodeName(const char*) override {}
    Matrix3 NodeTransform(TimeTick) override {
        Matrix3 tm;
        tm.IdentityMatrix();
        return tm;
    }
    void SetNodeTransform(TimeTick, const Matrix3&) override {}
    // Returns a reference, so the state is a member that lives as long as the node does.
    const ObjectState& EvaluateAtTime(TimeTick, int) override { return state; }
    SceneObject* ObjectReference() override { return nullptr; }
    ObjectState state;
};

// A core interface that refuses to create pages and records what it is asked.
class PagelessHost : public Interface, public UtilityHost {
public:
    // Set by the test before each selection change; both selection queries below answer from it,
    // so they can't disagree.
    int selectedCount = 0;
    std::vector<std::string> calls;
    LoneNode node;

    // The comma operator logs the call first and then yields the count as the return value.
    int SelectedNodeCount() override { return calls.push_back("SelectedNodeCount"), selectedCount; }
    SceneNode* SelectedNode(int) override {
        calls.push_back("SelectedNode");
        // The index is ignored: with a positive count, every index gives the same node, and with
        // zero there is none.
        return selectedCount > 0 ? &node : nullptr;
    }
    TimeTick CurrentTime() override { return 0; }
    HWND MainWindow() override { return nullptr; }
    Viewport* AcquireActiveViewport() override { return calls.push_back("AcquireActiveViewport"), nullptr; }
    void ReturnViewport(Viewport*) override {}
    void RedrawViewports(TimeTick, unsigned, Animatable*) override {}
    void RedrawEverything(int) override {}
    HWND AddPanelPage(HINSTANCE, int, DLGPROC, const char*, LPARAM, unsigned, int) override {
        calls.push_back("AddPanelPage");
        // The dialog procedure passed in is dropped along with the page, so no dialog message ever
        // reaches the utility through this host.
        return nullptr;
    }
    void RemovePanelPage(HWND page) override {
        // The log tells a null handle from a real one, which lets the expected list check what
        // closing hands back.
        calls.push_back(page ? "RemovePanelPage(page)" : "RemovePanelPage(none)");
    }
    void EnterPickMode(PickModeCallback*) override { calls.push_back("EnterPickMode"); }
    void LeavePickMode() override { calls.push_back("LeavePickMode"); }
    SceneObject* MakeObject(SuperClassCode, ClassKey) override { return nullptr; }
    SceneNode* MakeObjectNode(SceneObject*) override { return nullptr; }
    SceneNode* FindNodeByName(const char*) override { return nullptr; }
    void SetActiveGridNode(SceneNode*) override {}
    void RunHostCommand(int) override {}
    void CloseTool() override {}
};

TEST(PagelessPanel, SelectionChangesWithoutAPageChangeNothingAndCloseStillEndsThePickMode) {
    HMODULE module = LoadLibraryA("plugins\\oculaport.dlu");
    ASSERT_NE(nullptr, module) << "error " << GetLastError();
    auto classDesc = reinterpret_cast<LibClassDescFn>(GetProcAddress(module, "LibClassDesc"));
    ASSERT_NE(nullptr, classDesc);
    auto* utility = static_cast<UtilityObj*>(classDesc(0)->Produce(0));
    ASSERT_NE(nullptr, utility);

    PagelessHost host;
    // The same object is passed twice because it implements both interfaces, so their calls land
    // in one log in their true order.
    utility->OpenPanel(&host, &host);
    // Covers none, several, exactly one, and the return to none.
    for (int count : {0, 2, 1, 0}) {
        host.selectedCount = count;
        utility->SelectionChanged(&host, &host);
    }
    utility->ClosePanel(&host, &host);

    // Counts of 0 and 2 ask for the count twice; a count of 1 asks once and then fetches the node
    // twice. The comparison is of the whole sequence, so an extra AcquireActiveViewport or
    // EnterPickMode would fail it too.
    const std::vector<std::string> expected = {
        "AddPanelPage",
        "SelectedNodeCount", "SelectedNodeCount",
        "SelectedNodeCount", "SelectedNodeCount",
        "SelectedNodeCount", "SelectedNode", "SelectedNode",  // one node: label, then no spinner to refresh
        "SelectedNodeCount", "SelectedNodeCount",
        "LeavePickMode",     "RemovePanelPage(none)",
    };
    std::string dump;
    for (const std::string& call : host.calls) dump += call + "\n";
    EXPECT_EQ(expected, host.calls) << dump;
    // Unloading comes last, since the utility's code lives in the module.
    FreeLibrary(module);
}

}  // namespace
