// The test utility's number field through the window's message loop: a
// click selects its whole value, Enter applies and Escape puts it back, the
// arrows' drags are told when they end, and a pick mode without cursors
// gets the host's own.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "hostsdk/controls.h"
#include "layout.h"
#include "canvas.h"
#include "owners.h"
#include "window.h"
#include "window_text.h"
#include "test_utility_probe.h"
#include "window_fixture.h"

namespace {

using support::Canvas;
using support::Capture;

using simhost::Host;
using simhost::HostWindow;
using simhost::ViewKind;

constexpr int PickCursor = 103;
using windowtest::Contains;

// The test utility's spinner (0 to 100, step 0.5) through the loop.
class NumberField : public ::testing::Test, protected hosttest::TestUtilityProbe {
protected:
    void SetUp() override {
        Load(host);
        if (HasFatalFailure()) return;
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Test Utility"));
        window.TellTo(out.file);
        frame = GetDlgItem(host.PanelPage(), IDC_TEST_EDIT);
        field = GetWindow(frame, GW_CHILD);
        spinner = GetDlgItem(host.PanelPage(), IDC_TEST_SPINNER);
    }
    void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageA(to, message, wParam, lParam);
        window.PumpWaiting();
    }
    void ClickField() {
        PostMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        Post(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    void Type(const char* keys) {
        for (const char* c = keys; *c; ++c) Post(field, WM_CHAR, WPARAM(static_cast<unsigned char>(*c)), 0);
    }
    std::string Selection() {
        DWORD start = 0, end = 0;
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::to_string(start) + ".." + std::to_string(end);
    }

    Host host;
    HostWindow window{host};
    Capture out;
    HWND frame = nullptr, field = nullptr, spinner = nullptr;
};

// Each click into the field selects it whole, so that typing replaces the
// value; Enter applies and hands the keys back to the views, Escape puts
// the value back; what is not a number, or beyond the limits, is said.
TEST_F(NumberField, TakesAValueAsAHostsFieldDoes) {
    const struct {
        const char* typed;
        UINT key;  // VK_RETURN or VK_ESCAPE
        const char* shown;
        const char* said;  // a part of the status line, "" for nothing new
    } cases[] = {
        {"12.5", VK_RETURN, "12.500", "spinner (2003): 12.5"},
        {"8", VK_RETURN, "8.000", "spinner (2003): 8"},
        {"1e3", VK_RETURN, "100.000", "spinner (2003): 1e3 is beyond its largest value, so it took 100"},
        {"-4", VK_RETURN, "0.000", "spinner (2003): -4 is beyond its smallest value, so it took 0"},
        {"abc", VK_RETURN, "0.000", "spinner (2003): \"abc\" is not a number, so it keeps its value"},
        {"42", VK_ESCAPE, "0.000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string before = window.StatusReport();
        ClickField();
        EXPECT_EQ(GetFocus(), field);
        EXPECT_EQ(Selection(), "0.." + std::to_string(simhost::WindowText(field).size())) << "the click selects it all";
        Type(c.typed);
        EXPECT_EQ(simhost::WindowText(field), c.typed);
        Post(field, WM_KEYDOWN, c.key, 0);
        Post(field, WM_CHAR, c.key, 0);
        EXPECT_EQ(simhost::WindowText(field), c.shown);
        EXPECT_EQ(GetFocus(), window.Pane(host.ActiveViewportIndex())) << "the keys go back to the views";
        if (*c.said)
            EXPECT_TRUE(Contains(window.StatusReport(), c.said)) << window.StatusReport();
        else
            EXPECT_EQ(window.StatusReport(), before);
    }
    // With the keys back, a view key works at once.
    Post(GetFocus(), WM_KEYDOWN, '2', 0);
    EXPECT_EQ(host.ActiveViewportIndex(), 1);
}

// A click into a field that has the keys already selects it whole again,
// wherever the caret was: typing 8 gives 8, not 5.08.
TEST_F(NumberField, EveryClickSelectsTheWholeValue) {
    for (UINT click : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
        SCOPED_TRACE(click == WM_LBUTTONDOWN ? "a click" : "a double click");
        ClickField();
        Type("5");
        Post(field, WM_KEYDOWN, VK_RETURN, 0);
        Post(field, WM_CHAR, VK_RETURN, 0);
        ClickField();
        SendMessageA(field, EM_SETSEL, 3, 3);  // the caret moved by the arrow keys
        PostMessageA(field, click, MK_LBUTTON, MAKELPARAM(20, 2));
        Post(field, WM_LBUTTONUP, 0, MAKELPARAM(20, 2));
        EXPECT_EQ(Selection(), "0.." + std::to_string(simhost::WindowText(field).size()));
        Type("8");
        Post(field, WM_KEYDOWN, VK_RETURN, 0);
        Post(field, WM_CHAR, VK_RETURN, 0);
        EXPECT_EQ(simhost::WindowText(field), "8.000");
    }
}

// A click on the panel's background takes the keys from a field.
TEST_F(NumberField, AClickOnThePanelBackgroundGivesTheKeysBack) {
    ClickField();
    ASSERT_EQ(GetFocus(), field);
    PostMessageA(host.PanelPage(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Post(host.PanelPage(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(GetFocus(), window.Pane(host.ActiveViewportIndex()));
}

// A pick mode with no cursors of its own: the host's cross where its
// TestHit hits, the arrow where it misses, asked at the pixel under the mouse.
TEST_F(NumberField, APickModeWithoutCursorsGetsTheHostsOwn) {
    HWND pick = GetDlgItem(host.PanelPage(), IDC_TEST_PICK);
    PostMessageA(pick, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    Post(pick, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_NE(host.ActivePickMode(), nullptr);
    const struct {
        int hit;
        const char* cursor;
    } cases[] = {{TRUE, IDC_CROSS}, {FALSE, IDC_ARROW}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit ? "a hit" : "a miss");
        setTestHit(c.hit);
        clear();
        EXPECT_EQ(window.PaneObject(2).PickCursorAt({40, 30}), LoadCursorA(nullptr, c.cursor));
        EXPECT_EQ(Events(), hosttest::Lines{"TestHit " + hosttest::ViewportText(host, 2) + " 40 30 0 window 1"});
    }
}

// A drag of the arrows is told once, when it ends; a click on an arrow too.
TEST_F(NumberField, ADragOfTheArrowsIsToldWhenItEnds) {
    RECT client;
    GetClientRect(spinner, &client);
    const int x = client.right / 2, y = client.bottom / 2;
    PostMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int dy : {-2, -4, -6}) PostMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + dy));
    window.PumpWaiting();
    EXPECT_EQ(out.Text(), "") << "nothing told while the button is down";
    Post(spinner, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 6));
    PostMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 1));
    Post(spinner, WM_LBUTTONUP, 0, MAKELPARAM(x, 1));
    EXPECT_EQ(out.Text(),
              "> drag 2003 2 2 2\n"
              "  spinner (2003): 8\n"
              "> arrow 2003 up\n"
              "  spinner (2003): 8.5\n")
        << out.Text();
}

}  // namespace
