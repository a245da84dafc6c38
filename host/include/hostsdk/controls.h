#pragma once

// The host's custom controls, usable by name in any module's dialog
// templates once InitCustomControls has run.

#include <windows.h>
#include <commctrl.h>

#include "hostsdk/export.h"

constexpr const char* CustButtonClass = "CustButton";
constexpr const char* CustEditClass = "CustEdit";
constexpr const char* SpinnerControlClass = "SpinnerControl";

// Sent to a spinner's dialog on every change a person makes; the low word of
// wParam is the spinner's control id.
constexpr UINT SpinnerChangeMessage = 0x658;

// Driving the controls as a person would, by window messages:
// - spinner: WM_LBUTTONDOWN then WM_LBUTTONUP with no move between is an
//   arrow click, one scale step up on the upper half, down on the lower.
//   WM_MOUSEMOVE with MK_LBUTTON after the button-down is a drag of one scale
//   step per pixel, up adds.
// - edit field ("CustEdit", the window GetDlgItem gives; the keyboard goes to
//   the EDIT inside it): focus coming in selects the whole text, so that
//   typing replaces it. WM_KEYDOWN or WM_CHAR with VK_RETURN commits the text
//   to its spinner (a key-down and its character commit once) and selects the
//   shown value again. Text that is not one finite number puts the shown value
//   back and is reported to the host's call observer as
//   SpinnerTextRefused(id, "text"); the dialog hears nothing. A typed number
//   outside the range is clamped and reported as
//   SpinnerValueClamped(id, "text", minimum|maximum LIMIT). Escape puts the
//   spinner's value back in the field.
// - button: WM_LBUTTONDOWN then WM_LBUTTONUP inside it, or BM_CLICK.
// Each person's change is clamped to the spinner's range and sends
// SpinnerChangeMessage; SetSpinnerValue keeps its value unclamped. A disabled
// control ignores all of this. A click on a check button leaves its checked
// state to SetButtonChecked.

constexpr int CheckButtonKind = 1;
constexpr int PushButtonKind = 0;

class ISpinnerControl {
public:
    virtual void EnableSpinner(int enable) = 0;
    virtual float SpinnerValue() = 0;
    virtual void SetSpinnerScale(float step) = 0;
    virtual void SetSpinnerValue(float value, int notify) = 0;

    virtual int IsSpinnerEnabled() = 0;
    virtual float SpinnerScale() = 0;
    virtual float SpinnerMinimum() = 0;
    virtual float SpinnerMaximum() = 0;

protected:
    ~ISpinnerControl() = default;
};

class ICustButton {
public:
    virtual void SetButtonKind(int kind) = 0;
    virtual void SetButtonChecked(int checked) = 0;
    virtual void SetButtonHighlight(COLORREF colour) = 0;
    virtual void SetButtonImages(HIMAGELIST images, int outEnabled, int inEnabled, int outDisabled,
                                 int inDisabled, int width, int height) = 0;
    virtual void SetButtonTooltip(bool on, const char* text) = 0;

    virtual int ButtonKind() = 0;
    virtual int IsButtonChecked() = 0;
    virtual COLORREF ButtonHighlight() = 0;
    virtual HIMAGELIST ButtonImages() = 0;
    virtual const char* ButtonTooltip() = 0;  // none when the tooltip is off

protected:
    ~ICustButton() = default;
};

class IColorManager {
public:
    virtual COLORREF ColorByIndex(int index) = 0;

protected:
    ~IColorManager() = default;
};

HOSTSDK_API BOOL InitCustomControls(HINSTANCE module);
HOSTSDK_API ISpinnerControl* SetupFloatSpinner(HWND dialog, int spinnerId, int editId, float minimum,
                                               float maximum, float value, float scale);
HOSTSDK_API ISpinnerControl* GetISpinner(HWND spinner);
HOSTSDK_API void ReleaseISpinner(ISpinnerControl* spinner);
HOSTSDK_API ICustButton* GetICustButton(HWND button);
HOSTSDK_API void ReleaseICustButton(ICustButton* button);
HOSTSDK_API IColorManager* GetColorManager();
HOSTSDK_API void CenterWindow(HWND window, HWND parent);
