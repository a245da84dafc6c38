// The utility object and its command panel, driven through the real
// oculaport.dlu in the stand-in host as a person and the host would drive it.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "panel_fixture.h"

namespace {

using namespace paneltest;

// Opening -------------------------------------------------------------------------

struct SelectionCase {
    int selected;
    const char* label;  // none: the first node's name
};

TEST_F(Panel, OpeningShowsTheSelectionInTheLabelAndSetsTheDistanceSpinner) {
    // One selected node is missing here because its label is the node's own name; the next test
    // covers it.
    const SelectionCase cases[] = {{0, "None Selected"}, {2, "Multiple Selected"}, {3, "Multiple Selected"}};
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " selected");
        std::vector<SimNode*> nodes;
        for (int i = 0; i < c.selected; ++i) nodes.push_back(Node("node" + std::to_string(i)));
        host.Select(nodes);
        // Cleared after the selection is made, so that only the calls of the opening are compared.
        host.Log().Clear();
        Open();
        EXPECT_EQ(c.label, Label());
        EXPECT_FALSE(Spinner(IDC_DISTANCE_SPINNER).enabled);
        // The selection is read from the host's argument, counted twice, and the
        // spinner disabled after the label is set.
        EXPECT_EQ((std::vector<std::string>{"SelectedNodeCount()", "SelectedNodeCount()", "EnableSpinner(1036, 0)"}),
                  CallLines(host.Log(), {"SelectedNodeCount", "SelectedNode", "EnableSpinner"}))
            << host.Log().Dump();
        host.CloseUtility();
    }
}

TEST_F(Panel, OpeningWithOneNodeShowsItsNameAndHandsItToTheDistanceTool) {
    SimNode* teapot = Node("Teapot");
    host.Select({teapot});
    host.Log().Clear();
    Open();
    EXPECT_EQ("Teapot", Label());
    std::vector<std::string> calls = CallLines(host.Log(), {"SelectedNodeCount", "SelectedNode", "NodeName"});
    ASSERT_GE(calls.size(), 4u) << host.Log().Dump();
    // A single node is settled by the first count, so it is asked for once, where none or several
    // take two. The first SelectedNode(0) supplies the name for the label. Only four lines are
    // compared, which leaves open what follows the second SelectedNode(0).
    EXPECT_EQ((std::vector<std::string>{"SelectedNodeCount()", "SelectedNode(0)", "NodeName(Teapot)", "SelectedNode(0)"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 4))
        << host.Log().Dump();
}

// The order of the whole opening: interfaces stored, page made (spinners,
// buttons, images, label) inside AddPanelPage, then the pick mode allocated.
TEST_F(Panel, OpeningCallsTheHostInItsOrder) {
    host.Log().Clear();
    Open();
    // An arrow marks a call from the host into the plug-in; the other lines are calls the plug-in
    // makes. GetICustButton(1204) appears twice but is released once: the other interface is kept
    // for the life of the page and is given back in the closing sequence.
    std::vector<std::string> want = {
        "-> Produce(0)",
        "-> OpenPanel()",
        "AddPanelPage(module, 102, proc, \"Parameters\", 0, 0, 4000)",
        "SetupFloatSpinner(dialog, 1036, 1035, min 0.001, max 999999, value 0, scale 0.001)",
        "SetupFloatSpinner(dialog, 1038, 1037, min 0, max 999999, value 5, scale 0.1)",
        "GetICustButton(1204)",
        "SetButtonKind(1204, 1)",
        "GetColorManager()",
        "ColorByIndex(4)",
        "SetButtonHighlight",
        "GetICustButton(1152)",
        "SetButtonImages(1152, images, 0, 0, 0, 0, 16 x 16)",
        "SetButtonTooltip(1152, on, \"About Oculaport\")",
        "ReleaseICustButton(1152)",
        "GetICustButton(1153)",
        "SetButtonImages(1153, images, 0, 0, 0, 0, 16 x 16)",
        "SetButtonTooltip(1153, on, \"Help\")",
        "ReleaseICustButton(1153)",
        "GetICustButton(1204)",
        "SetButtonImages(1204, images, 0, 0, 0, 0, 35 x 18)",
        "SetButtonTooltip(1204, on, \"Create Point from 2 Camera Views\")",
        "ReleaseICustButton(1204)",
        "SelectedNodeCount()",
        "SelectedNodeCount()",
        "EnableSpinner(1036, 0)",
        "HeapAllocate",
    };
    // No names are passed, so the whole log is taken, and an unexpected call anywhere in it fails
    // the comparison. It is read before the Button checks below.
    std::vector<std::string> got = CallLines(host.Log());
    // The highlight's colour and the allocation's size are the host's.
    for (std::string& line : got)
        for (const char* name : {"SetButtonHighlight", "HeapAllocate"})
            if (line.rfind(name, 0) == 0) line = name;
    EXPECT_TRUE(SameSequence("opening", want, got));

    ButtonState pick = Button(IDC_PICK_POINT);
    EXPECT_EQ(CheckButtonKind, pick.kind);
    EXPECT_FALSE(pick.checked);
    EXPECT_EQ("Create Point from 2 Camera Views", pick.tooltip);
    EXPECT_EQ("About Oculaport", Button(IDC_ABOUT_BUTTON).tooltip);
    EXPECT_EQ("Help", Button(IDC_HELP_BUTTON).tooltip);
}

TEST_F(Panel, SpinnersStartWithTheirRangesAndScales) {
    Open();
    SpinnerState distance = Spinner(IDC_DISTANCE_SPINNER);
    EXPECT_FLOAT_EQ(0.001f, distance.minimum);
    EXPECT_FLOAT_EQ(999999.0f, distance.maximum);
    EXPECT_FLOAT_EQ(0.001f, distance.scale);
    EXPECT_FLOAT_EQ(0.0f, distance.value) << "below its minimum until the distance tool sets it";
    SpinnerState size = Spinner(IDC_SIZE_SPINNER);
    EXPECT_FLOAT_EQ(0.0f, size.minimum);
    EXPECT_FLOAT_EQ(999999.0f, size.maximum);
    EXPECT_FLOAT_EQ(0.1f, size.scale);
    EXPECT_FLOAT_EQ(5.0f, size.value);
    // Nothing is selected here, so the size spinner does not wait for a selection as the distance
    // spinner does.
    EXPECT_TRUE(size.enabled);
}

// While open ----------------------------------------------------------------------

TEST_F(Panel, SelectionChangesWhileOpenFollowTheLabel) {
    SimNode* a = Node("Alpha");
    SimNode* b = Node("Beta");
    host.Select({a});
    Open();
    ASSERT_EQ("Alpha", Label());

    struct Step {
        std::vector<SimNode*> selection;
        std::string label;
        bool spinnerDisabled;
    };
    // The steps start from one node and pass through none, several, one and several again, so each
    // kind of label replaces a different one. Beta shows that the name comes from the new
    // selection and not from the one at opening.
    const Step steps[] = {
        {{}, "None Selected", true},
        {{a, b}, "Multiple Selected", true},
        {{b}, "Beta", false},
        {{b, a}, "Multiple Selected", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("to " + step.label);
        host.Log().Clear();
        host.Select(step.selection);
        EXPECT_EQ(step.label, Label());
        if (step.spinnerDisabled) {
            EXPECT_FALSE(Spinner(IDC_DISTANCE_SPINNER).enabled);
            // The spinner must be disabled once for each change. The read in the line above does
            // not count, as Forget has taken it out of the log.
            EXPECT_EQ(1, host.Log().Count("EnableSpinner")) << host.Log().Dump();
        }
    }
}

// The host counts one node selected but gives none for it. At the first
// ask nothing is selected; at the second the label already names the node,
// and the none goes on to the distance, which disables its spinner without
// taking a viewport. The next change is shown as ever.
TEST_F(Panel, ASelectedNodeTheHostGivesNoneForIsTakenWhereItIsAsked) {
    SimNode* a = Node("Alpha");
    struct Case {
        int skip;  // the calls of SelectedNode before the one that gives none
        const char* label;
    };
    const Case cases[] = {{0, "None Selected"}, {1, "Alpha"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("none at call " + std::to_string(c.skip + 1));
        host.Select({});
        Open();
        ASSERT_TRUE(simhost::ArmFault("SelectedNode", c.skip));
        host.Log().Clear();
        host.Select({a});
        EXPECT_EQ(c.label, Label());
        EXPECT_FALSE(Spinner(IDC_DISTANCE_SPINNER).enabled);
        EXPECT_EQ((std::vector<std::string>{"EnableSpinner(1036, 0)"}), CallLines(host.Log(), {"EnableSpinner"}));
        EXPECT_EQ(0, host.Log().Count("AcquireActiveViewport")) << host.Log().Dump();
        int faulted = 0;
        for (const Call& call : host.Log().Calls())
            faulted += call.name == "SelectedNode" && call.arguments == "fault -> none";
        EXPECT_EQ(1, faulted) << "the fault was not taken:\n" << host.Log().Dump();

        host.Select({});
        host.Select({a});
        EXPECT_EQ("Alpha", Label());
        host.CloseUtility();
    }
}

TEST_F(Panel, SizeSpinnerValueCarriesOverToTheNextOpening) {
    Open();
    ASSERT_TRUE(host.SetSpinner(IDC_SIZE_SPINNER, 12.5f));
    EXPECT_FLOAT_EQ(12.5f, Spinner(IDC_SIZE_SPINNER).value);
    host.CloseUtility();
    host.Log().Clear();
    Open();
    EXPECT_FLOAT_EQ(12.5f, Spinner(IDC_SIZE_SPINNER).value);
    // The carried value is already in the setup call, so the spinner is created with 12.5 and not
    // corrected afterwards. The distance spinner starts from 0 again.
    EXPECT_EQ((std::vector<std::string>{
                  "SetupFloatSpinner(dialog, 1036, 1035, min 0.001, max 999999, value 0, scale 0.001)",
                  "SetupFloatSpinner(dialog, 1038, 1037, min 0, max 999999, value 12.5, scale 0.1)"}),
              CallLines(host.Log(), {"SetupFloatSpinner"}))
        << host.Log().Dump();
}

// A new load of the library starts from its own first value again.
TEST(PanelReload, SizeStartsAtFiveAfterTheLibraryIsLoadedAgain) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        // Declared inside the loop, so the host is destroyed at the end of each pass and the next
        // pass loads the library again.
        simhost::Host host;
        host.LoadPlugins("plugins");
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
        ISpinnerControl* size = GetISpinner(GetDlgItem(host.PanelPage(), IDC_SIZE_SPINNER));
        ASSERT_NE(nullptr, size);
        EXPECT_FLOAT_EQ(5.0f, size->SpinnerValue());
        ReleaseISpinner(size);
        // Leaves a different size behind, so the second pass would read 7.5 if the value outlived
        // the library.
        ASSERT_TRUE(host.SetSpinner(IDC_SIZE_SPINNER, 7.5f));
    }
}

// Closing -------------------------------------------------------------------------

TEST_F(Panel, ClosingEndsAnActivePickModeBeforeItsObjectAndThePageGo) {
    Open();
    ASSERT_TRUE(host.PressControl(IDC_PICK_POINT));
    ASSERT_NE(nullptr, host.ActivePickMode()) << host.Log().Dump();
    ASSERT_TRUE(Button(IDC_PICK_POINT).checked);
    host.Log().Clear();

    host.CloseUtility();
    // LeavePickMode has to come before HeapFree, because the host calls OnExit on the pick mode
    // object while leaving. OnExit in turn unchecks the button, so the button's interface is
    // released only later, when the page goes.
    const std::vector<std::string> want = {
        "-> ClosePanel()",
        "LeavePickMode()",
        "-> OnExit()",
        "SetButtonChecked(1204, 0)",
        "HeapFree()",
        "RemovePanelPage(page)",
        "ReleaseISpinner(1036)",
        "ReleaseISpinner(1038)",
        "ReleaseICustButton(1204)",
        "-> Dispose()",
    };
    EXPECT_TRUE(SameSequence("closing with the pick mode active", want, CallLines(host.Log())));
    EXPECT_EQ(nullptr, host.ActivePickMode());
    EXPECT_EQ(nullptr, host.PanelPage());
}

// Each opening holds its own interfaces and pick mode; each closing gives them all back.
TEST_F(Panel, PageDestructionReleasesEveryControlInterface) {
    // Both counts are taken before opening and compared as differences, so whatever the host
    // itself holds does not matter.
    const int before = ControlInterfacesLive();
    const size_t blocksBefore = HeapBlocksLive();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        Open();
        HWND page = Page();
        // Opening gets further button interfaces to set images and tooltips, but gives those back
        // straight away; only these three stay.
        EXPECT_EQ(before + 3, ControlInterfacesLive()) << "two spinners and the pick button held";
        EXPECT_EQ(blocksBefore + 1, HeapBlocksLive()) << "a pick mode of this opening";
        host.CloseUtility();
        // Uses the handle saved while the page was open, since Page() no longer gives it after
        // closing.
        EXPECT_FALSE(IsWindow(page));
        EXPECT_EQ(before, ControlInterfacesLive()) << host.Log().Dump();
        EXPECT_EQ(blocksBefore, HeapBlocksLive()) << host.Log().Dump();
        const simhost::CallCounters& counters = host.Log().Counters();
        EXPECT_EQ(counters.controlInterfacesGot, counters.controlInterfacesReleased);
    }
}

// The banner's picture control loads its bitmap from the template; Wine
// leaves that bitmap behind when the control goes, Windows frees it. The
// page takes it back and frees it itself, on both.
TEST_F(Panel, EveryPageFreesTheBannerBitmapItsTemplateLoaded) {
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        Open();
        // STM_GETIMAGE returns the control's handle without passing on ownership, so the test must
        // not delete it.
        const HBITMAP banner = reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(Page(), IDC_BANNER, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(nullptr, banner);
        EXPECT_EQ(OBJ_BITMAP, GetObjectType(banner));
        BITMAP size = {};
        ASSERT_NE(0, GetObjectA(banner, sizeof size, &size));
        EXPECT_EQ(150, size.bmWidth);
        EXPECT_EQ(60, size.bmHeight);
        host.CloseUtility();
        // GetObjectType returns 0 for a handle that is no longer a GDI object, which is how the
        // freed bitmap is recognised.
        EXPECT_EQ(0u, GetObjectType(banner)) << "the banner of opening " << opening + 1 << " is left behind";
    }
}

// The banner's window is its bitmap's size; its client edge covers the
// bitmap's outer pixels, as the panel means it to.
TEST_F(Panel, BannerIsItsBitmapsSizeFramedByAClientEdge) {
    Open();
    const HWND banner = GetDlgItem(Page(), IDC_BANNER);
    ASSERT_NE(nullptr, banner);
    EXPECT_EQ("bitmap 150 x 60, window 150 x 60, client 146 x 56, client edge", support::PictureFrame(banner));
}

// The image lists are made once and serve every later page.
TEST_F(Panel, SecondPageCreationMakesNoImageList) {
    struct ListCase {
        int button;
        int width, height;
    };
    const ListCase lists[] = {{IDC_ABOUT_BUTTON, 16, 16}, {IDC_HELP_BUTTON, 16, 16}, {IDC_PICK_POINT, 35, 18}};
    Open();
    std::vector<HIMAGELIST> first;
    // The handles stay usable after the page closes because the lists belong to the library and
    // not to the page.
    for (const ListCase& c : lists) first.push_back(Button(c.button).images);
    host.CloseUtility();
    Open();
    for (size_t i = 0; i < std::size(lists); ++i) {
        SCOPED_TRACE("button " + std::to_string(lists[i].button));
        HIMAGELIST list = Button(lists[i].button).images;
        ASSERT_NE(nullptr, list);
        // The same handle shows that the list was not made again, and the count of 1 below that
        // the second page did not add its picture a second time, which would give 2.
        EXPECT_EQ(first[i], list);
        EXPECT_EQ(1, ImageList_GetImageCount(list)) << "one image, added once";
        int width = 0, height = 0;
        ImageList_GetIconSize(list, &width, &height);
        EXPECT_EQ(lists[i].width, width);
        EXPECT_EQ(lists[i].height, height);
        // Each list is compared with those before it, so the third is checked against the first
        // two and no two buttons can share one.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(first[j], list) << "a list of its own";
    }
}

// The host outlives the library: the lists made for the panel go with it,
// and a library loaded again makes its own.
TEST(PanelImages, GoWithTheLibraryAndComeBackWithTheNextLoad) {
    simhost::GuiResourceCounter counter;  // before the host, as it watches the host's windows go
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        {
            // The inner block ends the host, and with it the library, before the count after it is
            // read.
            simhost::Host host;
            host.LoadPlugins("plugins");
            // With exactly one plug-in loaded, entry 0 below is certain to be the one to watch.
            ASSERT_EQ(1u, host.Plugins().Loaded().size()) << host.Plugins().Listing();
            counter.Watch(host.Plugins().Loaded()[0].module);
            ASSERT_TRUE(host.OpenUtility("Oculaport"));
            host.CloseUtility();
            // Closing the page must not destroy the lists: there is one for each of the about,
            // help and pick buttons.
            EXPECT_EQ(3, counter.Live().imageLists) << "kept for the next opening while the library is loaded";
        }
        EXPECT_EQ(0, counter.Live().imageLists) << "left behind by the unloaded library";
    }
}

TEST_F(Panel, PickModeAllocationFailureLeavesAWorkingPanelWithoutPicking) {
    // The pick mode is the one allocation in the opening sequence, so failing a single allocation
    // hits it and nothing else.
    FailNextHeapAllocations(1);
    Open();
    // The attempt is logged even though it fails, which proves that the fault was used up by this
    // opening.
    EXPECT_EQ(1, host.Log().Count("HeapAllocate")) << host.Log().Dump();
    EXPECT_EQ("None Selected", Label());
    host.Log().Clear();

    // The command is tried both straight through the dialog procedure and as a press through the
    // host; neither may start picking, and the command still counts as handled.
    EXPECT_EQ(TRUE, Command(IDC_PICK_POINT, BN_CLICKED));
    EXPECT_TRUE(host.PressControl(IDC_PICK_POINT));
    EXPECT_EQ(0, host.Log().Count("EnterPickMode")) << host.Log().Dump();
    EXPECT_EQ(nullptr, host.ActivePickMode());
    EXPECT_FALSE(Button(IDC_PICK_POINT).checked);

    host.Log().Clear();
    host.CloseUtility();
    // LeavePickMode is still called, but with no object there is no HeapFree, and nothing gets
    // OnExit.
    EXPECT_TRUE(SameSequence("closing without a pick mode",
                             {"-> ClosePanel()", "LeavePickMode()", "RemovePanelPage(page)", "ReleaseISpinner(1036)",
                              "ReleaseISpinner(1038)", "ReleaseICustButton(1204)", "-> Dispose()"},
                             CallLines(host.Log())));
    // Takes back any fault still waiting, so that the next opening can allocate its pick mode.
    FailNextHeapAllocations(0);
    Open();
    EXPECT_TRUE(host.PressControl(IDC_PICK_POINT));
    EXPECT_NE(nullptr, host.ActivePickMode()) << "the next opening has its pick mode again";
}

}  // namespace
