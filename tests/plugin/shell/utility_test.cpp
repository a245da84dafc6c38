// The utility opened by a host that gives it no page: the panel's fields stay
// none and selection changes must not reach for a spinner that was never made.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/plugin.h"
#include "null_host.h"
#include "sequence.h"

namespace {

// The one node of a selection of one.
class LoneNode : public support::NullNode {
public:
    const char* NodeName() override { return "Box01"; }
};

// A core interface that refuses to create pages and records what it is asked.
class PagelessHost : public support::NullInterface {
public:
    int selectedCount = 0;
    std::vector<std::string> calls;
    LoneNode node;

    int SelectedNodeCount() override { return calls.push_back("SelectedNodeCount"), selectedCount; }
    SceneNode* SelectedNode(int) override {
        calls.push_back("SelectedNode");
        return selectedCount > 0 ? &node : nullptr;
    }
    Viewport* AcquireActiveViewport() override { return calls.push_back("AcquireActiveViewport"), nullptr; }
    HWND AddPanelPage(HINSTANCE, int, DLGPROC, const char*, LPARAM, unsigned, int) override {
        calls.push_back("AddPanelPage");
        return nullptr;
    }
    void RemovePanelPage(HWND page) override {
        calls.push_back(page ? "RemovePanelPage(page)" : "RemovePanelPage(none)");
    }
    void EnterPickMode(PickModeCallback*) override { calls.push_back("EnterPickMode"); }
    void LeavePickMode() override { calls.push_back("LeavePickMode"); }
};

TEST(PagelessPanel, SelectionChangesWithoutAPageChangeNothingAndCloseStillEndsThePickMode) {
    HMODULE module = LoadLibraryA("plugins\\oculaport.dlu");
    ASSERT_NE(nullptr, module) << "error " << GetLastError();
    auto classDesc = reinterpret_cast<LibClassDescFn>(GetProcAddress(module, "LibClassDesc"));
    ASSERT_NE(nullptr, classDesc);
    auto* utility = static_cast<UtilityObj*>(classDesc(0)->Produce(0));
    ASSERT_NE(nullptr, utility);

    PagelessHost host;
    utility->OpenPanel(&host, &host);
    for (int count : {0, 2, 1, 0}) {
        host.selectedCount = count;
        utility->SelectionChanged(&host, &host);
    }
    utility->ClosePanel(&host, &host);

    const std::vector<std::string> expected = {
        "AddPanelPage",
        "SelectedNodeCount", "SelectedNodeCount",
        "SelectedNodeCount", "SelectedNodeCount",
        "SelectedNodeCount", "SelectedNode", "SelectedNode",  // one node: label, then no spinner to refresh
        "SelectedNodeCount", "SelectedNodeCount",
        "LeavePickMode",     "RemovePanelPage(none)",
    };
    EXPECT_TRUE(support::SameSequence("pageless opening, selection changes, closing", expected, host.calls));
    FreeLibrary(module);
}

}  // namespace
