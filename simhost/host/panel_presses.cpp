// The host's presses of its panel's controls: a button clicked, text typed
// into a spinner, its arrows clicked and dragged, as a person does them.
#include "host.h"

#include <windowsx.h>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "window_text.h"

namespace simhost {

bool Host::PressControl(int controlId) {
    HWND control = page_ ? GetDlgItem(page_, controlId) : nullptr;
    if (!control || !IsWindowEnabled(control)) return false;
    if (IsWindowOfClass(control, "Button")) {
        SendMessageA(control, BM_CLICK, 0, 0);
        return true;
    }
    // Any other control gets a mouse click at its centre. The page, and the
    // control with it, may be gone once the button goes down.
    RECT client;
    GetClientRect(control, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    if (IsWindow(control)) SendMessageA(control, WM_LBUTTONUP, 0, centre);
    return true;
}

bool Host::SetSpinnerText(int spinnerId, const std::string& text) {
    HWND spinner = page_ ? GetDlgItem(page_, spinnerId) : nullptr;
    if (!IsWindowOfClass(spinner, SpinnerControlClass) || !IsWindowEnabled(spinner)) return false;
    auto edit = reinterpret_cast<HWND>(SendMessageA(spinner, SpinnerEditMessage, 0, 0));
    // A spinner's edit field stands just before it in its template.
    if (!edit) edit = GetWindow(spinner, GW_HWNDPREV);
    if (!IsWindowOfClass(edit, CustEditClass) || !IsWindowEnabled(edit)) return false;
    SetWindowTextA(edit, text.c_str());
    // The key going down commits, as a person's does; its character, were it
    // sent, would find the field done with it.
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    return true;
}

namespace {

// The pixel of a spinner's arrow that a press takes: the middle of its upper
// or lower half.
LPARAM ArrowPixel(HWND spinner, bool up) {
    RECT client;
    GetClientRect(spinner, &client);
    return MAKELPARAM(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
}

}  // namespace

bool Host::ClickSpinnerArrow(int spinnerId, bool up) {
    HWND spinner = page_ ? GetDlgItem(page_, spinnerId) : nullptr;
    if (!IsWindowOfClass(spinner, SpinnerControlClass) || !IsWindowEnabled(spinner)) return false;
    const LPARAM at = ArrowPixel(spinner, up);
    SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(spinner)) SendMessageA(spinner, WM_LBUTTONUP, 0, at);
    return true;
}

bool Host::DragSpinner(int spinnerId, const std::vector<int>& ups) {
    HWND spinner = page_ ? GetDlgItem(page_, spinnerId) : nullptr;
    if (!IsWindowOfClass(spinner, SpinnerControlClass) || !IsWindowEnabled(spinner)) return false;
    const LPARAM start = ArrowPixel(spinner, true);
    const int x = GET_X_LPARAM(start);
    int y = GET_Y_LPARAM(start);
    SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, start);
    // Each change of the value may change the page, the spinner with it.
    for (int up : ups) {
        if (!IsWindow(spinner)) return true;
        y -= up;
        SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    if (IsWindow(spinner)) SendMessageA(spinner, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    return true;
}

bool Host::SetSpinner(int spinnerId, float value) { return SetSpinnerText(spinnerId, ExactFloatText(value)); }

}  // namespace simhost
