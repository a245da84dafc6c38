// The window mode: viewport panes that draw their views and take a person's
// clicks and keys, the panel page as it prints, and message boxes that wait
// for a person. Driven through the test utility plug-in.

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

namespace {

using simhost::Host;
using simhost::HostWindow;
using namespace hosttest;
using support::Canvas;
using support::Capture;

class WindowTest : public ::testing::Test, protected TestUtilityProbe {
protected:
    void SetUp() override {
        Load(host);
        if (HasFatalFailure()) return;
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        clear();
        setAcceptAfter(2);
    }

    Lines Events() const { return TestUtilityProbe::Events(false); }
    std::string Vp(int i) { return ViewportText(host, i); }
    void Click(int pane, int x, int y) {
        SendMessageA(window.Pane(pane), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(window.Pane(pane), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    Host host;
    HostWindow window{host};
};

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

// A helper window that looks, two rounds of posted messages after a box came
// up, whether it is still open (a box the recorder answered is gone by then),
// and then closes it itself.
class BoxWatcher : public BaseWindow<BoxWatcher> {
public:
    BoxWatcher() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WindowTestBoxWatcher";
        RegisterClassA(&wc);
        owned_.reset(CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                                     this));
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP && wParam == 0) {
            PostMessageA(window, WM_APP, 1, 0);
            return 0;
        }
        if (message == WM_APP && wParam == 1) {
            EnumThreadWindows(GetCurrentThreadId(), &BoxWatcher::Find, reinterpret_cast<LPARAM>(this));
            if (box) PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND box = nullptr;

private:
    static BOOL CALLBACK Find(HWND window, LPARAM context) {
        if (simhost::IsWindowOfClass(window, "#32770") && IsWindowVisible(window) && GetDlgItem(window, 0xFFFF))
            reinterpret_cast<BoxWatcher*>(context)->box = window;
        return TRUE;
    }

    winkit::unique_hwnd owned_;
};

TEST(ModalAnswering, ABoxWaitsForAPersonOnlyWhenAnsweringIsOff) {
    for (bool answering : {true, false}) {
        Host host;
        host.LoadPlugins("test_plugins");
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        host.Modal().SetAnswering(answering);
        BoxWatcher watcher;
        PostMessageA(watcher.Window(), WM_APP, 0, 0);
        ASSERT_TRUE(host.PressControl(IDC_TEST_MESSAGE));
        // The watcher's second round, when the box did not hold the thread.
        for (MSG m; PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&m);
        EXPECT_EQ(watcher.box != nullptr, !answering) << "answering " << answering;
        ASSERT_EQ(host.Modal().MessageBoxes().size(), 1u);
        EXPECT_EQ(host.Modal().MessageBoxes()[0].text, "Hello from the test");
        EXPECT_EQ(host.Modal().MessageBoxes()[0].result, IDOK);
    }
}


// A person closing a dialog by hand, as a script would say it: the key
// pressed in it, if one was, recorded before the press that showed it.
struct PersonAtTheBox {
    static HHOOK hook;
    static WPARAM key;  // 0 for none
    static bool closeBox;
    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && simhost::WindowText(window) == "Test Box") {
            if (key) PostMessageA(window, WM_KEYDOWN, key, 1);
            if (closeBox) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};
HHOOK PersonAtTheBox::hook = nullptr;
WPARAM PersonAtTheBox::key = 0;
bool PersonAtTheBox::closeBox = false;

TEST(ADialogClosedByHand, IsRecordedAsAScriptClosesItAndPlaysAgainAlike) {
    const struct {
        WPARAM key;
        bool closeBox;
        const char* closedBy;  // as the report says it
        const char* keyLine;   // recorded before the press, "" for none
    } cases[] = {
        {0, true, "WM_CLOSE", ""},
        {VK_ESCAPE, true, "WM_CLOSE after Escape left it open", "key dialog Escape"},
        {VK_RETURN, false, "Enter", "key dialog Enter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closedBy);
        std::vector<std::string> recorded;
        std::string byHand;
        {
            Host host;
            host.LoadPlugins("test_plugins");
            host.UseDefaultScene();
            host.Modal().SetAnswering(false);
            HostWindow window(host);
            window.Start("Test Utility");
            PersonAtTheBox::key = c.key;
            PersonAtTheBox::closeBox = c.closeBox;
            PersonAtTheBox::hook = SetWindowsHookExA(WH_CBT, &PersonAtTheBox::Cbt, nullptr, GetCurrentThreadId());
            PostMessageA(GetDlgItem(host.PanelPage(), IDC_TEST_BOX), BM_CLICK, 0, 0);
            window.PumpWaiting();
            UnhookWindowsHookEx(PersonAtTheBox::hook);
            ASSERT_EQ(host.Modal().Dialogs().size(), 1u);
            byHand = simhost::ClosedByWords(host.Modal().Dialogs()[0]);
            recorded = window.Recorded();
            host.CloseUtility();
        }
        EXPECT_EQ(byHand, c.closedBy);
        const std::string press = "press " + std::to_string(IDC_TEST_BOX) + "    # Box button";
        ASSERT_GE(recorded.size(), 2u);
        EXPECT_EQ(recorded.back(), press);
        EXPECT_EQ(recorded[recorded.size() - 2], *c.keyLine ? c.keyLine : "zoom 3 scene");

        std::string script;
        for (const std::string& line : recorded) script += line + "\n";
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        ASSERT_TRUE(simhost::ParseScript(script, "by_hand.session", lines, error)) << error;
        Host again;
        again.LoadPlugins("test_plugins");
        again.UseDefaultScene();
        Capture report;
        simhost::TextSessionOutput output(report.file, stderr);
        simhost::Session session(again, output);
        EXPECT_EQ(session.Play("by_hand.session", lines), simhost::SessionPassed) << report.Text();
        ASSERT_EQ(again.Modal().Dialogs().size(), 1u);
        EXPECT_EQ(simhost::ClosedByWords(again.Modal().Dialogs()[0]), c.closedBy) << "played again";
        again.CloseUtility();
    }
}

// The scene file's text in a file of its own, loaded into the host.
void LoadSceneText(Host& host, const char* text) {
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "scn", 0, path);
    std::FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
    std::string error;
    const bool loaded = host.LoadScene(path, error);
    DeleteFileA(path);
    ASSERT_TRUE(loaded) << error;
}

std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {0};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const bool checked = GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED;
        texts.push_back(std::string(text) + (checked ? " *" : ""));
    }
    return texts;
}

int MenuCommand(HMENU menu, const std::string& text) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char item[64] = {0};
        GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
        if (text == item) return int(GetMenuItemID(menu, i));
    }
    return -1;
}

// The menu's last part, after the cameras: the grid's view and the view's size.
Lines WithViewSize(Lines items) {
    for (const char* item : {"", "Grid (no grid is active)", "Zoom to the selection\tZ", "Maximize this view\tAlt+W", "",
                             "Names where the wires show *", "All names", "No names"})
        items.push_back(item);
    return items;
}

// The viewport menu lists the standard views and the scene's cameras, the
// shown one checked; its commands switch the pane to a camera and back.
TEST_F(WindowTest, ViewMenuSwitchesAPaneToACameraAndBack) {
    const struct {
        const char* choice;
        const char* label;
        simhost::ViewKind kind;
        std::vector<std::string> menuAfter;
    } steps[] = {
        {"Camera01", "Camera01", simhost::ViewKind::Camera,
         WithViewSize({"Top", "Front", "Left", "Perspective", "Fit the scene", "", "Camera01 *", "Camera02"})},
        {"Camera02", "Camera02", simhost::ViewKind::Camera,
         WithViewSize({"Top", "Front", "Left", "Perspective", "Fit the scene", "", "Camera01", "Camera02 *"})},
        {"Top", "Top (2)", simhost::ViewKind::Top,
         WithViewSize({"Top *", "Front", "Left", "Perspective", "Fit the scene", "", "Camera01", "Camera02"})},
        {"Perspective", "Perspective", simhost::ViewKind::Perspective,
         WithViewSize({"Top", "Front", "Left", "Perspective *", "Fit the scene", "", "Camera01", "Camera02"})},
    };
    EXPECT_EQ(MenuTexts(window.PaneObject(2).MakeViewMenu().get()),
              WithViewSize({"Top", "Front", "Left *", "Perspective", "Fit the scene", "", "Camera01", "Camera02"}));
    for (const auto& step : steps) {
        const winkit::unique_hmenu menu = window.PaneObject(2).MakeViewMenu();
        const int command = MenuCommand(menu.get(), step.choice);
        ASSERT_GT(command, 0) << step.choice << " not in\n" << Join(MenuTexts(menu.get()));
        SendMessageA(window.Pane(2), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        EXPECT_EQ(host.ViewportAt(2).Kind(), step.kind) << step.choice;
        EXPECT_EQ(simhost::ViewportCaption(host, 2), step.label);
        EXPECT_EQ(MenuTexts(window.PaneObject(2).MakeViewMenu().get()), step.menuAfter)
            << Join(MenuTexts(window.PaneObject(2).MakeViewMenu().get()));
    }
    EXPECT_EQ(host.ViewportAt(2).Camera(), nullptr);

    host.ClearScene();
    EXPECT_EQ(MenuTexts(window.PaneObject(2).MakeViewMenu().get()),
              WithViewSize({"Top", "Front", "Left", "Perspective *", "Fit the scene", "", "No cameras in the scene"}));
}

// The menu's names entries are the view's own setting, played as a line.
TEST_F(WindowTest, TheViewMenuSetsWhichNamesAViewDraws) {
    const struct {
        int command;
        simhost::NameLabels names;
        const char* line;
    } cases[] = {{simhost::ViewMenuNamesNone, simhost::NameLabels::None, "viewport 2 names none"},
                 {simhost::ViewMenuNamesAll, simhost::NameLabels::All, "viewport 2 names all"},
                 {simhost::ViewMenuNamesAuto, simhost::NameLabels::Auto, "viewport 2 names auto"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SendMessageA(window.Pane(2), WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        EXPECT_EQ(host.ViewportAt(2).NamesShown(), c.names);
        EXPECT_EQ(window.Recorded().back(), c.line);
    }
}

// A right click on a view's label opens the menu; a person picks an item
// with the keys, and the view changes to it.
TEST_F(WindowTest, RightClickOnTheLabelOpensTheViewMenu) {
    struct Menu {
        static void CALLBACK Choose(HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            HWND popup = nullptr;
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM found) -> BOOL {
                    if (simhost::IsWindowOfClass(window, "#32768") && IsWindowVisible(window))
                        *reinterpret_cast<HWND*>(found) = window;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&popup));
            if (!popup) return;
            // Down to Top, Front, Left, Perspective, Fit the scene, then past the separator to Camera01.
            for (int i = 0; i < 6; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
        }
    };
    SetTimer(nullptr, 0, 50, &Menu::Choose);
    SendMessageA(window.Pane(1), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 8));
    SendMessageA(window.Pane(1), WM_RBUTTONUP, 0, MAKELPARAM(10, 8));
    window.PumpWaiting();
    EXPECT_EQ(host.ActiveViewportIndex(), 1);
    EXPECT_EQ(simhost::ViewportCaption(host, 1), "Camera01");

    // Away from the label a right click only makes the view active.
    SendMessageA(window.Pane(0), WM_RBUTTONUP, 0, MAKELPARAM(200, 150));
    window.PumpWaiting();
    EXPECT_EQ(host.ActiveViewportIndex(), 0);
    EXPECT_EQ(simhost::ViewportCaption(host, 0), "Top");
}

// Two boxes share their outline as the top view shows it, the taller one
// nearer that view's eye; a sphere stands beside them. The top view shows
// two pixels a unit, world (0, 0) at (200, 150).
constexpr const char* OverlapScene =
    "box Low length 40 width 40 height 10\n"
    "box Tall length 40 width 40 height 10 pos 0 0 30\n"
    "sphere Ball radius 10 pos 60 0 0\n";

TEST_F(WindowTest, AClickSelectsTheNodeWhoseWireframePassesNearest) {
    LoadSceneText(host, OverlapScene);
    const struct {
        int viewport, x, y;
        const char* selects;  // "" for none
    } cases[] = {
        {0, 160, 150, "Tall"},  // on the shared edge: the one nearer the eye
        {0, 163, 150, "Tall"},  // within the tolerance
        {0, 165, 150, ""},      // just past it
        {0, 200, 150, ""},      // inside the outline, on no wire
        {1, 160, 140, "Low"},   // the front view shows them apart
        {1, 240, 80, "Tall"},
        {0, 320, 127, "Ball"},  // three pixels off the sphere's outline
        {0, 310, 140, ""},      // inside the sphere, away from its wires
    };
    for (const auto& c : cases) {
        Click(c.viewport, c.x, c.y);
        const auto& selection = host.GetScene().Selection();
        const std::string found = selection.empty() ? "" : selection[0]->Name();
        EXPECT_EQ(found, c.selects) << "viewport " << c.viewport << " at " << c.x << ", " << c.y;
        EXPECT_LE(selection.size(), 1u);
        EXPECT_EQ(host.ActiveViewportIndex(), c.viewport);
    }
}

TEST_F(WindowTest, ControlClickAddsOrRemovesAndAnEmptyClickClears) {
    LoadSceneText(host, OverlapScene);
    const struct {
        bool control;
        int x, y;
        Lines selection;
    } steps[] = {
        {false, 160, 150, {"Tall"}},
        {true, 320, 130, {"Tall", "Ball"}},
        {true, 160, 150, {"Ball"}},
        {true, 50, 50, {"Ball"}},  // Ctrl on empty space changes nothing
        {true, 160, 150, {"Ball", "Tall"}},
        {false, 50, 50, {}},
    };
    for (const auto& step : steps) {
        const WPARAM keys = MK_LBUTTON | (step.control ? MK_CONTROL : 0);
        SendMessageA(window.Pane(0), WM_LBUTTONDOWN, keys, MAKELPARAM(step.x, step.y));
        SendMessageA(window.Pane(0), WM_LBUTTONUP, 0, MAKELPARAM(step.x, step.y));
        Lines names;
        for (const simhost::SimNode* node : host.GetScene().Selection()) names.push_back(node->Name());
        EXPECT_EQ(names, step.selection) << (step.control ? "ctrl-click " : "click ") << step.x << ", " << step.y
                                         << " gave\n" << Join(names);
    }
    EXPECT_NE(std::string(events()).find("SelectionChanged 2"), std::string::npos) << events();
}

// The keys 1 to 4 reach the host through the message loop wherever the
// focus is in the main window, except in a field that takes digits.
TEST_F(WindowTest, ViewKeysWorkAfterAPanelPressButNotInAField) {
    HWND button = GetDlgItem(host.PanelPage(), IDC_TEST_MESSAGE);
    HWND field = GetDlgItem(host.PanelPage(), IDC_TEST_EDIT);
    const struct {
        HWND focus;
        char key;
        int active;
    } cases[] = {{button, '2', 1}, {window.Utilities(), '1', 0}, {field, '3', 0}, {window.Pane(0), '3', 2},
                 {button, '5', 2}};
    for (const auto& c : cases) {
        SetFocus(c.focus);
        PostMessageA(c.focus, WM_KEYDOWN, c.key, 0);
        window.PumpWaiting();
        EXPECT_EQ(host.ActiveViewportIndex(), c.active)
            << "key " << c.key << " in a " << simhost::WindowClassName(c.focus);
    }
}

// The wheel and the middle button move a standard view: the world point
// under the cursor stays there as it zooms, and follows the cursor as it pans.
TEST_F(WindowTest, WheelZoomsAndMiddleDragPansAStandardView) {
    auto underCursor = [&](int i, POINT at) {
        Point3 origin, direction;
        host.ViewportAt(i).PixelRay(float(at.x), float(at.y), 0, origin, direction);
        return origin;
    };
    for (int i : {0, 1}) {
        const POINT at{100, 80};
        const Point3 before = underCursor(i, at);
        POINT screen = at;
        ClientToScreen(window.Pane(i), &screen);
        SendMessageA(window.Pane(i), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        EXPECT_NEAR(host.ViewportAt(i).OrthoWidth(), simhost::SimViewport::DefaultOrthoWidth * simhost::WheelZoomFactor,
                    1e-3);
        const Point3 after = underCursor(i, at);
        EXPECT_NEAR(Length(after - before), 0.0f, 1e-3f) << "viewport " << i;

        SendMessageA(window.Pane(i), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window.Pane(i), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(at.x + 30, at.y - 10));
        SendMessageA(window.Pane(i), WM_MBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y - 10));
        const Point3 moved = underCursor(i, {at.x + 30, at.y - 10});
        EXPECT_NEAR(Length(moved - before), 0.0f, 1e-3f) << "viewport " << i;
        // A mouse move after the button came up pans no more.
        SendMessageA(window.Pane(i), WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
        EXPECT_NEAR(Length(underCursor(i, {at.x + 30, at.y - 10}) - before), 0.0f, 1e-3f);
    }

    // The perspective view's eye comes nearer along its line of sight.
    simhost::SimViewport& perspective = host.ViewportAt(3);
    const Point3 eye = perspective.EyePosition(0);
    POINT centre{200, 150};
    ClientToScreen(window.Pane(3), &centre);
    SendMessageA(window.Pane(3), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    EXPECT_NEAR(Length(perspective.EyePosition(0)), Length(eye) * simhost::WheelZoomFactor, 1e-2f);
    EXPECT_NEAR(Length(Normalize(perspective.EyePosition(0)) - Normalize(eye)), 0.0f, 1e-4f);

    // A camera's view is the camera's: the wheel leaves it as it is.
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera01")));
    const Point3 cameraEye = host.ViewportAt(2).EyePosition(0);
    POINT inCamera{200, 150};
    ClientToScreen(window.Pane(2), &inCamera);
    SendMessageA(window.Pane(2), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(inCamera.x, inCamera.y));
    EXPECT_NEAR(Length(host.ViewportAt(2).EyePosition(0) - cameraEye), 0.0f, 1e-4f);

    // Choosing a standard view from the menu shows it afresh.
    SendMessageA(window.Pane(0), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuTop, 0), 0);
    EXPECT_EQ(host.ViewportAt(0).OrthoWidth(), simhost::SimViewport::DefaultOrthoWidth);
    EXPECT_NEAR(Length(underCursor(0, {200, 150}) - Point3(0, 0, simhost::SimViewport::OrthoEyeDistance)), 0.0f,
                1e-3f);
}

// "Fit the scene" brings every node into a standard view, however far out
// they lie, and keeps the view's direction.
TEST_F(WindowTest, FitTheSceneShowsEveryNodeInAStandardView) {
    LoadSceneText(host,
                  "box Near length 10 width 10 height 10\n"
                  "sphere Far radius 5 pos 900 -700 300\n"
                  "camera Eye pos -400 500 200 target 0 0 0\n");
    for (int i = 0; i < 4; ++i) {
        const Point3 back = host.ViewportAt(i).ViewFrame(0).Row(2);
        SendMessageA(window.Pane(i), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuFitScene, 0), 0);
        for (const char* name : {"Near", "Far", "Eye"}) {
            float x, y, depth;
            EXPECT_TRUE(host.ViewportAt(i).Project(host.GetScene().Find(name)->TransformAt(0).Translation(), 0, x,
                                                   y, depth))
                << name << " out of viewport " << i << " at " << x << ", " << y;
        }
        EXPECT_NEAR(Length(host.ViewportAt(i).ViewFrame(0).Row(2) - back), 0.0f, 1e-4f) << "viewport " << i;
    }
    // A camera's view is not the host's to move.
    ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Eye")));
    const Point3 eye = host.ViewportAt(2).EyePosition(0);
    SendMessageA(window.Pane(2), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuFitScene, 0), 0);
    EXPECT_NEAR(Length(host.ViewportAt(2).EyePosition(0) - eye), 0.0f, 1e-4f);
}

// Fitted, each standard view of the built-in scene shows both cameras, each
// drawn where its position shows.
TEST_F(WindowTest, FittedStandardViewsDrawTheCameras) {
    const COLORREF cameraColour = simhost::CameraColour;
    for (int i = 0; i < 4; ++i) {
        SendMessageA(window.Pane(i), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuFitScene, 0), 0);
        const int w = host.ViewportAt(i).Window().Width(), h = host.ViewportAt(i).Window().Height();
        Canvas canvas(w, h);
        SendMessageA(window.Pane(i), WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        for (const char* name : {"Camera01", "Camera02"}) {
            ScreenPoint at{};
            float depth = 0;
            ASSERT_TRUE(host.ViewportAt(i).Project(host.GetScene().Find(name)->TransformAt(0).Translation(), 0, at,
                                                   depth))
                << name << " not in viewport " << i;
            int drawn = 0;
            for (int y = std::max(0, at.y - 2); y <= std::min(h - 1, at.y + 2); ++y)
                for (int x = std::max(0, at.x - 2); x <= std::min(w - 1, at.x + 2); ++x)
                    drawn += canvas.At(x, y) == cameraColour;
            EXPECT_GT(drawn, 0) << name << " not drawn at " << at.x << ", " << at.y << " in viewport " << i;
        }
    }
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

// Closing the main window while a modal box waits for a person ends the
// box, says so, and ends the loop with the utility closed.
TEST_F(WindowTest, ClosingTheMainWindowClosesAnOpenBoxFirst) {
    const struct {
        int button;
        const char* caption;
        const char* returned;
    } cases[] = {{IDC_TEST_MESSAGE, "Test Caption", "MessageBoxA returned 2"},
                 {IDC_TEST_BOX, "Test Box", "DialogBoxParamA returned 2"}};
    host.Modal().SetAnswering(false);
    window.Show();
    for (const auto& c : cases) {
        if (!host.OpenedUtility()) {
            ASSERT_TRUE(host.OpenUtility("Test Utility"));
        }
        clear();
        PostMessageA(GetDlgItem(host.PanelPage(), c.button), BM_CLICK, 0, 0);
        PostMessageA(host.MainWindowHandle(), WM_CLOSE, 0, 0);
        Capture report;
        window.Run(report.file);
        EXPECT_NE(report.Text().find(std::string("main window closed: closing the open box \"") + c.caption +
                                     "\" first"),
                  std::string::npos)
            << report.Text();
        EXPECT_EQ(Events(), (Lines{c.returned, "ClosePanel", "WM_DESTROY", "RemovePanelPage returned", "Dispose"}))
            << Join(Events());
    }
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
