// The window mode: viewport panes that draw their views and take a person's
// clicks and keys, the panel page as it prints, and message boxes that wait
// for a person. Driven through the test utility plug-in.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "hostsdk/base_window.h"
#include "hostsdk/owners.h"
#include "simhost/host.h"
#include "simhost/render.h"
#include "simhost/window.h"
#include "simhost/window_text.h"
#include "test_utility_probe.h"

namespace {

using simhost::Host;
using simhost::HostWindow;
using namespace hosttest;

// A 32-bit top-down DIB in a memory DC, to print windows into and read back.
struct Canvas {
    Canvas(int width, int height) : width(width), height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        memory.reset(CreateCompatibleDC(nullptr));
        bitmap.reset(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
        selected = SelectObjectScoped(memory.get(), bitmap.get());
        dc = memory.get();
    }
    COLORREF At(int x, int y) const {
        GdiFlush();
        const std::uint32_t p = bits[std::size_t(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many distinct colours the rectangle holds.
    int Colours(RECT r) const {
        std::vector<COLORREF> seen;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = At(x, y);
                bool known = false;
                for (COLORREF s : seen) known = known || s == c;
                if (!known) seen.push_back(c);
            }
        return int(seen.size());
    }
    int width, height;
    // Released in reverse: the bitmap is put out of the DC before either goes.
    unique_hdc memory;
    unique_hbitmap bitmap;
    unique_select_object selected;
    HDC dc = nullptr;
    std::uint32_t* bits = nullptr;
};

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
            SendMessageA(window.Pane(i), WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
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

// With no pick mode a click selects the node shown nearest, within the radius.
TEST_F(WindowTest, LeftClickOutsideAPickModeSelectsTheNearestNode) {
    simhost::SimNode* box = host.GetScene().Find("Box01");
    ASSERT_NE(box, nullptr);
    ScreenPoint at;
    float depth;
    ASSERT_TRUE(host.ViewportAt(0).Project(box->TransformAt(0).Translation(), 0, at, depth));
    const struct {
        int dx, dy;
        bool selects;
    } cases[] = {{0, 0, true}, {8, -8, true}, {0, simhost::SelectRadius + 1, false}, {3, 5, true}, {-40, 0, false}};
    for (const auto& c : cases) {
        Click(0, at.x + c.dx, at.y + c.dy);
        const auto& selection = host.GetScene().Selection();
        if (c.selects) {
            ASSERT_EQ(selection.size(), 1u) << "offset " << c.dx << ", " << c.dy;
            EXPECT_EQ(selection[0], box);
        } else {
            EXPECT_TRUE(selection.empty()) << "offset " << c.dx << ", " << c.dy;
        }
    }
    EXPECT_EQ(host.ActiveViewportIndex(), 0);
    EXPECT_NE(std::string(events()).find("SelectionChanged 1"), std::string::npos) << events();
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
    char line[256] = {0};
    const bool printed = std::fgets(line, sizeof line, report) != nullptr;
    std::fclose(report);
    EXPECT_TRUE(printed);
    EXPECT_STREQ(line, "link (recorded, not opened): open \"https://example.invalid/test-utility\"\n");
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
    simhost::DrawPanelPage(canvas.dc, page, {0, 0}, canvas.width, canvas.height);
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

    unique_hwnd owned_;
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

}  // namespace
