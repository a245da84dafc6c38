// The window's views: the view menu and the names a view draws, clicks that
// select, and the keys, wheel and drags that navigate a view and fit the scene.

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

}  // namespace
