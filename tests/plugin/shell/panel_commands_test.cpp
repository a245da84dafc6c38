// The command panel's table of commands, its spinners' change messages and
// the messages it leaves to the dialog manager, driven through the real
// oculaport.dlu in the stand-in host.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "panel_fixture.h"

namespace {

using namespace paneltest;

// The command table ---------------------------------------------------------------

enum class Effect { Closes, Side, Align, Banner, About, Help, Arms, Nothing };

// One row pairs a control id with the single effect it may have; gridNormal is read for Side rows
// alone, so the others leave it empty.
struct CommandCase {
    int id;
    Effect effect;
    Point3 gridNormal;  // for Side: the grid's local z in world space
};

const CommandCase commandCases[] = {
    {IDC_CLOSE, Effect::Closes, {}},
    {IDC_SIDE_TOP, Effect::Side, {0, 0, 1}},
    {IDC_SIDE_FRONT, Effect::Side, {0, -1, 0}},
    {IDC_SIDE_LEFT, Effect::Side, {-1, 0, 0}},
    {IDC_SIDE_RIGHT, Effect::Side, {1, 0, 0}},
    {IDC_SIDE_BACK, Effect::Side, {0, 1, 0}},
    {IDC_SIDE_BOTTOM, Effect::Side, {0, 0, -1}},
    {IDC_ALIGN_TO_VIEW, Effect::Align, {}},
    {IDC_BANNER, Effect::Banner, {}},
    {IDC_ABOUT_BUTTON, Effect::About, {}},
    {IDC_HELP_BUTTON, Effect::Help, {}},
    {IDC_PICK_POINT, Effect::Arms, {}},
    // The edit fields, the label, the spinners and ids outside the table.
    {IDC_DISTANCE_EDIT, Effect::Nothing, {}},
    {IDC_SIZE_EDIT, Effect::Nothing, {}},
    {IDC_SELECTION_LABEL, Effect::Nothing, {}},
    {IDC_DISTANCE_SPINNER, Effect::Nothing, {}},
    {IDC_SIZE_SPINNER, Effect::Nothing, {}},
    {0, Effect::Nothing, {}},
    {IDOK, Effect::Nothing, {}},
    {IDCANCEL, Effect::Nothing, {}},
    {1011, Effect::Nothing, {}},
    {1203, Effect::Nothing, {}},
    {0xFFFF, Effect::Nothing, {}},
};

// Notification codes the controls send: click, double click, focus, edit change.
const int notificationCodes[] = {BN_CLICKED, BN_DOUBLECLICKED, BN_SETFOCUS, EN_CHANGE, 0xFFFF};

// Runs 23 ids with 5 codes, 115 commands in one host. All the counts are checked for each row,
// zeros included, so a command that also did another row's work would fail.
TEST_F(Panel, EveryCommandRunsOnceWhateverItsNotificationCode) {
    SimNode* box = Node("Box");
    for (const CommandCase& c : commandCases) {
        for (int code : notificationCodes) {
            SCOPED_TRACE("command " + std::to_string(c.id) + ", code " + std::to_string(code));
            // Drops the transform keys an earlier command may have left, so each run starts with
            // the box in the same place.
            box->Transform() = simhost::TransformKeys();
            host.Select({box});
            // A Close run leaves no utility behind, so the run after it has to open one; other
            // runs go on with the page they have.
            if (!host.OpenedUtility()) Open();
            // Cleared after selecting and opening, because both make host calls that would be
            // counted as the command's own.
            host.Log().Clear();
            host.Modal().Clear();

            // TRUE is wanted for unknown ids as well: the page answers for every WM_COMMAND here,
            // even when it does nothing with it.
            EXPECT_EQ(TRUE, Command(c.id, code));

            const auto& links = host.Modal().Links();
            EXPECT_EQ(c.effect == Effect::Closes, host.OpenedUtility() == nullptr);
            EXPECT_EQ(c.effect == Effect::Closes ? 1 : 0, host.Log().Count("CloseTool"));
            EXPECT_EQ(c.effect == Effect::Side ? 1 : 0, host.Log().Count("RunHostCommand")) << host.Log().Dump();
            EXPECT_EQ(c.effect == Effect::Align ? 1 : 0, host.Log().Count("RedrawViewports")) << host.Log().Dump();
            EXPECT_EQ(c.effect == Effect::About ? 1u : 0u, host.Modal().Dialogs().size());
            EXPECT_EQ(c.effect == Effect::Arms ? 1 : 0, host.Log().Count("EnterPickMode"));
            EXPECT_EQ(c.effect == Effect::Arms, host.ActivePickMode() != nullptr);
            size_t wantLinks = c.effect == Effect::Banner || c.effect == Effect::Help ? 1 : 0;
            // Must stop the test on a mismatch, as links[0] is read next.
            ASSERT_EQ(wantLinks, links.size());
            if (wantLinks) {
                EXPECT_EQ(c.effect == Effect::Banner ? BannerPageUrl : HelpPageUrl, links[0].url);
                EXPECT_EQ("open", links[0].verb);
                EXPECT_EQ(SW_SHOWNORMAL, links[0].show);
            }
            if (c.effect == Effect::Side) {
                // The scene is kept between runs, so a grid from an earlier side may still be
                // there. No two sides share a normal: after Top's (0, 0, 1), a grid that was not
                // turned would fail Front's (0, -1, 0).
                SimNode* grid = host.GetScene().Find("OculaportGrid");
                ASSERT_NE(nullptr, grid) << host.Log().Dump();
                Point3 normal = grid->TransformAt(0).Row(2);
                EXPECT_NEAR(c.gridNormal.x, normal.x, 1e-5f);
                EXPECT_NEAR(c.gridNormal.y, normal.y, 1e-5f);
                EXPECT_NEAR(c.gridNormal.z, normal.z, 1e-5f);
            }
            // Stricter than the counts above: not even a read of the selection may reach the host.
            if (c.effect == Effect::Nothing) {
                EXPECT_TRUE(host.Log().Calls().empty()) << host.Log().Dump();
            }
            // An armed mode would otherwise still be active in the next run, where most rows
            // expect none.
            if (host.ActivePickMode()) host.LeavePickMode();
        }
    }
}

// Close asks the host to close the utility, which destroys the page inside the
// command; the handler must still return normally, and the utility reopens.
TEST_F(Panel, CloseButtonClosesTheUtilityFromInsideItsOwnCommand) {
    Open();
    // Taken before the press, since the host has no page to ask for afterwards.
    HWND page = Page();
    host.Log().Clear();
    ASSERT_TRUE(host.PressControl(IDC_CLOSE));
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(nullptr, host.OpenedUtility());
    // The closing runs nested inside CloseTool. LeavePickMode comes before HeapFree, so the host
    // has let go of the mode when its memory goes. No mode is active here, so no OnExit follows.
    EXPECT_TRUE(SameSequence("close button",
                             {"CloseTool()", "-> ClosePanel()", "LeavePickMode()", "HeapFree()",
                              "RemovePanelPage(page)", "ReleaseISpinner(1036)", "ReleaseISpinner(1038)",
                              "ReleaseICustButton(1204)", "-> Dispose()"},
                             CallLines(host.Log())));
    Open();
    EXPECT_EQ("None Selected", Label());
}

// Spinner changes and other messages -------------------------------------------------

TEST_F(Panel, SpinnerChangeMessagesGoToTheirSpinnersOnly) {
    SimNode* box = Node("Box");
    // The distance spinner needs a selected node to work on; with none, its message would have
    // nothing to move.
    host.Select({box});
    Open();
    struct SpinnerCase {
        int id;
        const char* firstCall;  // none: no call at all
    };
    const SpinnerCase cases[] = {
        {IDC_DISTANCE_SPINNER, "SelectedNode(0)"},  // the distance tool moves the first selected node
        {IDC_SIZE_SPINNER, "SpinnerValue(1038)"},
        {IDC_DISTANCE_EDIT, nullptr},
        {IDC_SIZE_EDIT, nullptr},
        {IDC_PICK_POINT, nullptr},
        {0, nullptr},
        {0x7FFF, nullptr},
    };
    for (const SpinnerCase& c : cases) {
        // The spinner's id is in the low word. Whatever the high word holds must not change which
        // spinner is meant.
        for (WPARAM high : {0, 1, 0xFFFF}) {
            SCOPED_TRACE("spinner " + std::to_string(c.id) + ", high word " + std::to_string(high));
            host.Log().Clear();
            // Ids that belong to no spinner are answered with TRUE too, but without a host call.
            EXPECT_EQ(TRUE, Deliver(SpinnerChangeMessage, MAKEWPARAM(c.id, high)));
            std::vector<std::string> calls = CallLines(host.Log());
            if (c.firstCall) {
                ASSERT_FALSE(calls.empty());
                EXPECT_EQ(c.firstCall, calls[0]) << host.Log().Dump();
            } else {
                EXPECT_TRUE(calls.empty()) << host.Log().Dump();
            }
        }
    }
}

TEST_F(Panel, SizeChangeMessageCopiesTheSpinnerIntoTheMarkerSize) {
    Open();
    ISpinnerControl* size = GetISpinner(GetDlgItem(Page(), IDC_SIZE_SPINNER));
    ASSERT_NE(nullptr, size);
    // The value is put in the control and the message delivered by hand below, so the test covers
    // the handler's own copying.
    size->SetSpinnerValue(7.5f, FALSE);
    ReleaseISpinner(size);
    EXPECT_EQ(TRUE, Deliver(SpinnerChangeMessage, MAKEWPARAM(IDC_SIZE_SPINNER, 0)));
    // Closing destroys the spinner, so 7.5 on the next page can come only from the size the
    // library kept; without the copy it would show the starting 5.
    host.CloseUtility();
    Open();
    EXPECT_FLOAT_EQ(7.5f, Spinner(IDC_SIZE_SPINNER).value);
}

TEST_F(Panel, MessagesOutsideTheTableAreLeftToTheDialogManager) {
    Open();
    const UINT messages[] = {WM_SIZE, WM_TIMER, WM_PAINT, WM_NOTIFY, WM_USER, WM_USER + 0x657, WM_CLOSE};
    for (UINT message : messages) {
        SCOPED_TRACE("message " + std::to_string(message));
        host.Log().Clear();
        // FALSE asks the dialog manager for its default handling. Deliver calls the procedure
        // directly, so that default never runs here, and the page must outlive even WM_CLOSE.
        EXPECT_EQ(FALSE, Deliver(message, 0, 0));
        EXPECT_TRUE(host.Log().Calls().empty()) << host.Log().Dump();
    }
    EXPECT_TRUE(IsWindow(Page()));
}

}  // namespace
