// "SpinnerControl": up and down arrows tied to a "CustEdit" field.

#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control_base.h"
#include "owners.h"

namespace {

// In double quotes, with \\, \" and \n for what would end or break them.
std::string Quoted(const char* text) {
    std::string quoted = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (*c == '"' || *c == '\\') quoted += '\\';
        quoted += *c;
    }
    return quoted + "\"";
}

// One per spinner window, made at WM_NCCREATE and kept in its extra bytes; it
// is also the interface handed out for the window. It outlives the window
// while interfaces are held.
class Spinner final : public ISpinnerControl, public CountedControl<Spinner> {
public:
    // A spinner from a dialog template has no create parameter: the window
    // makes its own object.
    static Spinner* Attach(HWND, const CREATESTRUCTA& create) {
        auto* spinner = new Spinner(static_cast<int>(reinterpret_cast<INT_PTR>(create.hMenu)));
        spinner->enabled = !(create.style & WS_DISABLED);
        return spinner;
    }

    void EnableSpinner(int enable) override {
        ReportCall("EnableSpinner", "%d, %d", id, enable);
        enabled = enable != 0;
        if (Window()) EnableWindow(Window(), enabled);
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

    void ShowValue() {
        if (!edit) return;
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", value);
        ShowSpinnerText(edit, text);
    }
    // What a person changes is clamped to the range and told to the dialog.
    // A typed value that was clamped is reported to the host, to tell the
    // person; arrows and drags show their clamp as it happens.
    // The dialog may destroy everything while it is told, so telling comes last.
    void PersonChange(double proposed, const char* typed = nullptr) {
        const char* limit = proposed < minimum ? "minimum" : proposed > maximum ? "maximum" : nullptr;
        if (proposed < minimum) proposed = minimum;
        if (proposed > maximum) proposed = maximum;
        value = static_cast<float>(proposed);
        ShowValue();
        if (typed && limit) ReportCall("SpinnerValueClamped", "%d, %s, %s %g", id, Quoted(typed).c_str(), limit, proposed);
        Notify();
    }
    // Text that is not a number: the shown value comes back, and the host
    // hears what was refused, to tell the person.
    void RefuseText(const char* text) {
        ShowValue();
        ReportCall("SpinnerTextRefused", "%d, %s", id, Quoted(text).c_str());
    }
    void Notify() {
        if (!Window()) return;
        HWND dialog = GetParent(Window());
        if (dialog) SendMessageA(dialog, SpinnerChangeMessage, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(Window()));
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT:
            return OnPaint(window);
        case WM_PRINTCLIENT:
            Paint(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            return OnButtonDown(window, GET_Y_LPARAM(lParam));
        case WM_MOUSEMOVE:
            return OnMouseMove(window, wParam, GET_Y_LPARAM(lParam));
        case WM_LBUTTONUP:
            return OnButtonUp(window);
        case WM_CAPTURECHANGED:
            return OnCaptureChanged(window, reinterpret_cast<HWND>(lParam));
        case SpinnerEditMessage:
            return reinterpret_cast<LRESULT>(edit);
        case WM_NCDESTROY:
            return OnNcDestroy(window, wParam, lParam);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND edit = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float value = 0.0f;
    float scale = 1.0f;
    bool enabled = true;

private:
    explicit Spinner(int id_) : CountedControl(id_) {}

    void Paint(HWND window, HDC dc) const {
        RECT client;
        GetClientRect(window, &client);
        RECT upper = client;
        upper.bottom = (client.top + client.bottom) / 2;
        RECT lower = client;
        lower.top = upper.bottom;
        UINT inactive = enabled ? 0 : DFCS_INACTIVE;
        bool clicking = pressed && !dragged;
        DrawFrameControl(dc, &upper, DFC_SCROLL, DFCS_SCROLLUP | inactive | (clicking && pressedUpper ? DFCS_PUSHED : 0));
        DrawFrameControl(dc, &lower, DFC_SCROLL, DFCS_SCROLLDOWN | inactive | (clicking && !pressedUpper ? DFCS_PUSHED : 0));
    }

    LRESULT OnPaint(HWND window) {
        winkit::unique_hdc_paint paint(window);
        Paint(window, paint.get());
        return 0;
    }

    LRESULT OnButtonDown(HWND window, int y) {
        if (!enabled) return 0;
        RECT client;
        GetClientRect(window, &client);
        pressed = true;
        dragged = false;
        pressedUpper = y < (client.top + client.bottom) / 2;
        lastY = y;
        SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }

    // Each pixel up adds one scale step, each pixel down takes one away.
    LRESULT OnMouseMove(HWND window, WPARAM keys, int y) {
        if (!pressed || !(keys & MK_LBUTTON)) return 0;
        int pixelsUp = lastY - y;
        if (pixelsUp == 0) return 0;
        if (!dragged) InvalidateRect(window, nullptr, FALSE);
        dragged = true;
        lastY = y;
        PersonChange(static_cast<double>(value) + pixelsUp * static_cast<double>(scale));
        return 0;
    }

    // Let go without a drag: one step by the arrow that was pressed.
    LRESULT OnButtonUp(HWND window) {
        if (!pressed) return 0;
        bool arrowClick = !dragged;
        pressed = false;
        if (GetCapture() == window) ReleaseCapture();
        InvalidateRect(window, nullptr, FALSE);
        double step = pressedUpper ? scale : -static_cast<double>(scale);
        if (arrowClick) PersonChange(value + step);
        return 0;
    }

    LRESULT OnCaptureChanged(HWND window, HWND gaining) {
        if (gaining != window && pressed) {
            pressed = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }

    LRESULT OnNcDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
        if (edit) ForgetEditSpinner(edit);
        edit = nullptr;
        WindowGone();  // may delete this
        return DefWindowProcA(window, WM_NCDESTROY, wParam, lParam);
    }

    bool pressed = false;
    bool pressedUpper = false;
    bool dragged = false;
    int lastY = 0;
};

Spinner* SpinnerOf(HWND window) {
    if (!IsWindowOfClass(window, SpinnerControlClass)) return nullptr;
    return reinterpret_cast<Spinner*>(GetWindowLongPtrA(window, ControlObjectSlot));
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

bool RegisterSpinnerClass(HINSTANCE library) {
    return RegisterControlClass(library, SpinnerControlClass, Spinner::WindowProc, IDC_SIZENS);
}

void ForgetSpinnerEdit(HWND spinnerWindow, HWND edit) {
    Spinner* spinner = SpinnerOf(spinnerWindow);
    if (spinner && spinner->edit == edit) spinner->edit = nullptr;
}

void CommitTypedText(HWND spinnerWindow, const char* text) {
    Spinner* spinner = SpinnerOf(spinnerWindow);
    if (!spinner || !spinner->enabled) return;
    double typed;
    if (ParseTypedNumber(text, typed))
        spinner->PersonChange(typed, text);
    else
        spinner->RefuseText(text);
}

void ShowSpinnerValueAgain(HWND spinnerWindow) {
    if (Spinner* spinner = SpinnerOf(spinnerWindow)) spinner->ShowValue();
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
    if (edit) TieEditToSpinner(edit, spinner->Window());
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
