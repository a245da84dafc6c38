// The stand-in host's core interface, panel, pick modes and modal boxes,
// driven through the test utility plug-in.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "host.h"
#include "report.h"
#include "test_utility_probe.h"

namespace {

using simhost::Call;
using simhost::Host;
using namespace hosttest;

// GoogleTest builds this anew for each test, so no test sees the nodes, log or open utility of
// another. The scene starts empty unless a test calls UseDefaultScene.
class HostTest : public ::testing::Test, protected TestUtilityProbe {
protected:
    void SetUp() override {
        Load(host);
        // A fatal failure inside Load ends only Load, so it has to be asked for here before the
        // calls below go on.
        if (HasFatalFailure()) return;
        clear();
        setAcceptAfter(2);
        setTestHit(TRUE);
    }

    // A failed ASSERT leaves this helper only; the test that called it runs on.
    void Open() {
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        ASSERT_NE(host.PanelPage(), nullptr);
    }

    std::string Vp(int i) { return ViewportText(host, i); }

    // As a member it is destroyed before the base classes, so the TestUtilityProbe part is still
    // whole while the host shuts down.
    Host host;
};

TEST_F(HostTest, PageIsCreatedInsideAddPanelPageAndDestroyedInsideRemovePanelPage) {
    Open();
    // WM_INITDIALOG stands before "AddPanelPage returned page", so the page handles its first
    // message before the plug-in has the page's handle from that call.
    EXPECT_EQ(Events(), (Lines{"Produce", "OpenPanel", "WM_INITDIALOG", "SelectionChanged 0", "AddPanelPage returned page"}))
        << Join(Events());
    // The handle is kept because PanelPage() is null after closing, and IsWindow needs the old one
    // to show that the window is really gone.
    HWND page = host.PanelPage();
    EXPECT_EQ(GetParent(page), host.CommandPanel());
    EXPECT_EQ(host.PanelPageCount(), 1);

    clear();
    host.CloseUtility();
    EXPECT_EQ(Events(), (Lines{"ClosePanel", "WM_DESTROY", "RemovePanelPage returned", "Dispose"})) << Join(Events());
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(host.PanelPage(), nullptr);
    EXPECT_EQ(host.PanelPageCount(), 0);
    EXPECT_EQ(host.OpenedUtility(), nullptr);
}

TEST_F(HostTest, AddPanelPageKeepsItsOwnCopyOfTheTitle) {
    Open();
    char title[64] = {0};
    GetWindowTextA(host.PanelPage(), title, sizeof title);
    EXPECT_STREQ(title, "Test Page");
    bool logged = false;
    // The title is checked twice: in the window above, and here among the arguments that the log
    // kept, where texts stand in quotes.
    for (const Call& call : host.Log().Calls())
        if (call.name == "AddPanelPage") logged = call.arguments.find("\"Test Page\"") != std::string::npos;
    EXPECT_TRUE(logged) << host.Log().Dump();
}

TEST_F(HostTest, OpeningCallsThePluginInOrder) {
    Open();
    host.CloseUtility();
    Lines toPlugin;
    for (const Call& call : host.Log().Calls())
        if (call.direction == Call::ToPlugin) toPlugin.push_back(call.name);
    // "SelectionChanged 0" is among the plug-in's own events on opening but not here, so that
    // first one is not logged as a call from the host.
    EXPECT_EQ(toPlugin, (Lines{"Produce", "OpenPanel", "ClosePanel", "Dispose"})) << host.Log().Dump();
}

TEST_F(HostTest, UnknownUtilityIsNotOpened) {
    EXPECT_FALSE(host.OpenUtility("No Such Utility"));
    EXPECT_EQ(host.Log().Count("Produce"), 0);
    EXPECT_EQ(host.OpenedUtility(), nullptr);
}

TEST_F(HostTest, SecondOpeningClosesTheFirst) {
    Open();
    HWND first = host.PanelPage();
    clear();
    Open();
    // All of the first utility's closing, down to Dispose, comes before the second Produce, so the
    // two do not overlap and the panel holds one page at the end.
    EXPECT_EQ(Events(), (Lines{"ClosePanel", "WM_DESTROY", "RemovePanelPage returned", "Dispose", "Produce",
                               "OpenPanel", "WM_INITDIALOG", "SelectionChanged 0", "AddPanelPage returned page"}))
        << Join(Events());
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(host.PanelPageCount(), 1);
}

TEST_F(HostTest, SpinnerAndButtonReachThePageThroughTheirControls) {
    Open();
    clear();
    EXPECT_TRUE(host.SetSpinner(IDC_TEST_SPINNER, 7.5f));
    EXPECT_TRUE(host.PressControl(IDC_TEST_PICK));
    const Lines got = Events();
    ASSERT_EQ(got.size(), 3u) << Join(got);
    EXPECT_EQ(got[0], "SpinnerChange 2003 7.5");
    // rfind with position 0 can match only at the start, so this checks the beginning of the line
    // and leaves the rest of it open.
    EXPECT_EQ(got[1].rfind("WM_COMMAND 2001 ", 0), 0u) << got[1];
    EXPECT_EQ(got[2], "OnEnter");
}

TEST_F(HostTest, PressingWhatThePageDoesNotHaveDoesNothing) {
    EXPECT_FALSE(host.PressControl(IDC_TEST_PICK));  // no page yet
    Open();
    clear();
    // An id that the page lacks is reported by the return value alone; nothing may reach the page,
    // which the empty event list below checks.
    EXPECT_FALSE(host.PressControl(4242));
    EXPECT_FALSE(host.SetSpinner(4242, 1.0f));
    EXPECT_FALSE(host.SetSpinner(IDC_TEST_LABEL, 1.0f));  // a static is no spinner
    EXPECT_EQ(Events(), Lines{}) << Join(Events());
}

TEST_F(HostTest, SelectionChangesReachTheOpenUtilityOnly) {
    auto* object = host.GetScene().MakeObject(GeometrySuperClass, SphereClassKey);
    simhost::SimNode* a = host.GetScene().MakeNode(object, "A");
    simhost::SimNode* b = host.GetScene().MakeNode(object, "B");
    // With no utility open, the selection changes but there is nobody to tell. The node stays
    // selected, so the next selection goes from one node to two.
    host.Select({a});
    EXPECT_EQ(host.Log().Count("SelectionChanged"), 0);
    Open();
    clear();
    host.Select({a, b});
    host.Select({});
    EXPECT_EQ(Events(), (Lines{"SelectionChanged 2", "SelectionChanged 0"})) << Join(Events());
    host.Select({b});
    char label[32] = {0};
    GetDlgItemTextA(host.PanelPage(), IDC_TEST_LABEL, label, sizeof label);
    // The label shows that the page acts on the notice, not only that the call arrived.
    EXPECT_STREQ(label, "1 selected");
}

TEST_F(HostTest, CloseToolFromThePagesOwnCommandClosesTheUtility) {
    Open();
    HWND page = host.PanelPage();
    clear();
    EXPECT_TRUE(host.PressControl(IDC_TEST_CLOSE));
    // "CloseTool returned" comes last, so the whole closing runs inside the page's own command
    // handler. The window is destroyed while its WM_COMMAND is still being handled, and
    // PressControl has to come back from that and still report success.
    EXPECT_EQ(Events(), (Lines{"WM_COMMAND 2004 0", "ClosePanel", "WM_DESTROY", "RemovePanelPage returned", "Dispose",
                               "CloseTool returned"}))
        << Join(Events());
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(host.OpenedUtility(), nullptr);
    EXPECT_EQ(host.PanelPageCount(), 0);
    Open();  // and the host goes on
}

// A person's action in a viewport while the pick mode is active.
struct PickStep {
    // `pixel` matters for Click only, and Leave uses neither field, as it goes through the page's
    // own button.
    enum Kind { Click, RightClick, Leave } kind;
    int viewport = 0;
    ScreenPoint pixel{};
};

struct PickCase {
    const char* name;
    // The AcceptPick call with this number returns true and ends the mode. With 2, the click in
    // viewport 3 leaves it on and the one in viewport 0 ends it; with 5, neither of the other
    // cases gets that far.
    int acceptAfter;
    std::vector<PickStep> steps;
    // The expected events; "@N" stands for viewport N's address.
    Lines expected;
};

// In each case the last step comes after the mode has ended. It must add no event, so a second
// OnExit or a late TestHit would show up as an extra line.
TEST_F(HostTest, PickModeIsDrivenByClicksAndEndsOnce) {
    const PickCase cases[] = {
        {"ended by a true AcceptPick",
         2,
         {{PickStep::Click, 3, {120, 80}}, {PickStep::Click, 0, {10, 20}}, {PickStep::Click, 0, {1, 1}}},
         {"TestHit @3 120 80 0 window 1", "AcceptPick @3", "TestHit @0 10 20 0 window 1", "AcceptPick @0", "OnExit"}},
        {"ended by a right click",
         5,
         {{PickStep::Click, 2, {5, 6}}, {PickStep::RightClick, 1, {}}, {PickStep::Click, 2, {5, 6}}},
         {"TestHit @2 5 6 0 window 1", "AcceptPick @2", "OnRightClick @1", "OnExit"}},
        {"ended by LeavePickMode",
         5,
         {{PickStep::Click, 1, {7, 8}}, {PickStep::Leave, 0, {}}, {PickStep::Leave, 0, {}}},
         {"TestHit @1 7 8 0 window 1", "AcceptPick @1", "OnExit"}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        setAcceptAfter(c.acceptAfter);
        Open();
        ASSERT_TRUE(host.PressControl(IDC_TEST_PICK));
        ASSERT_NE(host.ActivePickMode(), nullptr);
        // Clearing after the button is pressed keeps OnEnter out of the expected lines.
        clear();
        for (const PickStep& step : c.steps) {
            switch (step.kind) {
            case PickStep::Click: host.ClickViewport(step.viewport, step.pixel); break;
            case PickStep::RightClick: host.RightClickViewport(step.viewport); break;
            case PickStep::Leave: host.PressControl(IDC_TEST_LEAVE); break;
            }
        }
        Lines expected;
        // The line is taken by value so that it can be changed. The two characters "@3" become the
        // text of viewport 3's address, which is known only at run time; the viewport must be a
        // single digit, and only the first mark in a line is replaced.
        for (std::string line : c.expected) {
            const auto at = line.find('@');
            if (at != std::string::npos) line.replace(at, 2, Vp(line[at + 1] - '0'));
            expected.push_back(line);
        }
        // Events(false) leaves out the WM_COMMAND lines, which the Leave steps would otherwise
        // add.
        EXPECT_EQ(Events(false), expected) << Join(Events(false));
        EXPECT_EQ(host.ActivePickMode(), nullptr);
        // Closing here lets each case start with a newly made utility and no pick mode.
        host.CloseUtility();
    }
}

TEST_F(HostTest, HostLogsThePickCallsItMakes) {
    // With 1 the first click is accepted, so a single click runs the mode from entry to exit.
    setAcceptAfter(1);
    Open();
    host.PressControl(IDC_TEST_PICK);
    host.ClickViewport(3, {100, 50});
    // Names filters the log and keeps the order of the calls, whatever the order of this list, so
    // the comparison below does check their sequence.
    const Lines pickCalls = host.Log().Names({"EnterPickMode", "OnEnter", "TestHit", "AcceptPick", "OnExit"});
    EXPECT_EQ(pickCalls, (Lines{"EnterPickMode", "OnEnter", "TestHit", "AcceptPick", "OnExit"})) << host.Log().Dump();
}

TEST_F(HostTest, OnlyClicksInsideTheViewWindowReachThePickMode) {
    Open();
    host.PressControl(IDC_TEST_PICK);
    setTestHit(FALSE);  // the mode stays on for every click
    const simhost::SimViewWindow& window = host.ViewportAt(2).Window();
    const int w = window.Width(), h = window.Height();
    struct Case {
        ScreenPoint pixel;
        bool delivered;
    };
    // Pixels run from 0 to w - 1 and from 0 to h - 1: the last corner is delivered, while w or h
    // itself is already outside, as is anything negative.
    const Case cases[] = {
        {{0, 0}, true},      {{w - 1, h - 1}, true}, {{-1, 5}, false},    {{5, -1}, false},
        {{w, 5}, false},     {{5, h}, false},        {{w + 500, h + 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
        clear();
        EXPECT_EQ(host.ClickViewport(2, c.pixel), c.delivered);
        const Lines expected =
            c.delivered ? Lines{"TestHit " + Vp(2) + " " + std::to_string(c.pixel.x) + " " + std::to_string(c.pixel.y) +
                                " 0 window 1"}
                        : Lines{};
        EXPECT_EQ(Events(), expected) << Join(Events());
    }
    // A window of no width is clicked on its edge, x = 0, and nowhere else:
    // the pick mode hears of it and must cope with the width it reads.
    host.ViewportAt(2).Window().Resize(0, h);
    clear();
    EXPECT_FALSE(host.ClickViewport(2, {1, 5}));
    EXPECT_EQ(Events(), Lines{}) << Join(Events());
    // A plain test of x < width would refuse this click, since 0 < 0 is false; the edge of an
    // empty window has to be let in on purpose.
    EXPECT_TRUE(host.ClickViewport(2, {0, 5}));
    EXPECT_EQ(Events(), Lines{"TestHit " + Vp(2) + " 0 5 0 window 1"}) << Join(Events());
    host.ViewportAt(2).Window().Resize(w, h);
    // No click above hit anything, so the mode entered at the start must still be the active one.
    EXPECT_NE(host.ActivePickMode(), nullptr);
}

TEST_F(HostTest, SelectingANodeTwiceSelectsItOnce) {
    host.UseDefaultScene();
    Open();
    simhost::SimNode* box = host.GetScene().Find("Box01");
    simhost::SimNode* sphere = host.GetScene().Find("Sphere01");
    ASSERT_TRUE(box && sphere);
    clear();
    // Three entries name two nodes, so both the notice and the count must say 2.
    host.Select({box, sphere, box});
    EXPECT_EQ(Events(), Lines{"SelectionChanged 2"}) << Join(Events());
    EXPECT_EQ(static_cast<Interface&>(host).SelectedNodeCount(), 2);
}

TEST_F(HostTest, MissedTestHitGetsNoAcceptPick) {
    Open();
    host.PressControl(IDC_TEST_PICK);
    setTestHit(FALSE);
    clear();
    host.ClickViewport(3, {1, 2});
    EXPECT_EQ(Events(), Lines{"TestHit " + Vp(3) + " 1 2 0 window 1"}) << Join(Events());
    // A miss is no end of the mode: the user may click again.
    EXPECT_NE(host.ActivePickMode(), nullptr);
}

TEST_F(HostTest, EnteringAPickModeEndsTheActiveOneFirst) {
    Open();
    clear();
    host.PressControl(IDC_TEST_PICK);
    host.PressControl(IDC_TEST_PICK);
    // The first mode gets its OnExit before the second OnEnter, so pick modes replace one another
    // and do not nest.
    EXPECT_EQ(Events(false), (Lines{"OnEnter", "OnExit", "OnEnter"})) << Join(Events());
}

TEST_F(HostTest, ClosingWithAnActivePickModeEndsItBeforeThePageGoes) {
    Open();
    host.PressControl(IDC_TEST_PICK);
    clear();
    host.CloseUtility();
    // OnExit comes after ClosePanel but before WM_DESTROY, so a mode that touches the page while
    // leaving still finds its window there.
    EXPECT_EQ(Events(), (Lines{"ClosePanel", "OnExit", "WM_DESTROY", "RemovePanelPage returned", "Dispose"}))
        << Join(Events());
    EXPECT_EQ(host.ActivePickMode(), nullptr);
}

// Each deleted node is held in two places: the camera by viewport 1 and the selection, the grid by
// viewport 2 and as the active grid. Both places must let go of it.
TEST_F(HostTest, DeletingANodeLeavesNothingPointingAtIt) {
    simhost::Scene& scene = host.GetScene();
    simhost::SimNode* camera = scene.MakeNode(scene.MakeObject(CameraSuperClass, simhost::CameraClassKey), "Cam");
    simhost::SimNode* grid = scene.MakeNode(scene.MakeObject(HelperSuperClass, GridHelperClassKey), "Floor");
    simhost::SimNode* other = scene.MakeNode(scene.MakeObject(GeometrySuperClass, SphereClassKey), "Ball");
    ASSERT_TRUE(host.ViewportAt(1).LookThrough(camera));
    Interface& ip = host;
    ip.SetActiveGridNode(grid);
    host.ActivateViewport(2);
    // The command takes the active grid and the active viewport as it finds them, so both have to
    // be set before it runs.
    ip.RunHostCommand(ViewActiveGridCommand);
    ASSERT_EQ(host.ViewportAt(2).Kind(), simhost::ViewKind::Grid);
    host.Select({other, camera});
    Open();
    clear();

    host.DeleteNode(camera);
    // A viewport that loses the node it looks through falls back to a perspective view instead of
    // keeping a dead pointer.
    EXPECT_EQ(host.ViewportAt(1).Kind(), simhost::ViewKind::Perspective);
    EXPECT_EQ(host.ViewportAt(1).Camera(), nullptr);
    EXPECT_EQ(Events(), Lines{"SelectionChanged 1"}) << Join(Events());
    clear();
    host.DeleteNode(grid);
    EXPECT_EQ(host.ActiveGrid(), nullptr);
    EXPECT_EQ(host.ViewportAt(2).Kind(), simhost::ViewKind::Perspective);
    EXPECT_EQ(Events(), Lines{}) << "the selection did not change: " << Join(Events());
    // Three nodes were made and two deleted; only "Ball" is left.
    EXPECT_EQ(scene.Nodes().size(), 1u);
}

TEST_F(HostTest, GridViewCommandShowsTheActiveGridInTheActiveViewport) {
    simhost::Scene& scene = host.GetScene();
    simhost::SimNode* grid = scene.MakeNode(scene.MakeObject(HelperSuperClass, GridHelperClassKey), "Grid01");
    // The grid is both turned and moved, so a view that took the world's axes or origin instead of
    // the grid's would fail the checks below.
    Matrix3 tm = RotateXMatrix(0.5f) * TranslationMatrix({10, 20, 30});
    grid->Transform().Set(0, tm);
    Interface& ip = host;

    host.ActivateViewport(1);
    ip.RunHostCommand(ViewActiveGridCommand);  // no active grid yet: nothing to show
    EXPECT_EQ(host.ViewportAt(1).Kind(), simhost::ViewKind::Front);

    ip.SetActiveGridNode(grid);
    ip.RunHostCommand(40);  // not one this host knows
    EXPECT_EQ(host.ViewportAt(1).Kind(), simhost::ViewKind::Front);
    ip.RunHostCommand(ViewActiveGridCommand);

    EXPECT_EQ(host.ActiveGrid(), grid);
    simhost::SimViewport& view = host.ViewportAt(1);
    EXPECT_EQ(view.Kind(), simhost::ViewKind::Grid);
    EXPECT_FALSE(view.Perspective());
    const Matrix3 frame = view.ViewFrame(0);
    // Rows 0 to 2 are the axes and row 3 the position. Only the axes must equal the grid's, as the
    // eye stands away from its plane.
    for (int row = 0; row < 3; ++row) {
        const Point3 expected = tm.Row(row);
        const Point3 got = frame.Row(row);
        EXPECT_NEAR(got.x, expected.x, 1e-5f) << "row " << row;
        EXPECT_NEAR(got.y, expected.y, 1e-5f) << "row " << row;
        EXPECT_NEAR(got.z, expected.z, 1e-5f) << "row " << row;
    }
    // The eye is on the grid's +Z side, looking down onto its plane.
    EXPECT_GT(DotProd(frame.Row(3) - tm.Row(3), tm.Row(2)), 0.0f);
    EXPECT_EQ(host.ViewportAt(3).Kind(), simhost::ViewKind::Perspective);
    // Three commands were run and just one changed a view: the counter counts the calls, not what
    // they did.
    EXPECT_EQ(host.Log().Counters().hostCommands, 3);
}

TEST_F(HostTest, MessageBoxIsRecordedAndAnsweredWithOk) {
    Open();
    HWND page = host.PanelPage();
    clear();
    ASSERT_TRUE(host.PressControl(IDC_TEST_MESSAGE));
    ASSERT_EQ(host.Modal().MessageBoxes().size(), 1u);
    const simhost::MessageBoxRecord& box = host.Modal().MessageBoxes()[0];
    EXPECT_EQ(box.owner, page);
    EXPECT_EQ(box.caption, "Test Caption");
    EXPECT_EQ(box.text, "Hello from the test");
    EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(box.result, IDOK);
    // The plug-in gets IDOK, which is 1, as the function's return value, so it goes on as if a
    // person had pressed OK.
    EXPECT_EQ(Events(false), Lines{"MessageBoxA returned 1"}) << Join(Events());
    EXPECT_EQ(host.Log().Count("MessageBoxA"), 1) << host.Log().Dump();
}

// A box without OK gets its mildest button, and the report says which.
TEST_F(HostTest, TheReportNamesTheButtonThatAnsweredAMessageBox) {
    struct Case {
        UINT buttons;
        int answer;
        const char* reported;
    };
    const Case cases[] = {
        {MB_OK, IDOK, "(answered with OK)"},
        {MB_OKCANCEL, IDOK, "(answered with OK)"},
        {MB_YESNO, IDNO, "(answered with No)"},
        {MB_YESNOCANCEL, IDCANCEL, "(answered with Cancel)"},
        {MB_RETRYCANCEL, IDCANCEL, "(answered with Cancel)"},
        {MB_ABORTRETRYIGNORE, IDABORT, "(answered with Abort)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // The fixture's host keeps the boxes of all the cases, so the report is drawn from the
        // difference between two snapshots, which holds this case's box alone.
        const simhost::HostSnapshot before = simhost::TakeSnapshot(host);
        EXPECT_EQ(MessageBoxA(host.MainWindowHandle(), "Go on?", "Question", c.buttons), c.answer);
        const simhost::HostSnapshot after = simhost::TakeSnapshot(host);
        const Lines changes = simhost::DescribeChanges(host, before, after);
        // This has to be fatal, because the next check reads the first element.
        ASSERT_FALSE(changes.empty());
        EXPECT_NE(changes[0].find(std::string("\"Go on?\" ") + c.reported), std::string::npos) << changes[0];
    }
}

TEST_F(HostTest, ModalDialogIsClosedWithWmClose) {
    Open();
    clear();
    ASSERT_TRUE(host.PressControl(IDC_TEST_BOX));
    ASSERT_EQ(host.Modal().Dialogs().size(), 1u);
    const simhost::DialogRecord& dialog = host.Modal().Dialogs()[0];
    EXPECT_EQ(dialog.templateId, IDD_TEST_BOX);
    EXPECT_EQ(dialog.caption, "Test Box");
    EXPECT_EQ(dialog.owner, host.MainWindowHandle());
    EXPECT_TRUE(dialog.shown);
    EXPECT_TRUE(dialog.centredOverOwner);
    EXPECT_EQ(simhost::ClosedByWords(dialog), "WM_CLOSE");
    EXPECT_EQ(dialog.result, TEST_BOX_RESULT);
    EXPECT_EQ(Events(false), Lines{"DialogBoxParamA returned 7"}) << Join(Events());
    // A modal dialog disables its owner while it is up; an owner left disabled would take no more
    // input.
    EXPECT_TRUE(IsWindowEnabled(host.MainWindowHandle()));
}

// A dialog made from a template in memory, of a module the host does not
// watch: it ends on the command `endsOn` (EndDialog with that id) and on
// WM_CLOSE (EndDialog 7).
struct KeyedDialogCase {
    // `key` is the virtual key sent and `result` what the dialog call returns. `keyLeftOpen` names
    // the key only when the dialog outlived it, and is empty when the key itself ended the dialog.
    int key;
    const char* keyName;
    int endsOn;  // IDOK, IDCANCEL or 0 for neither
    const char* closedBy;  // as the report says it
    const char* endedOn, *keyLeftOpen;
    INT_PTR result;
};

// The dialog procedure cannot see the test's locals, so the command it ends on is passed through
// this variable, which must be set before the dialog opens. With 0 no command ends it.
int keyedDialogEndsOn = 0;

// Windows' dialog handling turns Escape into the command IDCANCEL and Enter into IDOK, even in a
// dialog without controls. That is how a key reaches the WM_COMMAND branch. In the returns with a
// comma, EndDialog runs first and TRUE then says that the message was handled.
INT_PTR CALLBACK KeyedDialogProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_CLOSE) return EndDialog(box, 7), TRUE;
    if (message == WM_COMMAND && keyedDialogEndsOn && LOWORD(wParam) == keyedDialogEndsOn)
        return EndDialog(box, LOWORD(wParam)), TRUE;
    return FALSE;
}

TEST_F(HostTest, ADialogAnsweredWithAKeyIsClosedByItOrByWmCloseAfterIt) {
    const KeyedDialogCase cases[] = {
        {VK_ESCAPE, "Escape", IDCANCEL, "Escape", "Escape", "", IDCANCEL},
        {VK_RETURN, "Enter", IDOK, "Enter", "Enter", "", IDOK},
        {VK_ESCAPE, "Escape", IDOK, "WM_CLOSE after Escape left it open", "WM_CLOSE", "Escape", 7},
        {VK_RETURN, "Enter", 0, "WM_CLOSE after Enter left it open", "WM_CLOSE", "Enter", 7},
    };
    // A template of no controls: style, no extended style, no items, its box,
    // then no menu, the default class and an empty title.
    alignas(4) WORD dialogTemplate[16] = {};
    // DLGTEMPLATE takes 18 bytes, or 9 words, and the three zero words after it stand for menu,
    // class and title, so 12 of the 16 are used. Windows wants the template aligned to 4 bytes.
    // The style has no DS_SETFONT, so no font data has to follow.
    auto* header = reinterpret_cast<DLGTEMPLATE*>(dialogTemplate);
    header->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    header->cx = 80;
    header->cy = 30;
    for (const KeyedDialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.keyName) + " on a dialog ending on " + std::to_string(c.endsOn));
        // Records pile up in the host, and each round expects to find exactly one.
        host.Modal().Clear();
        keyedDialogEndsOn = c.endsOn;
        // The key has to be set beforehand, because the dialog call below returns only once the
        // dialog has closed.
        host.Modal().AnswerNextDialogWithKey(c.key, c.keyName);
        const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), header, host.MainWindowHandle(),
                                                       KeyedDialogProc, 0);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(host.Modal().Dialogs().size(), 1u);
        const simhost::DialogRecord& dialog = host.Modal().Dialogs()[0];
        EXPECT_EQ(simhost::ClosedByWords(dialog), c.closedBy);
        // This holds for the WM_CLOSE rows too: the procedure answers that message with its own
        // EndDialog, giving 7. For Escape on a dialog that ends on IDOK, the command IDCANCEL is
        // ignored, WM_CLOSE follows, and the result is 7.
        EXPECT_EQ(dialog.end, simhost::DialogEnd::OwnEndDialog);
        EXPECT_EQ(dialog.endedOn, c.endedOn);
        EXPECT_EQ(dialog.keyLeftOpen, c.keyLeftOpen);
        EXPECT_FALSE(host.Modal().KeyWaitingForADialog()) << "a key answers one dialog only";
    }
    // The next dialog is closed with WM_CLOSE again.
    host.Modal().Clear();
    // The dialog would now end on Escape, so a key left over from the rounds above would give
    // IDCANCEL instead of 7.
    keyedDialogEndsOn = IDCANCEL;
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), header, host.MainWindowHandle(), KeyedDialogProc, 0),
              7);
    ASSERT_EQ(host.Modal().Dialogs().size(), 1u);
    EXPECT_EQ(simhost::ClosedByWords(host.Modal().Dialogs()[0]), "WM_CLOSE");
}

TEST_F(HostTest, ShellExecuteIsRecordedNotRun) {
    Open();
    clear();
    ASSERT_TRUE(host.PressControl(IDC_TEST_LINK));
    ASSERT_EQ(host.Modal().Links().size(), 1u);
    EXPECT_EQ(host.Modal().Links()[0].verb, "open");
    EXPECT_EQ(host.Modal().Links()[0].url, "https://example.invalid/test-utility");
    EXPECT_EQ(host.Modal().Links()[0].show, SW_SHOWNORMAL);
    // The plug-in is told that the link was opened, so it takes its normal path although nothing
    // was started.
    EXPECT_EQ(Events(false), Lines{"ShellExecuteA returned success"}) << Join(Events());
}

TEST_F(HostTest, ControlInterfacesAreCountedGotAndReleased) {
    const int liveBefore = ControlInterfacesLive();
    Open();
    EXPECT_EQ(host.Log().Counters().controlInterfacesGot, 1) << host.Log().Dump();
    EXPECT_EQ(host.Log().Counters().controlInterfacesReleased, 0);
    host.CloseUtility();
    EXPECT_EQ(host.Log().Counters().controlInterfacesReleased, 1) << host.Log().Dump();
    // The live count is compared with the one taken before opening, not with zero, so interfaces
    // held elsewhere do not upset the test.
    EXPECT_EQ(ControlInterfacesLive(), liveBefore);
}

// What hostsdk.dll tells of a call arrives in the log with it, as a value:
// the interface handed out and taken back, and the calls that found none.
TEST_F(HostTest, LibraryCallsArriveWithWhatTheyDid) {
    Open();
    host.CloseUtility();
    // The command panel is a real window but no spinner, so GetISpinner finds no interface to hand
    // out, and its call is logged with the effect None.
    HWND stranger = host.CommandPanel();
    GetISpinner(stranger);
    ReleaseICustButton(nullptr);
    struct Expected {
        const char* name;
        CallEffect effect;
    };
    const Expected expected[] = {
        {"SetupFloatSpinner", CallEffect::HandedOut},
        {"ReleaseISpinner", CallEffect::TakenBack},
        {"GetISpinner", CallEffect::None},
        {"ReleaseICustButton", CallEffect::None},
    };
    std::vector<const Call*> got;
    for (const Call& call : host.Log().Calls())
        for (const Expected& e : expected)
            if (call.name == e.name) got.push_back(&call);
    // The size must match before the loop, which reads both lists by the same index.
    ASSERT_EQ(got.size(), std::size(expected)) << host.Log().Dump();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->name, expected[i].name) << host.Log().Dump();
        EXPECT_EQ(int(got[i]->effect), int(expected[i].effect)) << got[i]->name << "(" << got[i]->arguments << ")";
    }
}

TEST_F(HostTest, ViewportsAreCountedOutAndBack) {
    Interface& ip = host;
    host.ActivateViewport(2);
    Viewport* a = ip.AcquireActiveViewport();
    Viewport* b = ip.AcquireActiveViewport();
    EXPECT_EQ(a, static_cast<Viewport*>(&host.ViewportAt(2)));
    EXPECT_EQ(a, b);
    // The same viewport is handed out twice and counted twice, so each acquire needs a return of
    // its own.
    EXPECT_EQ(host.ViewportsOut(), 2);
    ip.ReturnViewport(a);
    ip.ReturnViewport(b);
    ip.ReturnViewport(a);  // once too often: noted, nothing else
    EXPECT_EQ(host.ViewportsOut(), 0);
    EXPECT_EQ(host.Log().Counters().viewportsAcquired, 2);
    // The third return leaves this at 2, in step with the viewports acquired. The call is still
    // logged, with a note in its arguments and the effect None, which keeps it out of the
    // counters.
    EXPECT_EQ(host.Log().Counters().viewportsReturned, 2);
    EXPECT_EQ(host.Log().Calls().back().arguments, "2 Left (not acquired)") << host.Log().Dump();
    EXPECT_EQ(int(host.Log().Calls().back().effect), int(CallEffect::None));
}

TEST_F(HostTest, CoreInterfaceIsTheHostsWhileItLives) {
    EXPECT_EQ(GetCOREInterface(), static_cast<Interface*>(&host));
    EXPECT_EQ(host.ViewportCount(), 4);
    EXPECT_EQ(host.ActiveViewportIndex(), 3);
    EXPECT_EQ(host.ViewportAt(3).Kind(), simhost::ViewKind::Perspective);
    EXPECT_TRUE(IsWindow(host.MainWindowHandle()));
    EXPECT_EQ(GetParent(host.CommandPanel()), host.MainWindowHandle());
    EXPECT_EQ(static_cast<Interface&>(host).MainWindow(), host.MainWindowHandle());
}

TEST(HostLifetime, DestroyingTheHostClosesTheOpenUtilityBeforeUnloading) {
    // Declared outside the block so that it outlives the host: this extra hold keeps the library
    // loaded, and its event list readable, after the host has let go of its own.
    winkit::unique_hmodule keep;
    {
        Host host;
        host.LoadPlugins("test_plugins");
        ASSERT_EQ(host.Plugins().Loaded().size(), 1u);
        // Held one more time here, so its events can be read after the host unloads it.
        keep.reset(LoadLibraryA("test_plugins\\test_utility.dlu"));
        ASSERT_TRUE(keep);
        // Loading a library that is already loaded gives the same module, so this clears the very
        // list that the host's plug-in writes to.
        reinterpret_cast<TestUtilityClearFn>(GetProcAddress(keep.get(), "TestUtilityClearEvents"))();
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        // The pick mode is left active on purpose, so the host's destructor has both a mode and a
        // utility to end.
        host.PressControl(IDC_TEST_PICK);
    }
    EXPECT_EQ(GetCOREInterface(), nullptr);
    std::string events = reinterpret_cast<TestUtilityEventsFn>(GetProcAddress(keep.get(), "TestUtilityEvents"))();
    const std::string tail = "ClosePanel\nOnExit\nWM_DESTROY\nRemovePanelPage returned\nDispose\n";
    // Only the end is compared, as opening and picking logged events before it. The min keeps the
    // start from going below zero when there are fewer characters than in `tail`; the check then
    // fails with the events shown, where substr would throw.
    EXPECT_EQ(events.substr(events.size() - std::min(events.size(), tail.size())), tail) << events;
}

}  // namespace
