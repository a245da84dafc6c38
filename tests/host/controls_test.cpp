// The host's custom controls, driven by window messages as a person would,
// in a dialog made from this test program's own template.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "owners.h"
#include "controls_dialog.h"

namespace {

void ReleaseSpinner(ISpinnerControl* spinner) { ReleaseISpinner(spinner); }
using unique_spinner = winkit::unique_any<ISpinnerControl*, decltype(&ReleaseSpinner), ReleaseSpinner>;
void ReleaseButton(ICustButton* button) { ReleaseICustButton(button); }
using unique_button = winkit::unique_any<ICustButton*, decltype(&ReleaseButton), ReleaseButton>;


struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::string Describe(const std::vector<Received>& received) {
    std::string text;
    for (const Received& r : received) {
        char line[96];
        std::snprintf(line, sizeof line, "%s id %u code %u\n", r.message == WM_COMMAND ? "WM_COMMAND" : "0x658",
                      LOWORD(r.wParam), HIWORD(r.wParam));
        text += line;
    }
    return text.empty() ? "nothing\n" : text;
}

// As a panel's Close button does: the dialog goes while a control tells it.
bool destroyDialogWhenTold = false;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* received = reinterpret_cast<std::vector<Received>*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (received && (message == SpinnerChangeMessage || message == WM_COMMAND)) {
        received->push_back({message, wParam, lParam});
        if (destroyDialogWhenTold) DestroyWindow(dialog);
        return TRUE;
    }
    return FALSE;
}

enum class EnterKey { Char, KeyDown };

class ControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, RecordingProc,
                                    reinterpret_cast<LPARAM>(&received));
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }

    HWND Item(int id) { return GetDlgItem(dialog, id); }
    std::string TextOf(int id) {
        char text[128] = {};
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    unique_spinner SpinnerA(float minimum, float maximum, float value, float scale) {
        return unique_spinner(SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, minimum, maximum, value, scale));
    }

    void ClickArrow(int spinnerId, bool upper) {
        HWND spinner = Item(spinnerId);
        RECT client;
        GetClientRect(spinner, &client);
        LPARAM at = MAKELPARAM(client.right / 2, upper ? 1 : client.bottom - 2);
        SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(spinner, WM_LBUTTONUP, 0, at);
    }
    // Presses in the middle, moves to each offset from there (negative is up)
    // with the button held, and lets go at the last.
    void Drag(int spinnerId, const std::vector<int>& offsets) {
        HWND spinner = Item(spinnerId);
        RECT client;
        GetClientRect(spinner, &client);
        int x = client.right / 2;
        int y = client.bottom / 2;
        SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        for (int offset : offsets) SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + offset));
        SendMessageA(spinner, WM_LBUTTONUP, 0, MAKELPARAM(x, y + (offsets.empty() ? 0 : offsets.back())));
    }
    void Type(int editId, const char* text, EnterKey key) {
        SetWindowTextA(Item(editId), text);
        if (key == EnterKey::Char)
            SendMessageA(Item(editId), WM_CHAR, VK_RETURN, 0);
        else
            SendMessageA(Item(editId), WM_KEYDOWN, VK_RETURN, 0);
    }
    // Every message received is the spinner's change message with its id.
    void ExpectSpinnerChanges(int spinnerId, size_t count) {
        ASSERT_EQ(received.size(), count) << Describe(received);
        for (const Received& r : received) {
            EXPECT_EQ(r.message, SpinnerChangeMessage) << Describe(received);
            EXPECT_EQ(LOWORD(r.wParam), spinnerId) << Describe(received);
            EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(Item(spinnerId)));
        }
    }
    // The real EDIT inside a "CustEdit" frame, where the keyboard goes.
    HWND FieldOf(int editId) { return GetWindow(Item(editId), GW_CHILD); }
    // Characters as the keyboard makes them, one WM_CHAR each.
    void TypeKeys(int editId, const char* keys) {
        for (const char* c = keys; *c; ++c) SendMessageA(FieldOf(editId), WM_CHAR, static_cast<unsigned char>(*c), 0);
    }
    void PressEnter(int editId) {
        HWND field = FieldOf(editId);
        SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
        if (IsWindow(field)) SendMessageA(field, WM_CHAR, VK_RETURN, 0);
        if (IsWindow(field)) SendMessageA(field, WM_KEYUP, VK_RETURN, 0);
    }
    std::string Selected(int editId) {
        DWORD start = 0, end = 0;
        SendMessageA(FieldOf(editId), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::to_string(start) + ".." + std::to_string(end) + " of \"" + TextOf(editId) + "\"";
    }
    std::string WholeTextSelected(int editId) {
        return "0.." + std::to_string(TextOf(editId).size()) + " of \"" + TextOf(editId) + "\"";
    }
    static std::string Shown(float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", value);
        return text;
    }

    HWND dialog = nullptr;
    std::vector<Received> received;
};

// Spinners ------------------------------------------------------------------------

TEST_F(ControlsTest, SetupKeepsTheGivenStateAndTellsNobody) {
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
    const float start = 10.0f;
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
    for (EnterKey key : {EnterKey::Char, EnterKey::KeyDown}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("typed \"") + c.typed + (key == EnterKey::Char ? "\", WM_CHAR" : "\", WM_KEYDOWN"));
            spinner->SetSpinnerValue(start, 0);
            received.clear();
            Type(IDC_EDIT_A, c.typed, key);
            EXPECT_EQ(spinner->SpinnerValue(), c.value);
            EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
            ExpectSpinnerChanges(IDC_SPIN_A, c.told);
        }
    }
}

TEST_F(ControlsTest, KeyboardEnterInTheFieldCommitsOnce) {
    unique_spinner spinner = SpinnerA(0.0f, 100.0f, 1.0f, 0.1f);
    HWND field = GetWindow(Item(IDC_EDIT_A), GW_CHILD);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(SendMessageA(field, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS);

    SetWindowTextA(field, "42");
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
        ExpectSpinnerChanges(IDC_SPIN_A, 1);
    }
}

TEST_F(ControlsTest, DragStepsByTheScalePerPixel) {
    struct Case {
        std::vector<int> offsets;
        float value;
        size_t told;
    };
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
        EXPECT_NEAR(spinner->SpinnerValue(), c.value, 1e-5f);
        EXPECT_EQ(TextOf(IDC_EDIT_A), Shown(c.value));
        ExpectSpinnerChanges(IDC_SPIN_A, c.told);
    }
}

TEST_F(ControlsTest, MouseMovesWithoutTheButtonChangeNothing) {
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 0.1f);
    SendMessageA(Item(IDC_SPIN_A), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(Item(IDC_SPIN_A), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 8));
    SendMessageA(Item(IDC_SPIN_A), WM_MOUSEMOVE, 0, MAKELPARAM(2, -30));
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

    ClickArrow(IDC_SPIN_A, true);
    Drag(IDC_SPIN_A, {-5});
    Type(IDC_EDIT_A, "7", EnterKey::KeyDown);
    EXPECT_EQ(spinner->SpinnerValue(), 5.0f);
    EXPECT_TRUE(received.empty()) << Describe(received);

    spinner->EnableSpinner(1);
    EXPECT_TRUE(spinner->IsSpinnerEnabled());
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_SPIN_A)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_EDIT_A)));
    ClickArrow(IDC_SPIN_A, true);
    EXPECT_EQ(spinner->SpinnerValue(), 6.0f);
    ExpectSpinnerChanges(IDC_SPIN_A, 1);
}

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

TEST_F(ControlsTest, SetSpinnerScaleChangesTheStep) {
    unique_spinner spinner = SpinnerA(0.0f, 1000.0f, 250.0f, 0.001f);
    spinner->SetSpinnerScale(0.25f);
    EXPECT_EQ(spinner->SpinnerScale(), 0.25f);
    ClickArrow(IDC_SPIN_A, false);
    EXPECT_EQ(spinner->SpinnerValue(), 249.75f);
    Drag(IDC_SPIN_A, {-4});
    EXPECT_EQ(spinner->SpinnerValue(), 250.75f);
}

TEST_F(ControlsTest, DialogDestroyedWhileToldOfAChange) {
    struct Case {
        const char* name;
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
    const int baseline = ControlInterfacesLive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!IsWindow(dialog))
            dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr,
                                        RecordingProc, reinterpret_cast<LPARAM>(&received));
        ASSERT_NE(dialog, nullptr);
        // The tie outlives the interface: no one holds the spinner when it tells.
        ReleaseISpinner(SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.0f, 10.0f, 1.0f, 1.0f));
        received.clear();
        destroyDialogWhenTold = true;
        c.act(*this);
        destroyDialogWhenTold = false;
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(received.size(), 1u) << Describe(received);
        EXPECT_EQ(ControlInterfacesLive(), baseline);
    }
}

// Buttons ------------------------------------------------------------------------

// The client area as the button paints it for a picture of the panel.
class Picture {
public:
    explicit Picture(HWND window) {
        GetClientRect(window, &client_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client_.right;
        info.bmiHeader.biHeight = -client_.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        {
            winkit::unique_hdc_window screen = winkit::GetDCScoped(nullptr);
            dc_.reset(CreateCompatibleDC(screen.get()));
            bitmap_.reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
        }
        selected_ = winkit::SelectObjectScoped(dc_.get(), bitmap_.get());
        winkit::unique_hbrush unpainted(CreateSolidBrush(Unpainted));
        FillRect(dc_.get(), &client_, unpainted.get());
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
    }
    static constexpr COLORREF Unpainted = RGB(255, 0, 255);

    COLORREF At(int x, int y) const { return GetPixel(dc_.get(), x, y); }
    int PaintedPixels() const {
        int painted = 0;
        for (int y = 0; y < client_.bottom; ++y)
            for (int x = 0; x < client_.right; ++x) painted += At(x, y) != Unpainted;
        return painted;
    }
    int Width() const { return client_.right; }
    int Height() const { return client_.bottom; }

private:
    RECT client_{};
    winkit::unique_hdc dc_;
    winkit::unique_hbitmap bitmap_;
    winkit::unique_select_object selected_;  // put back before the bitmap and the DC go
};

TEST_F(ControlsTest, EveryControlPaintsItselfForAPicture) {
    unique_spinner spinner = SpinnerA(0.0f, 10.0f, 5.0f, 1.0f);
    for (int id : {IDC_EDIT_A, IDC_SPIN_A, IDC_CHECK, IDC_PUSH}) {
        SCOPED_TRACE(id);
        Picture picture(Item(id));
        ASSERT_GT(picture.Width() * picture.Height(), 0);
        EXPECT_GT(picture.PaintedPixels(), 0);
    }
}

TEST_F(ControlsTest, CheckButtonStateIsWhatTheOwnerSets) {
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    ASSERT_NE(button.get(), nullptr);
    EXPECT_EQ(button->ButtonKind(), PushButtonKind);
    EXPECT_EQ(button->ButtonHighlight(), GetColorManager()->ColorByIndex(4));
    button->SetButtonKind(CheckButtonKind);
    EXPECT_EQ(button->ButtonKind(), CheckButtonKind);

    const int states[] = {1, 0, 1};
    for (int checked : states) {
        button->SetButtonChecked(checked);
        EXPECT_EQ(button->IsButtonChecked(), checked);
        SendMessageA(Item(IDC_CHECK), BM_CLICK, 0, 0);
        EXPECT_EQ(button->IsButtonChecked(), checked) << "a click left the state to the owner";
    }
}

TEST_F(ControlsTest, ButtonClickSendsItsCommand) {
    enum class Way { DownUpInside, BmClick, UpOutside, UpWithoutDown, Disabled };
    struct Case {
        const char* name;
        Way way;
        size_t commands;
    };
    const Case cases[] = {
        {"down and up inside", Way::DownUpInside, 1}, {"BM_CLICK", Way::BmClick, 1},
        {"let go outside", Way::UpOutside, 0},         {"up without down", Way::UpWithoutDown, 0},
        {"disabled", Way::Disabled, 0},
    };
    for (int id : {IDC_CHECK, IDC_PUSH}) {
        HWND button = Item(id);
        RECT client;
        GetClientRect(button, &client);
        LPARAM inside = MAKELPARAM(client.right / 2, client.bottom / 2);
        LPARAM outside = MAKELPARAM(client.right + 5, client.bottom / 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(id) + ", " + c.name);
            received.clear();
            EnableWindow(button, c.way != Way::Disabled);
            switch (c.way) {
            case Way::BmClick:
                SendMessageA(button, BM_CLICK, 0, 0);
                break;
            case Way::UpWithoutDown:
                SendMessageA(button, WM_LBUTTONUP, 0, inside);
                break;
            default:
                SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
                SendMessageA(button, WM_LBUTTONUP, 0, c.way == Way::UpOutside ? outside : inside);
            }
            ASSERT_EQ(received.size(), c.commands) << Describe(received);
            for (const Received& r : received) {
                EXPECT_EQ(r.message, static_cast<UINT>(WM_COMMAND));
                EXPECT_EQ(LOWORD(r.wParam), id);
                EXPECT_EQ(HIWORD(r.wParam), BN_CLICKED);
                EXPECT_EQ(r.lParam, reinterpret_cast<LPARAM>(button));
            }
        }
        EnableWindow(button, TRUE);
    }
}

TEST_F(ControlsTest, HighlightIsPaintedOnlyOnACheckedCheckButton) {
    const COLORREF highlight = RGB(10, 200, 30);
    struct Case {
        int kind, checked;
        bool highlighted;
    };
    const Case cases[] = {{CheckButtonKind, 1, true}, {CheckButtonKind, 0, false}, {PushButtonKind, 1, false}};
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    button->SetButtonHighlight(highlight);
    EXPECT_EQ(button->ButtonHighlight(), highlight);
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", checked " + std::to_string(c.checked));
        button->SetButtonKind(c.kind);
        button->SetButtonChecked(c.checked);
        Picture picture(Item(IDC_CHECK));
        ASSERT_GT(picture.Width(), 8);
        EXPECT_EQ(picture.At(4, 4) == highlight, c.highlighted);
    }
}

TEST_F(ControlsTest, ImageIsDrawnCentred) {
    constexpr int ImageSize = 16;
    HIMAGELIST images = ImageList_Create(ImageSize, ImageSize, ILC_COLOR24, 1, 0);
    ASSERT_NE(images, nullptr);
    {
        winkit::unique_hdc_window screen = winkit::GetDCScoped(nullptr);
        winkit::unique_hbitmap red(CreateCompatibleBitmap(screen.get(), ImageSize, ImageSize));
        {
            winkit::unique_hdc dc(CreateCompatibleDC(screen.get()));
            winkit::unique_select_object selected = winkit::SelectObjectScoped(dc.get(), red.get());
            RECT all{0, 0, ImageSize, ImageSize};
            winkit::unique_hbrush brush(CreateSolidBrush(RGB(255, 0, 0)));
            FillRect(dc.get(), &all, brush.get());
        }
        ASSERT_EQ(ImageList_Add(images, red.get(), nullptr), 0);
    }
    unique_button button(GetICustButton(Item(IDC_PUSH)));
    {
        Picture before(Item(IDC_PUSH));
        EXPECT_NE(before.At(before.Width() / 2, before.Height() / 2), RGB(255, 0, 0));
    }
    button->SetButtonImages(images, 0, 0, 0, 0, ImageSize, ImageSize);
    EXPECT_EQ(button->ButtonImages(), images);
    Picture after(Item(IDC_PUSH));
    int left = (after.Width() - ImageSize) / 2;
    int top = (after.Height() - ImageSize) / 2;
    EXPECT_EQ(after.At(left, top), RGB(255, 0, 0));
    EXPECT_EQ(after.At(left + ImageSize - 1, top + ImageSize - 1), RGB(255, 0, 0));
    EXPECT_NE(after.At(left - 1, top), RGB(255, 0, 0));
    EXPECT_NE(after.At(left, top + ImageSize), RGB(255, 0, 0));
    button.reset();
    ImageList_Destroy(images);
}

// The thread's tooltip windows, and the text one of them has for the button.
struct Tooltips {
    int windows = 0;
    std::string text;
};

struct TooltipSearch {
    HWND button;
    Tooltips found;
};

BOOL CALLBACK CountTooltip(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<TooltipSearch*>(lParam);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) != 0) return TRUE;
    ++search->found.windows;
    if (!search->button) return TRUE;
    char text[80] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(search->button);
    tool.uId = reinterpret_cast<UINT_PTR>(search->button);
    tool.lpszText = text;
    SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    if (text[0]) search->found.text = text;
    return TRUE;
}

Tooltips FindTooltips(HWND button) {
    TooltipSearch search{button, {}};
    EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(ControlsTest, TooltipIsARealTooltipWithItsOwnCopyOfTheText) {
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    char text[64] = "Create Point from 2 Camera Views";
    button->SetButtonTooltip(true, text);
    std::snprintf(text, sizeof text, "reused");

    ASSERT_NE(button->ButtonTooltip(), nullptr);
    EXPECT_STREQ(button->ButtonTooltip(), "Create Point from 2 Camera Views");
    EXPECT_EQ(FindTooltips(Item(IDC_CHECK)).text, "Create Point from 2 Camera Views");

    button->SetButtonTooltip(true, "Help");
    Tooltips shown = FindTooltips(Item(IDC_CHECK));
    EXPECT_EQ(shown.text, "Help");

    button->SetButtonTooltip(false, "Help");
    EXPECT_EQ(button->ButtonTooltip(), nullptr);
    Tooltips hidden = FindTooltips(Item(IDC_CHECK));
    EXPECT_EQ(hidden.text, "");
    EXPECT_EQ(hidden.windows, shown.windows - 1);
}

TEST_F(ControlsTest, TooltipGoesWithItsButton) {
    const int before = FindTooltips(nullptr).windows;
    unique_button button(GetICustButton(Item(IDC_CHECK)));
    button->SetButtonTooltip(true, "About Oculaport");
    EXPECT_EQ(FindTooltips(nullptr).windows, before + 1);
    DestroyWindow(Item(IDC_CHECK));  // the dialog stays, and would own a tooltip left behind
    EXPECT_EQ(FindTooltips(nullptr).windows, before);
}

// Interfaces ------------------------------------------------------------------------

TEST_F(ControlsTest, InterfacesAreCountedUntilReleasedBeforeOrAfterTheDialogGoes) {
    for (bool afterDestroy : {false, true}) {
        SCOPED_TRACE(afterDestroy ? "released after the dialog is destroyed" : "released while it stands");
        if (!IsWindow(dialog))
            dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr,
                                        RecordingProc, reinterpret_cast<LPARAM>(&received));
        const int baseline = ControlInterfacesLive();
        ISpinnerControl* setUp = SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.0f, 10.0f, 3.0f, 1.0f);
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

void RecordCall(void* context, const char* call, const char* arguments, CallEffect);
std::string Lines(const std::vector<std::string>& calls);

TEST_F(ControlsTest, WindowsOfAnotherClassGiveNoInterface) {
    const int baseline = ControlInterfacesLive();
    std::vector<std::string> calls;
    SetLibraryCallObserver(RecordCall, &calls);
    EXPECT_EQ(GetISpinner(Item(IDC_CHECK)), nullptr);
    EXPECT_EQ(GetISpinner(nullptr), nullptr);
    EXPECT_EQ(GetICustButton(Item(IDC_SPIN_A)), nullptr);
    EXPECT_EQ(GetICustButton(nullptr), nullptr);
    EXPECT_EQ(SetupFloatSpinner(dialog, IDC_EDIT_A, IDC_SPIN_A, 0.0f, 1.0f, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(SetupFloatSpinner(dialog, 999, IDC_EDIT_A, 0.0f, 1.0f, 0.0f, 1.0f), nullptr);
    ReleaseISpinner(nullptr);
    ReleaseICustButton(nullptr);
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

void RecordCall(void* context, const char* call, const char* arguments, CallEffect) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(call) + "(" + arguments + ")");
}

std::string Lines(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += call + "\n";
    return text;
}

TEST_F(ControlsTest, EveryCallAPluginMakesIsReported) {
    std::vector<std::string> calls;
    SetLibraryCallObserver(RecordCall, &calls);

    ISpinnerControl* spinner = SetupFloatSpinner(dialog, IDC_SPIN_A, IDC_EDIT_A, 0.001f, 999999.0f, 0.0f, 0.001f);
    spinner->EnableSpinner(1);
    spinner->SetSpinnerValue(250.0f, 0);
    spinner->SetSpinnerScale(0.25f);
    spinner->IsSpinnerEnabled();
    spinner->SpinnerScale();
    ClickArrow(IDC_SPIN_A, true);  // a person's change is no plug-in call
    spinner->SpinnerValue();
    ReleaseISpinner(spinner);
    ICustButton* button = GetICustButton(Item(IDC_CHECK));
    button->SetButtonKind(1);
    IColorManager* colours = GetColorManager();
    button->SetButtonHighlight(colours->ColorByIndex(4));
    button->SetButtonChecked(1);
    button->IsButtonChecked();
    button->SetButtonImages(nullptr, 0, 0, 0, 0, 35, 18);
    button->SetButtonTooltip(true, "Help");
    ReleaseICustButton(button);
    CenterWindow(dialog, nullptr);
    SetLibraryCallObserver(nullptr, nullptr);

    char highlight[64];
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
        ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), name, &found));
        EXPECT_TRUE(found.style & CS_GLOBALCLASS);
        HWND window = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                                      nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(window, GCLP_HMODULE)), library);
        DestroyWindow(window);
    }
}

TEST(ColorManager, GivesTheSameHighlightEveryTime) {
    IColorManager* colours = GetColorManager();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(GetColorManager(), colours);
    COLORREF highlight = colours->ColorByIndex(4);
    EXPECT_EQ(colours->ColorByIndex(4), highlight);
    EXPECT_NE(highlight, colours->ColorByIndex(0)) << "the highlight stands out from the panel";
    EXPECT_NE(highlight, GetSysColor(COLOR_BTNFACE));
}

RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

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
        EXPECT_EQ(placed.left, area.left + ((area.right - area.left) - c.window.cx) / 2);
        EXPECT_EQ(placed.top, area.top + ((area.bottom - area.top) - c.window.cy) / 2);
        EXPECT_EQ(placed.right - placed.left, c.window.cx);
        EXPECT_EQ(placed.bottom - placed.top, c.window.cy);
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
    CenterWindow(child, parent);
    RECT outer = RectOf(parent);
    RECT placed = RectOf(child);
    EXPECT_EQ(placed.left, outer.left + ((outer.right - outer.left) - 100) / 2);
    EXPECT_EQ(placed.top, outer.top + ((outer.bottom - outer.top) - 40) / 2);
    DestroyWindow(parent);
}

}  // namespace
