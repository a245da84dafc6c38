// The host's spinner control, driven by window messages as a person would:
// its value, its arrows and drags, and what it tells its dialog.

#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace {

// Spinners ------------------------------------------------------------------------

TEST_F(ControlsTest, SetupKeepsTheGivenStateAndTellsNobody) {
    // Two of the rows hold a value outside their own range. Setup must keep it as given: 12.5 in
    // the range -10 to 10 stays 12.5 and is shown as "12.500", because clamping belongs to later
    // changes.
    struct Case {
        float minimum, maximum, value, scale;
        const char* shown;
    };
    const Case cases[] = {
        {0.001f, 999999.0f, 0.0f, 0.001f, "0.000"},  // starts below its minimum
        {0.0f, 999999.0f, 5.0f, 0.1f, "5.000"},
        {-10.0f, 10.0f, 12.5f, 0.5f, "12.500"},  // starts above its maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        unique_spinner spinner = SpinnerA(c.minimum, c.maximum, c.value, c.scale);
        ASSERT_NE(spinner.get(), nullptr);
        EXPECT_EQ(spinner->SpinnerValue(), c.value);
        EXPECT_EQ(spinner->SpinnerMinimum(), c.minimum);
        EXPECT_EQ(spinner->SpinnerMaximum(), c.maximum);
        EXPECT_EQ(spinner->SpinnerScale(), c.scale);
        EXPECT_TRUE(spinner->IsSpinnerEnabled());
        EXPECT_EQ(TextOf(IDC_EDIT_A), c.shown);
        // The spinner answers this message with the handle of the edit it is tied to, so this
        // shows the tie from the spinner's side.
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(Item(IDC_SPIN_A), SpinnerEditMessage, 0, 0)), Item(IDC_EDIT_A));
    }
    EXPECT_TRUE(received.empty()) << Describe(received);
}

TEST_F(ControlsTest, TypedValueIsClampedShownAndTold) {
    struct Case {
        const char* typed;
        float value;  // after Enter
        size_t told;
    };
    // Refused text leaves this value in place. It lies inside the range and differs from both
    // limits, so a clamp can't pass for a refusal.
    const float start = 10.0f;
    // A number out of range is accepted and clamped, even 1e40, which no float can hold. Text that
    // is not wholly a finite number is refused and tells nobody, so "12abc" does not become 12.
    const Case cases[] = {
        {"250", 250.0f, 1},
        {" 7.5 ", 7.5f, 1},
        {"10", 10.0f, 1},  // the shown value again is still a change to tell
        {"0", 0.001f, 1},
        {"-3", 0.001f, 1},
        {"5000000", 999999.0f, 1},
        {"1e40", 999999.0f, 1},
        {"abc", start, 0},
        {"12abc", start, 0},
        {"", start, 0},
        {"nan", start, 0},
        {"inf", start, 0},
    };
    unique_spinner spinner = SpinnerA(0.001f, 999999.0f, 0.0f, 0.001f);
    // Enter may reach the edit as either message, and each on its own must commit the text.
    for (EnterKey key : {EnterKey::Char, EnterKey::KeyDown}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("typed \"") + c.typed + (key == EnterKey::Char ? "\", WM_CHAR" : "\", WM_KEYDOWN"));
            // Set without notice, then cleared, so that the count below holds just what the typing
            // caused.
            spinner->SetSpinnerValue(start, 0);
            received.clear();
            Type(IDC_EDIT_A, c.typed, key);
            EXPECT_EQ(spinner->SpinnerValue(), c.value);
            // Holds for refused text too: after "abc" the field must show the value 10 again, not
            // what was typed.
            EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
            ExpectSpinnerChanges(IDC_SPIN_A, c.told);
        }
    }
}

TEST_F(ControlsTest, KeyboardEnterInTheFieldCommitsOnce) {
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 1.0f, 0.1f);
    // The edit is a window with a child of its own, and keyboard messages go to that child.
    HWND field = GetWindow(Item(IDC_EDIT_A), GW_CHILD);
    ASSERT_NE(field, nullptr);
    // Without this answer the dialog manager would take Enter for the default button and the field
    // would never see it.
    EXPECT_TRUE(SendMessageA(field, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);

    SetWindowTextA(field, "42");
    // One real key press brings all three messages. Since WM_KEYDOWN and WM_CHAR can each commit
    // alone, the pair must still tell the dialog just once.
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(field, WM_CHAR, VK_RETURN, 0);
    SendMessageA(field, WM_KEYUP, VK_RETURN, 0);

    EXPECT_EQ(spinner->SpinnerValue(), 42.0f);
    EXPECT_EQ(TextOf(IDC_EDIT_A), "42.000");
    ExpectSpinnerChanges(IDC_SPIN_A, 1);
}

TEST_F(ControlsTest, ArrowsStepByTheScaleAndClampAtBothEnds) {
    struct Case {
        float start;
        bool upper;
        float value;
    };
    // The step is added first and the result clamped after: 9.8 + 0.5 = 10.3 becomes 10, and -4 +
    // 0.5 = -3.5 becomes 0.
    const Case cases[] = {
        {5.0f, true, 5.5f},  {5.0f, false, 4.5f}, {9.8f, true, 10.0f}, {10.0f, true, 10.0f},
        {0.2f, false, 0.0f}, {0.0f, false, 0.0f}, {-4.0f, true, 0.0f},  // from below the range into it
    };
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 0.0f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.upper ? " up" : " down"));
        spinner->SetSpinnerValue(c.start, 0);
        received.clear();
        ClickArrow(IDC_SPIN_A, c.upper);
        EXPECT_FLOAT_EQ(spinner->SpinnerValue(), c.value);
        EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
        // A click at a limit is told as well, though 10 stays 10.
        ExpectSpinnerChanges(IDC_SPIN_A, 1);
    }
}

TEST_F(ControlsTest, DragStepsByTheScalePerPixel) {
    struct Case {
        std::vector<int> offsets;
        float value;
        size_t told;
    };
    // Offsets are vertical pixels from the point of the press, negative for up. So -1, -2, -3
    // makes three pixels in all, 5 + 3 * 0.1 = 5.3, and not six; each move that changes the value
    // is told once.
    const Case cases[] = {
        {{-10}, 6.0f, 1},
        {{20}, 3.0f, 1},
        {{-1, -2, -3}, 5.3f, 3},
        {{-10, 0}, 5.0f, 2},  // up and back: no arrow step when let go
        {{-100}, 10.0f, 1},
        {{100}, 0.0f, 1},
    };
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offsets));
        spinner->SetSpinnerValue(5.0f, 0);
        received.clear();
        Drag(IDC_SPIN_A, c.offsets);
        // A step of 0.1 has no exact binary form, so the sum is compared with a tolerance.
        EXPECT_NEAR(spinner->SpinnerValue(), c.value, 1e-5f);
        EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
        ExpectSpinnerChanges(IDC_SPIN_A, c.told);
    }
}

TEST_F(ControlsTest, MouseMovesWithoutTheButtonChangeNothing) {
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 0.1f);
    // The button flag is set, but no press came before it, so there is no drag to continue.
    SendMessageA(Item(IDC_SPIN_A), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(Item(IDC_SPIN_A), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 8));
    // The pointer is 38 pixels above the press, but the message says that the button is up.
    SendMessageA(Item(IDC_SPIN_A), WM_MOUSEMOVE, 0, MAKELPARAM(2, -30));
    // Same height as the press, and just vertical distance counts as steps.
    SendMessageA(Item(IDC_SPIN_A), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 8));  // sideways
    EXPECT_EQ(spinner->SpinnerValue(), 5.0f);
    EXPECT_TRUE(received.empty()) << Describe(received);
}

TEST_F(ControlsTest, SetSpinnerValueTellsOnlyWhenAsked) {
    struct Case {
        float value;
        int notify;
        const char* shown;
        size_t told;
    };
    // Unlike typing, clicks and drags, this call does not clamp. The second row sets the value
    // already held and is still told. The float nearest 0.0005 lies slightly above it, so three
    // decimals round it up to "0.001".
    const Case cases[] = {
        {250.0f, 0, "250.000", 0},
        {250.0f, 1, "250.000", 1},
        {2000000.0f, 0, "2000000.000", 0},  // above the maximum, kept as given
        {0.0005f, 1, "0.001", 1},           // below the minimum, kept as given
    };
    unique_spinner spinner = SpinnerA(0.001f, 999999.0f, 0.0f, 0.001f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        received.clear();
        spinner->SetSpinnerValue(c.value, c.notify);
        EXPECT_EQ(spinner->SpinnerValue(), c.value);
        EXPECT_EQ(TextOf(IDC_EDIT_A), c.shown);
        ExpectSpinnerChanges(IDC_SPIN_A, c.told);
        // The change message carries nothing in the high word of wParam.
        for (const Received& r : received) EXPECT_EQ(HIWORD(r.wParam), 0);
    }
}

TEST_F(ControlsTest, EachSpinnerTellsItsOwnIdAndShowsInItsOwnEdit) {
    unique_spinner first = SpinnerA(0.0f, 10.0f, 1.0f, 1.0f);
    unique_spinner second(SetupFloatSpinner(dialog, IDC_SPIN_B, IDC_EDIT_B, 0.0f, 10.0f, 2.0f, 1.0f));
    ASSERT_NE(second.get(), nullptr);

    ClickArrow(IDC_SPIN_B, true);
    EXPECT_EQ(second->SpinnerValue(), 3.0f);
    EXPECT_EQ(first->SpinnerValue(), 1.0f);
    EXPECT_EQ(TextOf(IDC_EDIT_B), "3.000");
    EXPECT_EQ(TextOf(IDC_EDIT_A), "1.000");
    ExpectSpinnerChanges(IDC_SPIN_B, 1);

    // Drops the second spinner's message, so the next count belongs to the first spinner alone.
    received.clear();
    Type(IDC_EDIT_A, "4", EnterKey::Char);
    EXPECT_EQ(first->SpinnerValue(), 4.0f);
    EXPECT_EQ(second->SpinnerValue(), 3.0f);
    ExpectSpinnerChanges(IDC_SPIN_A, 1);
}

TEST_F(ControlsTest, DisabledSpinnerAndEditTakeNoChange) {
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 1.0f);
    spinner->EnableSpinner(0);
    EXPECT_FALSE(spinner->IsSpinnerEnabled());
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SPIN_A)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_EDIT_A)));

    // Disabling a window stops user input, not messages sent to it directly. These therefore reach
    // the controls, which have to refuse them on their own.
    ClickArrow(IDC_SPIN_A, true);
    Drag(IDC_SPIN_A, {-5});
    Type(IDC_EDIT_A, "7", EnterKey::KeyDown);
    EXPECT_EQ(spinner->SpinnerValue(), 5.0f);
    EXPECT_TRUE(received.empty()) << Describe(received);

    spinner->EnableSpinner(1);
    EXPECT_TRUE(spinner->IsSpinnerEnabled());
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_SPIN_A)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_EDIT_A)));
    // One step from 5 to 6 also shows that the refused click and drag left nothing pending.
    ClickArrow(IDC_SPIN_A, true);
    EXPECT_EQ(spinner->SpinnerValue(), 6.0f);
    ExpectSpinnerChanges(IDC_SPIN_A, 1);
}

TEST_F(ControlsTest, SetSpinnerScaleChangesTheStep) {
    unique_spinner spinner = SpinnerA(0.0f, 1000.0f, 250.0f, 0.001f);
    spinner->SetSpinnerScale(0.25f);
    EXPECT_EQ(spinner->SpinnerScale(), 0.25f);
    ClickArrow(IDC_SPIN_A, false);
    // 250 - 0.25 = 249.75, then four pixels up add 4 * 0.25 = 1. Quarters are exact in binary, so
    // plain equality holds.
    EXPECT_EQ(spinner->SpinnerValue(), 249.75f);
    Drag(IDC_SPIN_A, {-4});
    EXPECT_EQ(spinner->SpinnerValue(), 250.75f);
}

TEST_F(ControlsTest, DialogDestroyedWhileToldOfAChange) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the fixture as their
        // argument.
        void (*act)(ControlsTest&);
    };
    const Case cases[] = {
        {"arrow click", [](ControlsTest& t) { t.ClickArrow(IDC_SPIN_A, true); }},
        {"drag", [](ControlsTest& t) { t.Drag(IDC_SPIN_A, {-3, -6}); }},
        {"typed, WM_CHAR", [](ControlsTest& t) { t.Type(IDC_EDIT_A, "2", EnterKey::Char); }},
        {"typed, WM_KEYDOWN", [](ControlsTest& t) { t.Type(IDC_EDIT_A, "2", EnterKey::KeyDown); }},
        {"keyboard in the field",
         [](ControlsTest& t) {
             HWND field = GetWindow(t.Item(IDC_EDIT_A), GW_CHILD);
             SetWindowTextA(field, "2");
             SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
         }},
        {"button click",
         [](ControlsTest& t) {
             SendMessageA(t.Item(IDC_PUSH), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
             SendMessageA(t.Item(IDC_PUSH), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
         }},
        {"BM_CLICK", [](ControlsTest& t) { SendMessageA(t.Item(IDC_CHECK), BM_CLICK, 0, 0); }},
    };
    // Taken before any spinner is made here, so each round must bring the count back to this
    // number.
    const int baseline = ControlInterfacesLive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends with the dialog destroyed, so the next one needs a new one, recording
        // into the same list.
        if (!IsWindow(dialog))
            dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr,
                                        RecordingProc, reinterpret_cast<LPARAM>(&received));
        ASSERT_NE(dialog, nullptr);
        // The tie outlives the interface: no one holds the spinner when it tells.
        ReleaseISpinner(SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.0f, 10.0f, 1.0f, 1.0f));
        received.clear();
        // Set just around the action, so that the window dies inside the control's own call to its
        // dialog, with the control's code still on the stack.
        destroyDialogWhenTold = true;
        c.act(*this);
        destroyDialogWhenTold = false;
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(received.size(), 1u) << Describe(received);
        // Nobody here releases the interface a second time; the end of the windows alone must free
        // what the tie kept.
        EXPECT_EQ(ControlInterfacesLive(), baseline);
    }
}

}  // namespace
