// What else the host's controls library gives: the interfaces it hands out and
// counts, the report of every call to its observer, its window classes, the
// colour manager and the centring of a window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"

namespace {

// Interfaces ------------------------------------------------------------------------

TEST_F(ControlsTest, InterfacesAreCountedUntilReleasedBeforeOrAfterTheDialogGoes) {
    for (bool afterDestroy : {false, true}) {
        SCOPED_TRACE(afterDestroy ? "released after the dialog is destroyed" : "released while it stands");
        if (!IsWindow(dialog))
            dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr,
                                        RecordingProc, reinterpret_cast<LPARAM>(&received));
        // Counts are compared with this start, not with zero, so interfaces alive elsewhere do not
        // disturb the test.
        const int baseline = ControlInterfacesLive();
        ISpinnerControl* setUp = SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.0f, 10.0f, 3.0f, 1.0f);
        // A second interface on the same spinner counts for itself, as `temporary` does beside
        // `pick` on the button: two windows give four interfaces, hence baseline + 4, and + 3 once
        // `temporary` is released.
        ISpinnerControl* got = GetISpinner(Item(IDC_SPIN_A));
        ICustButton* pick = GetICustButton(Item(IDC_CHECK));
        ICustButton* temporary = GetICustButton(Item(IDC_CHECK));
        ASSERT_TRUE(setUp && got && pick && temporary);
        pick->SetButtonKind(CheckButtonKind);
        pick->SetButtonChecked(1);
        EXPECT_EQ(ControlInterfacesLive(), baseline + 4);
        ReleaseICustButton(temporary);
        EXPECT_EQ(ControlInterfacesLive(), baseline + 3);

        if (afterDestroy) {
            // Three interfaces are still held when their windows go. They must keep the value 3
            // and the checked state, accept the writes below without a window, and still be
            // released one by one.
            DestroyWindow(dialog);
            // What the interfaces held is still there to read.
            EXPECT_EQ(got->SpinnerValue(), 3.0f);
            EXPECT_EQ(pick->IsButtonChecked(), 1);
            setUp->SetSpinnerValue(4.0f, 1);
            pick->SetButtonChecked(0);
        }
        ReleaseISpinner(setUp);
        ReleaseISpinner(got);
        ReleaseICustButton(pick);
        EXPECT_EQ(ControlInterfacesLive(), baseline);
    }
}


TEST_F(ControlsTest, WindowsOfAnotherClassGiveNoInterface) {
    const int baseline = ControlInterfacesLive();
    std::vector<std::string> calls;
    SetLibraryCallObserver(RecordCall, &calls);
    EXPECT_EQ(GetISpinner(Item(IDC_CHECK)), nullptr);
    EXPECT_EQ(GetISpinner(nullptr), nullptr);
    EXPECT_EQ(GetICustButton(Item(IDC_SPIN_A)), nullptr);
    EXPECT_EQ(GetICustButton(nullptr), nullptr);
    // The ids are swapped, so the edit field stands where the spinner should; the next call names
    // id 999 instead. Neither may hand out an interface, and the reports of both end in "-> none".
    EXPECT_EQ(SetupFloatSpinner(dialog, IDC_EDIT_A, IDC_SPIN_A, 0.0f, 1.0f, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(SetupFloatSpinner(dialog, 999, IDC_EDIT_A, 0.0f, 1.0f, 0.0f, 1.0f), nullptr);
    // Releasing null is allowed and is still reported, but it must not lower the count that is
    // compared with the baseline below.
    ReleaseISpinner(nullptr);
    ReleaseICustButton(nullptr);
    // The observer holds a pointer to the local `calls`, so it has to be taken off before this
    // test returns.
    SetLibraryCallObserver(nullptr, nullptr);
    EXPECT_EQ(ControlInterfacesLive(), baseline);
    // The reports say nothing was handed out, so that the host counts none.
    const std::vector<std::string> expected = {
        "GetISpinner(none)",
        "GetISpinner(none)",
        "GetICustButton(none)",
        "GetICustButton(none)",
        "SetupFloatSpinner(dialog, 101, 102, min 0, max 1, value 0, scale 1 -> none)",
        "SetupFloatSpinner(dialog, 999, 101, min 0, max 1, value 0, scale 1 -> none)",
        "ReleaseISpinner(none)",
        "ReleaseICustButton(none)",
    };
    EXPECT_EQ(calls, expected) << Lines(calls);
}

// Reports ------------------------------------------------------------------------
TEST_F(ControlsTest, EveryCallAPluginMakesIsReported) {
    std::vector<std::string> calls;
    SetLibraryCallObserver(RecordCall, &calls);

    ISpinnerControl* spinner = SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.001f, 999999.0f, 0.0f, 0.001f);
    spinner->EnableSpinner(1);
    // The report writes a value with three decimals, 250.000, but the scale below as plain 0.25;
    // the expected lines depend on both forms.
    spinner->SetSpinnerValue(250.0f, 0);
    spinner->SetSpinnerScale(0.25f);
    // This getter and SpinnerScale have no line in the expected list, nor has IsButtonChecked
    // further down, while SpinnerValue does have one. A change to what is reported must keep the
    // list in step.
    spinner->IsSpinnerEnabled();
    spinner->SpinnerScale();
    ClickArrow(IDC_SPIN_A, true);  // a person's change is no plug-in call
    spinner->SpinnerValue();
    ReleaseISpinner(spinner);
    ICustButton* button = GetICustButton(Item(IDC_CHECK));
    button->SetButtonKind(1);
    IColorManager* colours = GetColorManager();
    // The argument is worked out first, so GetColorManager and ColorByIndex are reported ahead of
    // SetButtonHighlight.
    button->SetButtonHighlight(colours->ColorByIndex(4));
    button->SetButtonChecked(1);
    button->IsButtonChecked();
    button->SetButtonImages(nullptr, 0, 0, 0, 0, 35, 18);
    button->SetButtonTooltip(true, "Help");
    ReleaseICustButton(button);
    CenterWindow(dialog, nullptr);
    // Taken off before the colour is asked for again below; otherwise that second GetColorManager
    // and ColorByIndex would be added to `calls`.
    SetLibraryCallObserver(nullptr, nullptr);

    char highlight[64];
    // The colour is read at run time and put into the expected line, so the test does not fix what
    // the highlight looks like.
    COLORREF colour = GetColorManager()->ColorByIndex(4);
    std::snprintf(highlight, sizeof highlight, "SetButtonHighlight(110, RGB(%d, %d, %d))", GetRValue(colour),
                  GetGValue(colour), GetBValue(colour));
    const std::vector<std::string> expected = {
        "SetupFloatSpinner(dialog, 102, 101, min 0.001, max 999999, value 0, scale 0.001)",
        "EnableSpinner(102, 1)",
        "SetSpinnerValue(102, 250.000, notify 0)",
        "SetSpinnerScale(102, 0.25)",
        "SpinnerValue(102)",
        "ReleaseISpinner(102)",
        "GetICustButton(110)",
        "SetButtonKind(110, 1)",
        "GetColorManager()",
        "ColorByIndex(4)",
        highlight,
        "SetButtonChecked(110, 1)",
        "SetButtonImages(110, none, 0, 0, 0, 0, 35 x 18)",
        "SetButtonTooltip(110, on, \"Help\")",
        "ReleaseICustButton(110)",
        "CenterWindow(window, none)",
    };
    EXPECT_EQ(calls, expected) << Lines(calls);
}

// Classes, colours, centring --------------------------------------------------------

TEST(ControlClasses, AreGlobalClassesOfTheLibraryUsableFromAnyModule) {
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr))) << "registering again is harmless";
    HMODULE library = GetModuleHandleA("hostsdk.dll");
    ASSERT_NE(library, nullptr);
    for (const char* name : {CustButtonClass, CustEditClass, SpinnerControlClass}) {
        SCOPED_TRACE(name);
        WNDCLASSEXA found{};
        found.cbSize = sizeof found;
        // The lookup goes through the test program's module, although the DLL registered the
        // class; CS_GLOBALCLASS is what makes it visible from there.
        ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), name, &found));
        EXPECT_TRUE(found.style & CS_GLOBALCLASS);
        HWND window = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                                      nullptr);
        ASSERT_NE(window, nullptr);
        // GCLP_HMODULE names the module that registered the class. It must be the DLL, even though
        // the program's own handle was passed both to InitCustomControls and to CreateWindowExA.
        EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(window, GCLP_HMODULE)), library);
        DestroyWindow(window);
    }
}

TEST(ColorManager, GivesTheSameHighlightEveryTime) {
    IColorManager* colours = GetColorManager();
    ASSERT_NE(colours, nullptr);
    // Repeated calls give the same object, and no caller here releases it.
    EXPECT_EQ(GetColorManager(), colours);
    COLORREF highlight = colours->ColorByIndex(4);
    EXPECT_EQ(colours->ColorByIndex(4), highlight);
    EXPECT_NE(highlight, colours->ColorByIndex(0)) << "the highlight stands out from the panel";
    EXPECT_NE(highlight, GetSysColor(COLOR_BTNFACE));
}

// Screen coordinates, also for a child window; all zeros if the window is gone.
RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A bare WS_POPUP has no border or caption, so its window rectangle is exactly the size asked for.
// It is created hidden, and the caller destroys it.
HWND Popup(int x, int y, int width, int height, HWND owner = nullptr) {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, width, height, owner, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

TEST(CenterWindow, PutsTheWindowInTheMiddleOfItsParent) {
    struct Case {
        const char* name;
        RECT parent;  // none when empty: the work area
        SIZE window;
    };
    const Case cases[] = {
        {"parent larger", {100, 80, 500, 380}, {200, 100}},
        {"parent smaller", {300, 300, 400, 350}, {200, 100}},
        {"odd sizes", {11, 13, 312, 214}, {51, 31}},
        {"no parent", {}, {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty rectangle has left and right both 0, which marks the case without a parent.
        bool hasParent = c.parent.right > c.parent.left;
        HWND parent = hasParent ? Popup(c.parent.left, c.parent.top, c.parent.right - c.parent.left,
                                        c.parent.bottom - c.parent.top)
                                : nullptr;
        HWND window = Popup(0, 0, c.window.cx, c.window.cy, parent);
        ASSERT_NE(window, nullptr);
        RECT area = c.parent;
        if (!hasParent) SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);

        CenterWindow(window, parent);

        RECT placed = RectOf(window);
        // For "parent larger", 100 + (400 - 200) / 2 = 200 and 80 + (300 - 100) / 2 = 180. For
        // "parent smaller" the difference is negative: 300 + (100 - 200) / 2 = 250, so the window
        // sticks out evenly on both sides and is not pushed back inside.
        EXPECT_EQ(placed.left, area.left + ((area.right - area.left) - c.window.cx) / 2);
        EXPECT_EQ(placed.top, area.top + ((area.bottom - area.top) - c.window.cy) / 2);
        EXPECT_EQ(placed.right - placed.left, c.window.cx);
        EXPECT_EQ(placed.bottom - placed.top, c.window.cy);
        // The window goes before its owner, since destroying an owner takes its owned windows
        // along.
        DestroyWindow(window);
        if (parent) DestroyWindow(parent);
    }
}

TEST(CenterWindow, PlacesAChildInItsParentsCoordinates) {
    HWND parent = Popup(120, 90, 300, 200);
    ASSERT_NE(parent, nullptr);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 40, parent, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    ASSERT_NE(child, nullptr);
    // A child is positioned relative to its parent's client area, so CenterWindow has to convert.
    // The right place is 120 + (300 - 100) / 2 = 220 on the screen, which is 100 inside the
    // parent; passing 220 on unconverted would put the child at 340.
    CenterWindow(child, parent);
    RECT outer = RectOf(parent);
    RECT placed = RectOf(child);
    EXPECT_EQ(placed.left, outer.left + ((outer.right - outer.left) - 100) / 2);
    EXPECT_EQ(placed.top, outer.top + ((outer.bottom - outer.top) - 40) / 2);
    // Takes the child with it.
    DestroyWindow(parent);
}

}  // namespace
