// The window as a person works in it, through its message loop: a frame
// that sizes, a status line that can be read, number fields, pick cues and
// views that navigate. Judged on what the window draws and says.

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

constexpr int PickButton = 1204, SideFront = 1006, Banner = 1017, HelpButton = 1153, SizeField = 1037;
constexpr int PickCursor = 103;

RECT RectIn(HWND window, HWND parent) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Shown within its parent (the main window itself stays hidden in a test).
bool Shown(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

using windowtest::Contains;

// The built plug-in open in a host with the built-in scene and its window,
// the two perspective views looking through the scene's cameras.
class OculaportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
        ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
        ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
        for (int i = 0; i < 4; ++i) simhost::FitViewToScene(host, i);
        window.TellTo(out.file);
    }
    void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageA(to, message, wParam, lParam);
        window.PumpWaiting();
    }
    void Press(int id) {
        HWND control = GetDlgItem(host.PanelPage(), id);
        PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        Post(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    void ClickAt(int view, POINT at) {
        PostMessageA(window.Pane(view), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Post(window.Pane(view), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    POINT Pixel(int view, const Point3& world) {
        ScreenPoint at{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(view).Project(world, 0, at, depth));
        return {at.x, at.y};
    }
    void Keys(BYTE key, bool held) {
        BYTE keys[256] = {0};
        GetKeyboardState(keys);
        keys[key] = held ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    Host host;
    HostWindow window{host};
    Capture out;
};

// The frame sizes and maximises: the views share what the panel column,
// whose width stays, leaves them; each pane fills its viewport's window.
TEST_F(OculaportWindow, TheViewsShareTheRoomAndThePanelKeepsItsWidth) {
    HWND main = host.MainWindowHandle();
    const DWORD style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    const struct {
        int width, height;
    } sizes[] = {{1400, 900}, {1021, 655}, {700, 500}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        RECT frame{0, 0, size.width, size.height};
        AdjustWindowRect(&frame, style, FALSE);
        SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        GetClientRect(main, &client);
        const RECT panel = RectIn(host.CommandPanel(), main);
        EXPECT_EQ(panel.right - panel.left, simhost::PanelWidth);
        EXPECT_EQ(panel.right, client.right);
        int area = 0;
        for (int i = 0; i < 4; ++i) {
            const RECT view = RectIn(host.ViewportWindow(i), main);
            EXPECT_LE(view.right, panel.left) << "viewport " << i;
            EXPECT_EQ(host.ViewportAt(i).Window().Width(), view.right - view.left) << "viewport " << i;
            EXPECT_EQ(host.ViewportAt(i).Window().Height(), view.bottom - view.top) << "viewport " << i;
            area += (view.right - view.left) * (view.bottom - view.top);
        }
        const RECT status = RectIn(window.StatusWindow(), main);
        EXPECT_EQ(area, panel.left * status.top) << "the views fill the room above the status line";
        EXPECT_LE(RectIn(window.StatusWindow(), main).bottom, client.bottom);
    }
}

// Alt+W, or the view menu, has the active view fill the room and back.
TEST_F(OculaportWindow, OneViewFillsTheRoomAndTheFourComeBack) {
    const int active = host.ActiveViewportIndex();
    const int fullWidth = host.ViewportAt(0).Window().Width() + host.ViewportAt(1).Window().Width();
    Post(window.Pane(active), WM_SYSKEYDOWN, 'W', 1 << 29);
    EXPECT_TRUE(window.Maximised());
    EXPECT_EQ(host.ViewportAt(active).Window().Width(), fullWidth);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(host.ViewportWindow(i)), i == active) << i;
    EXPECT_TRUE(Contains(window.StatusReport(), "fills the views")) << window.StatusReport();

    // Another view chosen by its key takes the room.
    Post(window.Pane(active), WM_KEYDOWN, '1', 0);
    EXPECT_TRUE(Shown(host.ViewportWindow(0)));
    EXPECT_FALSE(Shown(host.ViewportWindow(active)));
    EXPECT_EQ(host.ViewportAt(0).Window().Width(), fullWidth);

    const winkit::unique_hmenu menu = window.PaneObject(0).MakeViewMenu();
    char text[64] = {0};
    GetMenuStringA(menu.get(), simhost::ViewMenuMaximise, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Show the four views\tAlt+W");
    Post(window.Pane(0), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuMaximise, 0), 0);
    EXPECT_FALSE(window.Maximised());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown(host.ViewportWindow(i))) << i;
    EXPECT_EQ(host.ViewportAt(0).Window().Width() * 2, fullWidth);
}

// After a bad pair the warning leads the status line, whose tooltip holds
// it whole; the same words go to the output.
TEST_F(OculaportWindow, TheWarningOfABadPairComesFirstAndWhole) {
    Press(PickButton);
    ClickAt(1, Pixel(1, {0, -10, 30}));
    ClickAt(2, Pixel(2, {30, 20, 0}));
    ASSERT_NE(host.LastPick(), nullptr);
    const std::string prompt = window.StatusPrompt();
    EXPECT_EQ(prompt.rfind("Warning: the two lines of sight miss by", 0), 0u) << prompt;
    EXPECT_TRUE(Contains(prompt, "; pick: ")) << prompt;
    EXPECT_TRUE(Contains(window.StatusTooltip(), prompt)) << window.StatusTooltip();
    EXPECT_TRUE(Contains(window.StatusTooltip(), window.StatusReport())) << window.StatusTooltip();
    // Narrower than the prompt, the line still ends inside its margin.
    HWND main = host.MainWindowHandle();
    SetWindowPos(main, nullptr, 0, 0, 700, 600, SWP_NOMOVE | SWP_NOZORDER);
    RECT bar;
    GetClientRect(window.StatusWindow(), &bar);
    Canvas canvas(bar.right, bar.bottom);
    SendMessageA(window.StatusWindow(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    GdiFlush();
    EXPECT_GT(canvas.Colours({6, 3, bar.right - 6, 19}), 1) << "the prompt is drawn";
    EXPECT_EQ(canvas.Colours({bar.right - 5, 0, bar.right, bar.bottom}), 1) << "no text runs past the margin";
}

// Two clicks in one camera's view: the plug-in refuses the pair and takes no
// more clicks until its button is pressed again, and the status line says so.
TEST_F(OculaportWindow, TheStatusLineFollowsARefusedPair) {
    const POINT apex = Pixel(1, {0, -10, 30});
    const struct {
        const char* step;
        int press;  // a control to press, or 0 for a click in view 1
        const char* prompt;
        const char* report;  // a part of it
    } steps[] = {
        {"the pick button", PickButton, "Pick the feature in a perspective view", "pick mode on"},
        {"the first click", 0, "Pick the same feature in a second perspective view", "now click the same feature"},
        {"the second click, in the same view", 0,
         "The pick takes no more clicks: press the pick button to pick again; right-click or Escape ends the pick mode",
         "the plug-in refused the two clicks (its message says why): press the pick button to pick again"},
        {"one more click", 0,
         "The pick takes no more clicks: press the pick button to pick again; right-click or Escape ends the pick mode",
         "the pick takes no more clicks: press the pick button to pick again"},
        {"the pick button again", PickButton, "Pick the feature in a perspective view", "the pick starts over"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (step.press)
            Press(step.press);
        else
            ClickAt(1, apex);
        EXPECT_EQ(window.StatusPrompt(), step.prompt);
        EXPECT_TRUE(Contains(window.StatusReport(), step.report)) << window.StatusReport();
        EXPECT_FALSE(Contains(window.StatusReport(), "AcceptPick")) << window.StatusReport();
    }
    // The report says what the host saw, the status line what it means.
    EXPECT_TRUE(Contains(out.Text(), "> click 1 ")) << out.Text();
    EXPECT_TRUE(Contains(out.Text(), "AcceptPick returned false: the pick mode stays active")) << out.Text();
}

// A press is played by the control's id and recorded with its caption;
// pictures and picture buttons are named by their kind and caption, never
// by the bytes of their window text; the status line says what a host call did.
TEST_F(OculaportWindow, ControlsAreNamedInWordsOnTheStatusLineAndInTheRecording) {
    host.Select({host.GetScene().Find("Box01")});
    const struct {
        int id;
        const char* recorded;
        const char* said;
    } presses[] = {
        {Banner, "press 1017    # picture (1017)", "link, recorded and not opened: https://zoredevi.example/"},
        {HelpButton, "press 1153    # Help button", "link, recorded and not opened: https://oculaport.example/"},
        {SideFront, "press 1006    # F button", "the plug-in turned the active view to its grid's own view"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.recorded);
        Press(p.id);
        EXPECT_TRUE(std::find(window.Recorded().begin(), window.Recorded().end(), p.recorded) !=
                    window.Recorded().end());
        EXPECT_TRUE(Contains(window.StatusReport(), p.said)) << window.StatusReport();
        EXPECT_FALSE(Contains(window.StatusReport(), "host call")) << window.StatusReport();
    }
    const std::string text = out.Text();
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c) << " in\n" << text;
}

// In a pick mode the views show the mode's cursors: its hit cursor where
// TestHit hits; Escape ends the mode as a right-click does.
TEST_F(OculaportWindow, APickModeShowsItsCursorAndEscapeEndsIt) {
    EXPECT_EQ(window.PaneObject(1).PickCursorAt({50, 50}), nullptr) << "no pick mode, no pick cursor";
    Press(PickButton);
    HCURSOR pick = LoadCursorA(GetModuleHandleA("oculaport.dlu"), MAKEINTRESOURCEA(PickCursor));
    ASSERT_NE(pick, nullptr);
    for (int view : {0, 1, 3}) EXPECT_EQ(window.PaneObject(view).PickCursorAt({50, 50}), pick) << view;
    EXPECT_EQ(host.Log().Calls().back().name, "TestHit");

    // Over a pane the cursor is set as the mouse moves.
    POINT centre{100, 100};
    ClientToScreen(window.Pane(1), &centre);
    SetCursorPos(centre.x, centre.y);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(window.Pane(1), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Pane(1)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), pick);

    Post(window.Pane(1), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(host.ActivePickMode(), nullptr);
    EXPECT_EQ(window.StatusPrompt(), simhost::IdleHint);
    EXPECT_TRUE(Contains(window.StatusReport(), "pick mode off")) << window.StatusReport();
}

// A typed distance and a drag of the distance arrows are a step each: one
// Ctrl+Z takes back the drag alone, the drag told once when it ended.
TEST_F(OculaportWindow, ADragOfTheDistanceArrowsIsOneStepToUndo) {
    constexpr int DistanceField = 1035, DistanceSpinner = 1036;
    simhost::SimNode* box = host.GetScene().Find("Box01");
    host.ActivateViewport(1);
    host.Select({box});
    auto position = [&] { return box->TransformAt(0).Translation(); };
    const Point3 start = position();
    HWND field = GetWindow(GetDlgItem(host.PanelPage(), DistanceField), GW_CHILD);
    PostMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Post(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    for (const char* c = "300"; *c; ++c) Post(field, WM_CHAR, WPARAM(*c), 0);
    Post(field, WM_KEYDOWN, VK_RETURN, 0);
    const Point3 typed = position();
    ASSERT_GT(Length(typed - start), 1.0f);
    ASSERT_EQ(GetFocus(), window.Pane(1)) << "Enter hands the keys back to the views";

    HWND spinner = GetDlgItem(host.PanelPage(), DistanceSpinner);
    PostMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
    for (int y : {2, -1, -4}) PostMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, y));
    Post(spinner, WM_LBUTTONUP, 0, MAKELPARAM(3, -4));
    ASSERT_GT(Length(position() - typed), 1e-3f);

    const Point3 expected[] = {typed, start};
    for (const Point3& after : expected) {
        Keys(VK_CONTROL, true);
        Post(GetFocus(), WM_KEYDOWN, 'Z', 0);
        Keys(VK_CONTROL, false);
        EXPECT_NEAR(Length(position() - after), 0.0f, 1e-3f) << window.StatusReport();
    }
    const std::string text = out.Text();
    const auto drag = text.find("> drag 1036 3 3 3\n");
    EXPECT_NE(drag, std::string::npos) << text;
    EXPECT_EQ(text.find("> drag", drag + 1), std::string::npos) << "told once\n" << text;
}

// A field shows a value wider than itself from its first digit.
TEST_F(OculaportWindow, AFieldShowsTheStartOfItsValue) {
    HWND frame = GetDlgItem(host.PanelPage(), SizeField);
    HWND field = GetWindow(frame, GW_CHILD);
    PostMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    Post(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    for (const char* c = "100"; *c; ++c) Post(field, WM_CHAR, WPARAM(*c), 0);
    Post(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(simhost::WindowText(field), "100.000");
    const LRESULT first = SendMessageA(field, EM_POSFROMCHAR, 0, 0);
    EXPECT_GE(short(LOWORD(first)), 0) << "the leading digit scrolled out";
}

// Grid views navigate as the standard ones do, and their first show frames
// the object; Perspective orbits with Alt and the middle button.
TEST_F(OculaportWindow, TheGridViewIsFramedOnTheObjectAndNavigates) {
    simhost::SimNode* box = host.GetScene().Find("Box01");
    host.Select({box});
    host.ActivateViewport(3);
    Press(SideFront);
    simhost::SimViewport& view = host.ViewportAt(3);
    ASSERT_EQ(view.Kind(), ViewKind::Grid);
    // Framed: the box's corners spread over much of the view.
    float left = 1e9f, right = -1e9f;
    for (const Point3& p : box->Object()->Innermost()->PointsAt(0)) {
        float x, y, depth;
        EXPECT_TRUE(view.Project(p * box->TransformAt(0), 0, x, y, depth));
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_GT(right - left, view.Window().Width() * 0.4f);

    // The wheel zooms about the cursor, the middle button pans.
    const float width = view.OrthoWidth();
    POINT screen{120, 90};
    ClientToScreen(window.Pane(3), &screen);
    Post(window.Pane(3), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    EXPECT_NEAR(view.OrthoWidth(), width * simhost::WheelZoomFactor, 1e-3f);
    Point3 before, after, direction;
    view.PixelRay(120, 90, 0, before, direction);
    SendMessageA(window.Pane(3), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(120, 90));
    SendMessageA(window.Pane(3), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(150, 70));
    SendMessageA(window.Pane(3), WM_MBUTTONUP, 0, MAKELPARAM(150, 70));
    view.PixelRay(150, 70, 0, after, direction);
    EXPECT_NEAR(Length(after - before), 0.0f, 1e-3f);
    EXPECT_EQ(view.Kind(), ViewKind::Grid) << "the view still follows its grid";

    // Away to Top and back through the menu.
    Post(window.Pane(3), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuTop, 0), 0);
    const winkit::unique_hmenu menu = window.PaneObject(3).MakeViewMenu();
    EXPECT_EQ(GetMenuState(menu.get(), simhost::ViewMenuGrid, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(menu.get(), simhost::ViewMenuFitScene, MF_BYCOMMAND) & MF_GRAYED, 0u);
    Post(window.Pane(3), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuFitScene, 0), 0);
    EXPECT_TRUE(Contains(out.Text(), "> zoom 3 scene\n  viewport 3 Top: view moved\n")) << out.Text();
    EXPECT_EQ(window.StatusReport(), "view 4 (Top) shows the whole scene");
    Post(window.Pane(3), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuGrid, 0), 0);
    EXPECT_EQ(view.Kind(), ViewKind::Grid);
    EXPECT_EQ(view.GridNode(), host.ActiveGrid());
}

TEST_F(OculaportWindow, PerspectiveOrbitsRoundTheSelectionWithAltAndTheMiddleButton) {
    simhost::SimNode* sphere = host.GetScene().Find("Sphere01");
    host.Select({sphere});
    simhost::SimViewport& view = host.ViewportAt(3);
    const Point3 pivot = sphere->TransformAt(0).Translation();
    const Point3 eye = view.EyePosition(0);
    Keys(VK_MENU, true);
    SendMessageA(window.Pane(3), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
    Keys(VK_MENU, false);
    SendMessageA(window.Pane(3), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(160, 130));
    SendMessageA(window.Pane(3), WM_MBUTTONUP, 0, MAKELPARAM(160, 130));
    const Point3 moved = view.EyePosition(0);
    EXPECT_GT(Length(moved - eye), 1.0f) << "the eye moved";
    EXPECT_NEAR(Length(moved - pivot), Length(eye - pivot), 1e-2f) << "round the selection";
    const Matrix3 frame = view.ViewFrame(0);
    EXPECT_GT(frame.Row(1).z, 0.0f) << "world +Z stays up";
    EXPECT_NEAR(frame.Row(0).z, 0.0f, 1e-4f) << "the horizon stays level";
}

// A drag across the whole view turns it half round, as hosts orbit.
TEST_F(OculaportWindow, AnOrbitAcrossTheViewTurnsItHalfRound) {
    simhost::SimNode* sphere = host.GetScene().Find("Sphere01");
    host.Select({sphere});
    simhost::SimViewport& view = host.ViewportAt(3);
    const Point3 pivot = sphere->TransformAt(0).Translation();
    const Point3 before = view.EyePosition(0) - pivot;
    const int width = view.Window().Width();
    Keys(VK_MENU, true);
    SendMessageA(window.Pane(3), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(0, 100));
    Keys(VK_MENU, false);
    SendMessageA(window.Pane(3), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(width, 100));
    SendMessageA(window.Pane(3), WM_MBUTTONUP, 0, MAKELPARAM(width, 100));
    const Point3 after = view.EyePosition(0) - pivot;
    const float turned = std::acos((before.x * after.x + before.y * after.y) /
                                   (std::hypot(before.x, before.y) * std::hypot(after.x, after.y)));
    EXPECT_NEAR(turned, 3.14159265f, 0.01f) << "turned " << turned << " radians";
    EXPECT_EQ(window.Recorded().back(), "orbit 3 " + std::to_string(width) + " 0");
}

// Zoom to the selection frames the selected object whole in each view.
TEST_F(OculaportWindow, ZoomToTheSelectionFramesTheObject) {
    simhost::SimNode* box = host.GetScene().Find("Box01");
    host.Select({box});
    for (int view : {0, 3}) {
        SCOPED_TRACE(view);
        Post(window.Pane(view), WM_COMMAND, MAKEWPARAM(simhost::ViewMenuZoomSelection, 0), 0);
        EXPECT_TRUE(Contains(window.StatusReport(), "view " + std::to_string(view + 1) + " (") &&
                    Contains(window.StatusReport(), "zoomed to the selection"))
            << window.StatusReport();
        const simhost::SimViewport& v = host.ViewportAt(view);
        float left = 1e9f, right = -1e9f;
        for (const Point3& p : box->Object()->Innermost()->PointsAt(0)) {
            float x, y, depth;
            EXPECT_TRUE(v.Project(p * box->TransformAt(0), 0, x, y, depth)) << "a corner out of view";
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_GT(right - left, v.Window().Width() * 0.3f);
    }
}

// A scene of 20,000 nodes as a person meets it: the window's first frame
// draws every view with the panel open; the wheel zooms the top view onto
// the last box, a click selects it and the redraw shows it white.
TEST(LargeScene, TheFirstFrameDrawsAndAClickSelectsAndRedraws) {
    Host host;
    host.LoadPlugins("plugins");
    std::string text;
    constexpr int Columns = 200, Rows = 100;  // 20,000 boxes on a plane
    for (int i = 0; i < Columns * Rows; ++i)
        text += "box Box" + std::to_string(i) + " length 4 width 4 height 4 pos " + std::to_string((i % Columns) * 10) +
                " " + std::to_string((i / Columns) * 10) + " 0\n";
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "scn", 0, path);
    std::FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::string error;
    const bool loaded = host.LoadScene(path, error);
    DeleteFileA(path);
    ASSERT_TRUE(loaded) << error;
    ASSERT_EQ(host.GetScene().Nodes().size(), std::size_t(Columns * Rows));
    ASSERT_TRUE(host.OpenUtility("Oculaport"));
    HostWindow window(host);
    Capture out;
    window.TellTo(out.file);
    window.Show();
    ASSERT_NE(host.PanelPage(), nullptr) << "the panel opens with the first frame";
    EXPECT_TRUE(Shown(host.PanelPage()));
    for (int i = 0; i < 4; ++i) simhost::FitViewToScene(host, i);
    auto print = [&](int view) {
        auto canvas = std::make_unique<Canvas>(host.ViewportAt(view).Window().Width(),
                                               host.ViewportAt(view).Window().Height());
        SendMessageA(window.Pane(view), WM_PRINT, reinterpret_cast<WPARAM>(canvas->memory.get()), PRF_CLIENT);
        GdiFlush();
        return canvas;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(print(i)->Colours({0, 0, host.ViewportAt(i).Window().Width(), host.ViewportAt(i).Window().Height()}, 8), 2) << "viewport " << i << " drew nothing";

    // Zoomed about the last box until it is a dozen pixels wide.
    simhost::SimNode* last = host.GetScene().Find("Box19999");
    ASSERT_NE(last, nullptr);
    const Point3 centre = last->TransformAt(0).Translation();
    auto pixel = [&](const Point3& world) {
        ScreenPoint at{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(0).Project(world, 0, at, depth));
        return at;
    };
    for (int notch = 0; notch < 40 && pixel(centre + Point3(2, 0, 0)).x - pixel(centre).x < 6; ++notch) {
        POINT screen{pixel(centre).x, pixel(centre).y};
        ClientToScreen(window.Pane(0), &screen);
        PostMessageA(window.Pane(0), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        window.PumpWaiting();
    }
    const ScreenPoint corner = pixel(centre + Point3(2, 2, 0));
    ASSERT_GE(pixel(centre + Point3(2, 0, 0)).x - pixel(centre).x, 6) << "the wheel did not zoom in";
    // White near the corner: the selection colour, or a label's.
    auto whiteNear = [&](const Canvas& canvas) {
        const int h = host.ViewportAt(0).Window().Height();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = corner.x + dx, y = corner.y + dy;
                if (x >= 0 && y >= 0 && x < canvas.width && y < h &&
                    (canvas.bits[y * canvas.width + x] & 0xFFFFFF) == 0xFFFFFF)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(whiteNear(*print(0))) << "the box is drawn in its own colour before the click";

    PostMessageA(window.Pane(0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(corner.x, corner.y));
    PostMessageA(window.Pane(0), WM_LBUTTONUP, 0, MAKELPARAM(corner.x, corner.y));
    window.PumpWaiting();
    ASSERT_EQ(host.GetScene().Selection().size(), 1u);
    EXPECT_EQ(host.GetScene().Selection()[0]->Name(), "Box19999");
    EXPECT_TRUE(whiteNear(*print(0))) << "the redraw shows the selected box white";
    EXPECT_TRUE(Contains(window.StatusReport(), "selected Box19999")) << window.StatusReport();
    EXPECT_TRUE(Contains(out.Text(), "> select Box19999\n")) << out.Text();
}

}  // namespace
