// The window's message boxes and dialogs: a box that waits for a person only
// when answering is off, a dialog closed by hand and recorded, and a box
// closed first when the main window closes. Driven through the test utility.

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

}  // namespace
