// "SpinnerControl": up and down arrows tied to a "CustEdit" field.

#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls_internal.h"

namespace {

// One per spinner window, kept in its extra bytes; it is also the interface
// handed out for the window. It outlives the window while interfaces are held.
class Spinner final : public ISpinnerControl, public CountedControl<Spinner> {
public:
    Spinner(HWND window_, int id_) : CountedControl(window_, id_) {}

    void EnableSpinner(int enable) override {
        ReportCall("EnableSpinner", "%d, %d", id, enable);
        enabled = enable != 0;
        if (window) EnableWindow(window, enabled);
        if (edit) EnableWindow(edit, enabled);
    }
    float SpinnerValue() override {
        ReportCall("SpinnerValue", "%d", id);
        return value;
    }
    void SetSpinnerScale(float step) override {
        ReportCall("SetSpinnerScale", "%d, %g", id, step);
        scale = step;
    }
    // Kept as given, even outside the range: the owner decides what it shows.
    void SetSpinnerValue(float newValue, int notify) override {
        ReportCall("SetSpinnerValue", "%d, %.3f, notify %d", id, newValue, notify);
        value = newValue;
        ShowValue();
        if (notify) Notify();
    }
    int IsSpinnerEnabled() override { return enabled; }
    float SpinnerScale() override { return scale; }
    float SpinnerMinimum() override { return minimum; }
    float SpinnerMaximum() override { return maximum; }
    void SetSpinnerLimits(float newMinimum, float newMaximum) override {
        ReportCall("SetSpinnerLimits", "%d, min %g, max %g", id, newMinimum, newMaximum);
        minimum = newMinimum;
        maximum = newMaximum;
    }

    void ShowValue() {
        if (!edit) return;
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", value);
        ShowSpinnerText(edit, text);
    }
    // What a person changes is clamped to the range and told to the dialog.
    // The dialog may destroy everything while it is told, so telling comes last.
    void PersonChange(double proposed) {
        if (proposed < minimum) proposed = minimum;
        if (proposed > maximum) proposed = maximum;
        value = static_cast<float>(proposed);
        ShowValue();
        Notify();
    }
    void Notify() {
        if (!window) return;
        HWND dialog = GetParent(window);
        if (dialog) SendMessageA(dialog, SpinnerChangeMessage, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(window));
    }

    HWND edit = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float value = 0.0f;
    float scale = 1.0f;
    bool enabled = true;

    bool pressed = false;
    bool pressedUpper = false;
    bool dragged = false;
    int lastY = 0;
};

Spinner* SpinnerOf(HWND window) {
    if (!IsWindowOfClass(window, SpinnerControlClass)) return nullptr;
    return reinterpret_cast<Spinner*>(GetWindowLongPtrA(window, 0));
}

void Paint(Spinner& spinner, HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    RECT upper = client;
    upper.bottom = (client.top + client.bottom) / 2;
    RECT lower = client;
    lower.top = upper.bottom;
    UINT inactive = spinner.enabled ? 0 : DFCS_INACTIVE;
    bool clicking = spinner.pressed && !spinner.dragged;
    DrawFrameControl(dc, &upper, DFC_SCROLL, DFCS_SCROLLUP | inactive | (clicking && spinner.pressedUpper ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &lower, DFC_SCROLL, DFCS_SCROLLDOWN | inactive | (clicking && !spinner.pressedUpper ? DFCS_PUSHED : 0));
}

void OnButtonDown(Spinner& spinner, HWND window, int y) {
    if (!spinner.enabled) return;
    RECT client;
    GetClientRect(window, &client);
    spinner.pressed = true;
    spinner.dragged = false;
    spinner.pressedUpper = y < (client.top + client.bottom) / 2;
    spinner.lastY = y;
    SetCapture(window);
    InvalidateRect(window, nullptr, FALSE);
}

void OnMouseMove(Spinner& spinner, HWND window, WPARAM keys, int y) {
    if (!spinner.pressed || !(keys & MK_LBUTTON)) return;
    int pixelsUp = spinner.lastY - y;
    if (pixelsUp == 0) return;
    if (!spinner.dragged) InvalidateRect(window, nullptr, FALSE);
    spinner.dragged = true;
    spinner.lastY = y;
    spinner.PersonChange(static_cast<double>(spinner.value) + pixelsUp * static_cast<double>(spinner.scale));
}

void OnButtonUp(Spinner& spinner, HWND window) {
    if (!spinner.pressed) return;
    bool arrowClick = !spinner.dragged;
    spinner.pressed = false;
    if (GetCapture() == window) ReleaseCapture();
    InvalidateRect(window, nullptr, FALSE);
    double step = spinner.pressedUpper ? spinner.scale : -static_cast<double>(spinner.scale);
    if (arrowClick) spinner.PersonChange(spinner.value + step);
}

LRESULT CALLBACK SpinnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Spinner* spinner = reinterpret_cast<Spinner*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        spinner = new Spinner(window, static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu)));
        spinner->enabled = !(create->style & WS_DISABLED);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(spinner));
    }
    if (!spinner) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(*spinner, window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(*spinner, window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(*spinner, window, GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(*spinner, window, wParam, GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(*spinner, window);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window && spinner->pressed) {
            spinner->pressed = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case SpinnerEditMessage:
        return reinterpret_cast<LRESULT>(spinner->edit);
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, 0, 0);
        if (spinner->edit) ForgetEditSpinner(spinner->edit);
        spinner->edit = nullptr;
        spinner->WindowGone();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The whole text, bar surrounding blanks, must be one finite number.
bool ParseTypedNumber(const char* text, double& number) {
    char* end = nullptr;
    number = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == 0 && std::isfinite(number);
}

}  // namespace

bool RegisterSpinnerClass(HINSTANCE library) { return RegisterControlClass(library, SpinnerControlClass, SpinnerProc, IDC_SIZENS); }

void ForgetSpinnerEdit(HWND spinnerWindow, HWND edit) {
    Spinner* spinner = SpinnerOf(spinnerWindow);
    if (spinner && spinner->edit == edit) spinner->edit = nullptr;
}

void CommitTypedText(HWND spinnerWindow, const char* text) {
    Spinner* spinner = SpinnerOf(spinnerWindow);
    if (!spinner || !spinner->enabled) return;
    double typed;
    if (ParseTypedNumber(text, typed))
        spinner->PersonChange(typed);
    else
        spinner->ShowValue();
}

ISpinnerControl* SetupFloatSpinner(HWND dialog, int spinnerId, int editId, float minimum, float maximum,
                                   float value, float scale) {
    Spinner* spinner = SpinnerOf(GetDlgItem(dialog, spinnerId));
    // " -> none" marks a call that handed out no interface.
    ReportCall(spinner ? CallEffect::HandedOut : CallEffect::None, "SetupFloatSpinner",
               "%s, %d, %d, min %g, max %g, value %g, scale %g%s", dialog ? "dialog" : "none", spinnerId, editId,
               minimum, maximum, value, scale, spinner ? "" : " -> none");
    if (!spinner) return nullptr;
    HWND edit = GetDlgItem(dialog, editId);
    if (spinner->edit && spinner->edit != edit) ForgetEditSpinner(spinner->edit);
    spinner->edit = edit;
    if (edit) TieEditToSpinner(edit, spinner->window);
    spinner->minimum = minimum;
    spinner->maximum = maximum;
    spinner->value = value;
    spinner->scale = scale;
    if (edit) EnableWindow(edit, spinner->enabled);
    spinner->ShowValue();
    spinner->AddReference();
    return spinner;
}

ISpinnerControl* GetISpinner(HWND window) { return HandOutInterface("GetISpinner", SpinnerOf(window)); }

void ReleaseISpinner(ISpinnerControl* control) { TakeBackInterface("ReleaseISpinner", static_cast<Spinner*>(control)); }
