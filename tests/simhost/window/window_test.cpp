// The window mode: viewport panes that draw their views and take a person's
// clicks, the panel page as it prints, the Utilities list, and the status
// line through a pick. Driven through the test utility and the built plug-in.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base_window.h"
#include "canvas.h"
#include "owners.h"
#include "host.h"
#include "render.h"
#include "session_output.h"
#include "window.h"
#include "window_text.h"
#include "test_utility_probe.h"
#include "window_fixture.h"

namespace {

using namespace windowtest;

TEST_F(WindowTest, PanesFillTheirViewportsSoThatPixelsAgree) {
    for (int i = 0; i < 4; ++i) {
        RECT client;
        GetClientRect(window.Pane(i), &client);
        EXPECT_EQ(GetParent(window.Pane(i)), host.ViewportWindow(i));
        EXPECT_EQ(client.right, host.ViewportAt(i).Window().Width()) << "viewport " << i;
        EXPECT_EQ(client.bottom, host.ViewportAt(i).Window().Height()) << "viewport " << i;
    }
}

// Each pane prints its view: the label, and the highlight on the active one
// only, which the keys 1 to 4 move.
TEST_F(WindowTest, PanesDrawTheirLabelsAndHighlightTheActiveViewport) {
    const struct {
        char key;
        int active;
    } cases[] = {{0, 3}, {'1', 0}, {'3', 2}, {'9', 2}, {'4', 3}};
    for (const auto& c : cases) {
        if (c.key) SendMessageA(window.Pane(0), WM_CHAR, c.key, 0);
        EXPECT_EQ(host.ActiveViewportIndex(), c.active) << "after key " << c.key;
        for (int i = 0; i < 4; ++i) {
            const int w = host.ViewportAt(i).Window().Width(), h = host.ViewportAt(i).Window().Height();
            Canvas canvas(w, h);
            SendMessageA(window.Pane(i), WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
            EXPECT_GT(canvas.Colours({4, 2, 80, 20}), 2) << "no label in viewport " << i;
            const bool highlighted = canvas.At(1, h / 2) == simhost::ActiveViewportColour &&
                                     canvas.At(w / 2, h - 2) == simhost::ActiveViewportColour;
            EXPECT_EQ(highlighted, i == c.active) << "viewport " << i << " after key " << c.key;
        }
    }
}

// In a pick mode a left click goes to TestHit with the pane's own pixel and
// the viewport clicked, which becomes the active one.
TEST_F(WindowTest, LeftClickInAPickModeReachesTestHitAtThePixel) {
    setAcceptAfter(100);
    ASSERT_TRUE(host.PressControl(IDC_TEST_PICK));
    const struct {
        int viewport, x, y;
    } clicks[] = {{0, 10, 20}, {3, 200, 150}, {1, 399, 299}, {2, 0, 0}};
    for (const auto& c : clicks) {
        clear();
        Click(c.viewport, c.x, c.y);
        const std::string hit = "TestHit " + Vp(c.viewport) + " " + std::to_string(c.x) + " " +
                                std::to_string(c.y) + " 0 window 1";
        EXPECT_EQ(Events(), (Lines{hit, "AcceptPick " + Vp(c.viewport)})) << Join(Events());
        EXPECT_EQ(host.ActiveViewportIndex(), c.viewport);
    }
    EXPECT_NE(host.ActivePickMode(), nullptr);

    clear();
    SendMessageA(window.Pane(2), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageA(window.Pane(2), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Events(), (Lines{"OnRightClick " + Vp(2), "OnExit"})) << Join(Events());
    EXPECT_EQ(host.ActivePickMode(), nullptr);
}

// Closing the main window ends the loop, and the utility closes while its
// plug-in is still loaded; a link asked for on the way is printed, not opened.
TEST_F(WindowTest, ClosingTheMainWindowEndsTheLoopAndClosesTheUtility) {
    window.Show();
    PostMessageA(GetDlgItem(host.PanelPage(), IDC_TEST_LINK), BM_CLICK, 0, 0);
    PostMessageA(host.MainWindowHandle(), WM_CLOSE, 0, 0);
    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    window.Run(report);
    std::rewind(report);
    std::string printed;
    char line[256] = {0};
    while (std::fgets(line, sizeof line, report)) printed += line;
    std::fclose(report);
    // The press is played as a script's line, and its link told under it.
    EXPECT_NE(printed.find("> press " + std::to_string(IDC_TEST_LINK) +
                           "\n  link (recorded, not opened): https://example.invalid/test-utility\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(Events(), (Lines{"ShellExecuteA returned success", "ClosePanel", "WM_DESTROY", "RemovePanelPage returned",
                               "Dispose"}))
        << Join(Events());
    EXPECT_EQ(host.OpenedUtility(), nullptr);
    EXPECT_FALSE(IsWindowVisible(host.MainWindowHandle()));
}

// The spinner's text lives in the inner edit field, a child window that a
// print of the page leaves out unless the control prints it itself. The page
// gives the field its first focus, so the text may show selected: what counts
// is that the inside of the field is not one flat colour.
TEST(PanelPicture, SpinnerTextShowsInThePrintedPage) {
    Host host;
    host.LoadPlugins("test_plugins");
    ASSERT_TRUE(host.OpenUtility("Test Utility"));
    HWND page = host.PanelPage();
    RECT pageRect, edit;
    GetWindowRect(page, &pageRect);
    GetWindowRect(GetDlgItem(page, IDC_TEST_EDIT), &edit);
    MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&edit), 2);
    Canvas canvas(pageRect.right - pageRect.left, pageRect.bottom - pageRect.top);
    simhost::DrawPanelPage(canvas.dc(), page, {0, 0}, canvas.width, canvas.height);
    const COLORREF background = canvas.At(edit.left + 2, edit.top + 2);
    int drawn = 0;
    for (int y = edit.top + 2; y < edit.bottom - 2; ++y)
        for (int x = edit.left + 2; x < edit.right - 2; ++x) drawn += canvas.At(x, y) != background;
    EXPECT_GT(drawn, 10) << "the spinner's \"5.000\" is not in the picture";
}

// A click on the control as the mouse gives it, through the loop.
void PressThroughTheLoop(HostWindow& window, HWND control) {
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    window.PumpWaiting();
}

// After Close the page is gone; the Utilities list opens the utility again,
// and choosing another one closes the first.
TEST_F(WindowTest, TheUtilitiesListReopensAUtilityAfterClose) {
    host.LoadPlugins("plugins");
    window.Show();
    HWND list = window.Utilities();
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    auto itemOf = [&](const char* name) {
        return int(SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)));
    };
    auto clickItem = [&](const char* name) {
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, itemOf(name), reinterpret_cast<LPARAM>(&r));
        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 4, r.top + 2));
        PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 4, r.top + 2));
        window.PumpWaiting();
    };
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), itemOf("Test Utility"));

    PostMessageA(GetDlgItem(host.PanelPage(), IDC_TEST_CLOSE), BM_CLICK, 0, 0);
    window.PumpWaiting();
    EXPECT_EQ(host.OpenedUtility(), nullptr);
    EXPECT_EQ(host.PanelPageCount(), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);

    clear();
    clickItem("Test Utility");
    EXPECT_EQ(host.OpenedUtilityName(), "Test Utility");
    EXPECT_EQ(host.PanelPageCount(), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), itemOf("Test Utility"));
    EXPECT_EQ(Events(),
              (Lines{"Produce", "OpenPanel", "WM_INITDIALOG", "SelectionChanged 0", "AddPanelPage returned page"}))
        << Join(Events());

    clear();
    clickItem("Oculaport");
    EXPECT_EQ(host.OpenedUtilityName(), "Oculaport");
    EXPECT_EQ(host.PanelPageCount(), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), itemOf("Oculaport"));
    EXPECT_EQ(Events(), (Lines{"ClosePanel", "WM_DESTROY", "RemovePanelPage returned", "Dispose"})) << Join(Events());
    EXPECT_NE(window.StatusReport().find("the panel closed; the panel of Oculaport opened"), std::string::npos)
        << window.StatusReport();
}

// Text that is not a number, typed into a spinner's field: the status line
// says it was refused.
TEST_F(WindowTest, TheStatusLineSaysWhenASpinnerRefusesItsText) {
    HWND field = GetDlgItem(host.PanelPage(), IDC_TEST_EDIT);
    SetFocus(field);
    SetWindowTextA(field, "abc");
    PostMessageA(field, WM_CHAR, VK_RETURN, 0);
    window.PumpWaiting();
    EXPECT_NE(window.StatusReport().find("spinner (2003): \"abc\" is not a number"), std::string::npos)
        << window.StatusReport();
}

// The status line through a pick of the plug-in: what to pick first, what
// second, then how well the two lines of sight met; the report of each
// action goes to the output too.
TEST(WindowPick, TheStatusLineLeadsThroughAPick) {
    Host host;
    host.LoadPlugins("plugins");
    host.UseDefaultScene();
    ASSERT_TRUE(host.OpenUtility("Oculaport"));
    HostWindow window(host);
    ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
    auto clickApex = [&](int view) {
        ScreenPoint at{};
        float depth = 0;
        ASSERT_TRUE(host.ViewportAt(view).Project({0, -10, 30}, 0, at, depth));
        PostMessageA(window.Pane(view), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageA(window.Pane(view), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        window.PumpWaiting();
    };
    EXPECT_EQ(window.StatusPrompt(), simhost::IdleHint);

    PressThroughTheLoop(window, GetDlgItem(host.PanelPage(), 1204));
    EXPECT_EQ(window.StatusPrompt(), "Pick the feature in a perspective view");
    EXPECT_NE(window.StatusReport().find("pick mode on"), std::string::npos) << window.StatusReport();
    clickApex(1);
    EXPECT_EQ(window.StatusPrompt(), "Pick the same feature in a second perspective view");
    clickApex(2);
    EXPECT_EQ(host.ActivePickMode(), nullptr);
    ASSERT_NE(host.LastPick(), nullptr);
    EXPECT_EQ(window.StatusPrompt(), "pick: " + simhost::DescribePickQuality(host.LastPick()->quality));
    EXPECT_NE(window.StatusReport().find("made Sphere"), std::string::npos) << window.StatusReport();
    EXPECT_NE(window.StatusReport().find("pick mode off"), std::string::npos) << window.StatusReport();

    // The next action that changes something takes the pick's words away.
    SendMessageA(window.Pane(0), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 150));
    PostMessageA(window.Pane(0), WM_RBUTTONUP, 0, MAKELPARAM(200, 150));
    window.PumpWaiting();
    EXPECT_EQ(window.StatusPrompt(), simhost::IdleHint);
    EXPECT_EQ(window.StatusReport(), "view 1 (Top) is the active view");
}

// Ctrl+Z and Ctrl+Y undo and redo what an action of the window changed,
// Delete removes the selection, each saying so in the status line; none of
// them acts in a number field.
TEST(WindowPick, CtrlZUndoesThePickCtrlYRedoesItAndDeleteRemovesTheSelection) {
    Host host;
    host.LoadPlugins("plugins");
    host.UseDefaultScene();
    ASSERT_TRUE(host.OpenUtility("Oculaport"));
    HostWindow window(host);
    ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
    PressThroughTheLoop(window, GetDlgItem(host.PanelPage(), 1204));
    for (int view : {1, 2}) {
        ScreenPoint at{};
        float depth = 0;
        ASSERT_TRUE(host.ViewportAt(view).Project({0, -10, 30}, 0, at, depth));
        PostMessageA(window.Pane(view), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageA(window.Pane(view), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        window.PumpWaiting();
    }
    ASSERT_NE(nullptr, host.GetScene().Find("Sphere02"));
    const auto key = [&](HWND to, WPARAM k, bool control) {
        BYTE keys[256] = {0};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageA(to, WM_KEYDOWN, k, 0);
        window.PumpWaiting();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    struct Case {
        const char* name;
        HWND to;
        WPARAM key;
        bool control;
        bool sphereAfter;
        const char* reportStarts;  // "" when the key does nothing
    };
    HWND field = GetDlgItem(host.PanelPage(), 1037);
    const Case cases[] = {
        {"Ctrl+Z", window.Pane(0), 'Z', true, false, "Undone: Sphere02 removed"},
        {"Ctrl+Z again", window.Pane(0), 'Z', true, false, "Undone: nothing to undo"},
        {"Ctrl+Y", host.MainWindowHandle(), 'Y', true, true, "Redone: Sphere02 made again"},
        {"Ctrl+Z in a number field", field, 'Z', true, true, ""},
        {"Z alone", window.Pane(0), 'Z', false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = window.StatusReport();
        key(c.to, c.key, c.control);
        EXPECT_EQ(c.sphereAfter, host.GetScene().Find("Sphere02") != nullptr);
        if (*c.reportStarts) EXPECT_EQ(0u, window.StatusReport().find(c.reportStarts)) << window.StatusReport();
        else EXPECT_EQ(before, window.StatusReport());
    }
    EXPECT_EQ(window.StatusPrompt(), "pick: " + simhost::DescribePickQuality(host.LastPick()->quality))
        << "the pick redone is told again";

    host.Select({host.GetScene().Find("Sphere02")});
    key(window.Pane(3), VK_DELETE, false);
    EXPECT_EQ(nullptr, host.GetScene().Find("Sphere02"));
    EXPECT_EQ(0u, window.StatusReport().find("removed Sphere02")) << window.StatusReport();
    key(window.Pane(3), 'Z', true);
    EXPECT_NE(nullptr, host.GetScene().Find("Sphere02")) << window.StatusReport();
}

// What a person does is played as the line a script would write; the
// session's report of it goes to the output, the line before it.
TEST(WindowPick, EachActionIsEchoedToTheOutput) {
    Host host;
    host.LoadPlugins("test_plugins");
    host.UseDefaultScene();
    HostWindow window(host);
    window.Show();
    window.Start("Test Utility");
    PostMessageA(window.Pane(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    HWND close = GetDlgItem(host.PanelPage(), IDC_TEST_CLOSE);
    PostMessageA(close, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(close, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PostMessageA(host.MainWindowHandle(), WM_CLOSE, 0, 0);
    Capture report;
    window.Run(report.file);
    // A click on empty space in another view makes it active and clears the selection.
    EXPECT_EQ(report.Text(),
              "> viewport 1\n"
              "  active viewport: 1 Front\n"
              "> select none\n"
              "  (nothing changed)\n"
              "> press " + std::to_string(IDC_TEST_CLOSE) + "\n"
              "  panel page \"Test Page\" closed\n")
        << report.Text();
}

// A link a person's press asks for is told once, in the session report's words.
TEST(WindowPick, ALinkOfAPressIsToldOnce) {
    Host host;
    host.LoadPlugins("test_plugins");
    host.UseDefaultScene();
    HostWindow window(host);
    window.Show();
    window.Start("Test Utility");
    HWND link = GetDlgItem(host.PanelPage(), IDC_TEST_LINK);
    PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PostMessageA(host.MainWindowHandle(), WM_CLOSE, 0, 0);
    Capture report;
    window.Run(report.file);
    EXPECT_EQ(report.Text(),
              "> press " + std::to_string(IDC_TEST_LINK) + "\n"
              "  link (recorded, not opened): https://example.invalid/test-utility\n")
        << report.Text();
    EXPECT_EQ(window.Recorded().back(), "press " + std::to_string(IDC_TEST_LINK) + "    # Link button")
        << "the recording names the control by its caption";
}

}  // namespace
