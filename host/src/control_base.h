#pragma once

// What the three control classes share inside hostsdk.dll.

#include <windows.h>

#include "base_window.h"
#include "hostsdk/controls.h"
#include "hostside.h"

HINSTANCE LibraryInstance();

// The colour manager's table, read without reporting; black past its end.
COLORREF HostColour(int index);
constexpr int CheckHighlightColour = 4;

// printf-style arguments for ReportLibraryCall; without an effect the call
// handed out and took back nothing.
void ReportCall(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ReportCall(CallEffect effect, const char* call, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The count behind ControlInterfacesLive.
void CountInterfaceHandedOut();
void CountInterfaceReleased();

bool IsWindowOfClass(HWND window, const char* className);

// Where a control keeps its object: the first of its class's extra bytes.
constexpr int ControlObjectSlot = 0;

// Registers a control class of the library for every module's templates;
// true also when it is registered already.
bool RegisterControlClass(HINSTANCE library, const char* name, WNDPROC procedure, LPCSTR cursor,
                          HBRUSH background = nullptr);

// What a control's interface object shares with the others: its window, its
// id and the interfaces handed out. It lives until its window is gone and
// the last interface released, whichever comes later.
template <typename Control>
class CountedControl : public BaseWindow<Control, ControlObjectSlot> {
public:
    explicit CountedControl(int id_) : id(id_) {}

    void AddReference() {
        ++references;
        CountInterfaceHandedOut();
    }
    void Release() {
        if (references > 0) {
            --references;
            CountInterfaceReleased();
        }
        if (!this->Window() && references == 0) delete static_cast<Control*>(this);
    }
    // From WM_NCDESTROY: the window is gone; interfaces still out keep the object.
    void WindowGone() {
        if (references == 0) delete static_cast<Control*>(this);
    }

    int id;
    int references = 0;
};

// GetISpinner and GetICustButton: an interface for the control, reported.
template <typename Control>
Control* HandOutInterface(const char* call, Control* control) {
    if (!control) {
        ReportCall(call, "none");
        return nullptr;
    }
    ReportCall(CallEffect::HandedOut, call, "%d", control->id);
    control->AddReference();
    return control;
}

// ReleaseISpinner and ReleaseICustButton.
template <typename Control>
void TakeBackInterface(const char* call, Control* control) {
    if (!control) {
        ReportCall(call, "none");
        return;
    }
    ReportCall(CallEffect::TakenBack, call, "%d", control->id);
    control->Release();
}

bool RegisterSpinnerClass(HINSTANCE library);
bool RegisterCustEditClass(HINSTANCE library);
bool RegisterCustButtonClass(HINSTANCE library);

// Ties between a spinner and its edit field; each side forgets the other when
// its window goes.
void TieEditToSpinner(HWND edit, HWND spinner);
void ForgetEditSpinner(HWND edit);
void ForgetSpinnerEdit(HWND spinner, HWND edit);
// Enter in the edit field: the text becomes the spinner's value, clamped to
// its range, or the shown value comes back when the text is not a number and
// the host hears what was refused.
void CommitTypedText(HWND spinner, const char* text);
// Escape in the edit field: the spinner's value shown again, the typing dropped.
void ShowSpinnerValueAgain(HWND spinner);
// The spinner's value into its edit field, which keeps its Enter state; a
// field with focus has it selected, ready to be typed over.
void ShowSpinnerText(HWND edit, const char* text);
