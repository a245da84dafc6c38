// The host's custom edit field beside a spinner, driven by the keyboard and
// the focus as a person would: what it selects, takes, refuses and reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"

namespace {

// Edit fields ------------------------------------------------------------------------

// How focus comes into a spinner's edit field.
enum class Focus { ClickInTheField, SetFocusOnTheFrame, SetFocusOnTheField };

const char* Describe(Focus way) {
    switch (way) {
    case Focus::ClickInTheField: return "a click in the field";
    case Focus::SetFocusOnTheFrame: return "SetFocus on the frame";
    case Focus::SetFocusOnTheField: return "SetFocus on the field";
    }
    return "?";
}

TEST_F(ControlsTest, FocusIntoTheEditSelectsItsWholeTextAndSoDoesEveryLaterClick) {
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 5.0f, 0.1f);
    HWND field = FieldOf(IDC_EDIT_A);
    ASSERT_NE(field, nullptr);
    for (Focus way : {Focus::ClickInTheField, Focus::SetFocusOnTheFrame, Focus::SetFocusOnTheField}) {
        SCOPED_TRACE(Describe(way));
        SetFocus(Item(IDC_PUSH));
        ASSERT_EQ(GetFocus(), Item(IDC_PUSH));
        SendMessageA(field, EM_SETSEL, 5, 5);  // the caret at the end, as a person leaves it
        ASSERT_EQ(Selected(IDC_EDIT_A), "5..5 of \"5.000\"");

        switch (way) {
        case Focus::ClickInTheField:
            SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            break;
        case Focus::SetFocusOnTheFrame:
            SetFocus(Item(IDC_EDIT_A));
            break;
        case Focus::SetFocusOnTheField:
            SetFocus(field);
            break;
        }
        EXPECT_EQ(GetFocus(), field);
        EXPECT_EQ(Selected(IDC_EDIT_A), WholeTextSelected(IDC_EDIT_A));
    }

    // With focus already there and the caret moved, a click selects it all
    // again, so that what is typed next replaces the value.
    SendMessageA(field, EM_SETSEL, 3, 3);
    SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(1, 2));
    EXPECT_EQ(Selected(IDC_EDIT_A), WholeTextSelected(IDC_EDIT_A));
    EXPECT_TRUE(received.empty()) << Describe(received);
}

TEST_F(ControlsTest, TypingAfterFocusReplacesTheTextAndEnterCommitsIt) {
    struct Case {
        Focus way;
        const char* keys;
        float value;  // after Enter, clamped to 0..100
    };
    const Case cases[] = {
        {Focus::ClickInTheField, "12.5", 12.5f},
        {Focus::SetFocusOnTheFrame, "7", 7.0f},
        {Focus::SetFocusOnTheField, "250", 100.0f},
        {Focus::ClickInTheField, "-3", 0.0f},
    };
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 5.0f, 0.1f);
    HWND field = FieldOf(IDC_EDIT_A);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Describe(c.way)) + ", typed " + c.keys);
        spinner->SetSpinnerValue(5.0f, 0);
        SetFocus(Item(IDC_PUSH));
        SendMessageA(field, EM_SETSEL, 5, 5);
        received.clear();
        if (c.way == Focus::ClickInTheField) {
            SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            SendMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        } else {
            SetFocus(c.way == Focus::SetFocusOnTheFrame ? Item(IDC_EDIT_A) : field);
        }

        TypeKeys(IDC_EDIT_A, c.keys);
        EXPECT_EQ(TextOf(IDC_EDIT_A), c.keys) << "typing replaces the shown value";
        PressEnter(IDC_EDIT_A);
        EXPECT_EQ(spinner->SpinnerValue(), c.value);
        EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
        ExpectSpinnerChanges(IDC_SPIN_A, 1);
        EXPECT_EQ(Selected(IDC_EDIT_A), WholeTextSelected(IDC_EDIT_A)) << "ready for the next value";
    }

    // A second value typed straight after Enter replaces the first.
    received.clear();
    TypeKeys(IDC_EDIT_A, "42");
    PressEnter(IDC_EDIT_A);
    EXPECT_EQ(spinner->SpinnerValue(), 42.0f);
    ExpectSpinnerChanges(IDC_SPIN_A, 1);
}

// The field takes typed text when the focus leaves it, as Enter does; a
// focus that leaves untouched text, or text Escape put back, takes nothing.
TEST_F(ControlsTest, AFieldTakesItsTypedTextWhenTheFocusLeaves) {
    struct Case {
        const char* keys;
        bool escape;  // Escape before the focus leaves
        float value;  // the spinner's value after
        size_t changes;
    };
    const Case cases[] = {{"12.5", false, 12.5f, 1}, {"", false, 5.0f, 0}, {"12.5", true, 5.0f, 0},
                          {"abc", false, 5.0f, 0}};
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 5.0f, 0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys ") + c.keys + (c.escape ? " then Escape" : ""));
        spinner->SetSpinnerValue(5.0f, 0);
        SetFocus(FieldOf(IDC_EDIT_A));
        received.clear();
        TypeKeys(IDC_EDIT_A, c.keys);
        if (c.escape) {
            SendMessageA(FieldOf(IDC_EDIT_A), WM_KEYDOWN, VK_ESCAPE, 0);
            SendMessageA(FieldOf(IDC_EDIT_A), WM_CHAR, VK_ESCAPE, 0);
        }
        SetFocus(Item(IDC_PUSH));
        EXPECT_EQ(spinner->SpinnerValue(), c.value);
        ExpectSpinnerChanges(IDC_SPIN_A, c.changes);
        EXPECT_EQ(TextOf(IDC_EDIT_A), c.value == 5.0f ? "5.000" : "12.500") << "the field shows the value in use";
    }
}

// A host that plays what a person does takes the typed text itself.
TEST_F(ControlsTest, AHostsFilterTakesTypedTextInsteadOfTheSpinner) {
    struct Taken {
        HWND spinner = nullptr;
        std::string text;
        bool take = true;
    } taken;
    SetTypedTextFilter(
        [](void* context, HWND spinner, const char* text) {
            auto& t = *static_cast<Taken*>(context);
            t.spinner = spinner;
            t.text = text;
            return t.take;
        },
        &taken);
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 5.0f, 0.1f);
    for (bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken by the host" : "left to the spinner");
        taken = {nullptr, "", take};
        spinner->SetSpinnerValue(5.0f, 0);
        SetFocus(FieldOf(IDC_EDIT_A));
        TypeKeys(IDC_EDIT_A, "7");
        SetFocus(Item(IDC_PUSH));
        EXPECT_EQ(taken.spinner, Item(IDC_SPIN_A));
        EXPECT_EQ(taken.text, "7");
        EXPECT_EQ(spinner->SpinnerValue(), take ? 5.0f : 7.0f);
    }
    SetTypedTextFilter(nullptr, nullptr);
}

TEST_F(ControlsTest, TextThatIsNotANumberIsRefusedRestoredAndReported) {
    struct Case {
        const char* keys;
        const char* report;  // none: the text is taken
    };
    const Case cases[] = {
        {"abc", "SpinnerTextRefused(102, \"abc\")"},
        {"5.012.5", "SpinnerTextRefused(102, \"5.012.5\")"},
        {"12abc", "SpinnerTextRefused(102, \"12abc\")"},
        {"\b", "SpinnerTextRefused(102, \"\")"},  // the selected text deleted
        {"inf", "SpinnerTextRefused(102, \"inf\")"},
        {"say \"3\" \\", "SpinnerTextRefused(102, \"say \\\"3\\\" \\\\\")"},
        {"12.5", nullptr},
    };
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 5.0f, 0.1f);
    HWND field = FieldOf(IDC_EDIT_A);
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + ::testing::PrintToString(std::string(c.keys)));
        spinner->SetSpinnerValue(5.0f, 0);
        SetFocus(Item(IDC_PUSH));
        SetFocus(field);
        received.clear();
        std::vector<std::string> calls;
        SetLibraryCallObserver(RecordCall, &calls);
        TypeKeys(IDC_EDIT_A, c.keys);
        PressEnter(IDC_EDIT_A);
        SetLibraryCallObserver(nullptr, nullptr);

        if (c.report) {
            EXPECT_EQ(calls, std::vector<std::string>{c.report}) << Lines(calls);
            EXPECT_EQ(spinner->SpinnerValue(), 5.0f);
            EXPECT_EQ(TextOf(IDC_EDIT_A), "5.000") << "the shown value comes back";
            EXPECT_TRUE(received.empty()) << Describe(received);
        } else {
            EXPECT_EQ(calls, std::vector<std::string>{}) << Lines(calls);
            EXPECT_EQ(spinner->SpinnerValue(), 12.5f);
            ExpectSpinnerChanges(IDC_SPIN_A, 1);
        }
        EXPECT_EQ(Selected(IDC_EDIT_A), WholeTextSelected(IDC_EDIT_A));
    }

    // A disabled spinner takes no text, so it refuses none either.
    spinner->EnableSpinner(0);
    std::vector<std::string> calls;
    SetLibraryCallObserver(RecordCall, &calls);
    Type(IDC_EDIT_A, "abc", EnterKey::KeyDown);
    SetLibraryCallObserver(nullptr, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{}) << Lines(calls);
}

}  // namespace
