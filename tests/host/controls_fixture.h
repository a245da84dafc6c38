// What the tests of the host's custom controls share: a dialog made from the
// test program's own template, what it is told, and how a person drives it.

#pragma once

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


// Runs a gtest fixture around a modeless dialog whose procedure copies the messages its controls
// send it into `received`, a vector the fixture owns and the dialog reaches through DWLP_USER. The
// helpers play a person by sending mouse and key messages straight to the control windows, so
// whatever a control sends its dialog in turn is recorded before the helper returns. The helpers
// add to `received` without clearing it, so a test that checks several steps clears it between
// them. The owner types release an interface at the end of a scope, and the free functions at the
// end gather reported library calls as text.
inline void ReleaseSpinner(ISpinnerControl* spinner) { ReleaseISpinner(spinner); }
using unique_spinner = winkit::unique_any<ISpinnerControl*, decltype(&ReleaseSpinner), ReleaseSpinner>;
inline void ReleaseButton(ICustButton* button) { ReleaseICustButton(button); }
using unique_button = winkit::unique_any<ICustButton*, decltype(&ReleaseButton), ReleaseButton>;


struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Gives the text a failed check prints; an empty list becomes "nothing", so that the failure still
// says something. Whatever is not WM_COMMAND shares one label, which is enough because
// RecordingProc stores just two kinds of message.
inline std::string Describe(const std::vector<Received>& received) {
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
inline bool destroyDialogWhenTold = false;

inline INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* received = reinterpret_cast<std::vector<Received>*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages such as WM_SETFONT can come before WM_INITDIALOG has stored the pointer; it reads
    // as null then, and they fall through to the default handling.
    if (received && (message == SpinnerChangeMessage || message == WM_COMMAND)) {
        received->push_back({message, wParam, lParam});
        // Recording comes first, so the message survives the dialog. The flag outlives a fixture:
        // a test that sets it must clear it again.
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
        // A test may have destroyed the dialog itself. The dialog has to go here, while the vector
        // it points to still exists.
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
        // Aims one row inside the top or bottom edge: in a client area 20 high, y is 1 or 18.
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
        // An offset can take y below zero, where MAKELPARAM keeps its low 16 bits: -5 travels as
        // 0xFFFB, and the receiver must read it as signed.
        for (int offset : offsets) SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + offset));
        SendMessageA(spinner, WM_LBUTTONUP, 0, MAKELPARAM(x, y + (offsets.empty() ? 0 : offsets.back())));
    }
    // Sets the text in one go and sends Enter to the item itself, whereas TypeKeys and PressEnter
    // go to the field inside the frame.
    void Type(int editId, const char* text, EnterKey key) {
        SetWindowTextA(Item(editId), text);
        if (key == EnterKey::Char)
            SendMessageA(Item(editId), WM_CHAR, VK_RETURN, 0);
        else
            SendMessageA(Item(editId), WM_KEYDOWN, VK_RETURN, 0);
    }
    // Every message received is the spinner's change message with its id.
    void ExpectSpinnerChanges(int spinnerId, size_t count) {
        // A failed ASSERT leaves this helper, not the test that called it.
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
        // Without the cast a character above 127 would be sign-extended into a huge WPARAM.
        for (const char* c = keys; *c; ++c) SendMessageA(FieldOf(editId), WM_CHAR, static_cast<unsigned char>(*c), 0);
    }
    void PressEnter(int editId) {
        HWND field = FieldOf(editId);
        SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
        // Enter may commit a value and so destroy the dialog. The handle is taken once and tested
        // before each further message, because FieldOf needs a living dialog.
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

// What the library reports of each call, one line a call.
inline void RecordCall(void* context, const char* call, const char* arguments, CallEffect) {
    // The context must be a vector of strings that lives until the observer is taken off.
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(call) + "(" + arguments + ")");
}

inline std::string Lines(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += call + "\n";
    return text;
}
