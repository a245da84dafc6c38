// "CustEdit": a frame around a real EDIT field; Enter commits the typed text
// to the spinner the field is tied to.

#include <algorithm>

#include "controls_internal.h"

namespace {

constexpr int FieldId = 1;

struct CustEdit {
    HWND window = nullptr;
    HWND field = nullptr;
    HWND spinner = nullptr;
    // Set by an Enter key-down that committed, so that the character the key
    // also produces does not commit a second time.
    bool enterCommitted = false;
};

CustEdit* CustEditOf(HWND window) {
    if (!IsWindowOfClass(window, CustEditClass)) return nullptr;
    return reinterpret_cast<CustEdit*>(GetWindowLongPtrA(window, 0));
}

void Commit(CustEdit& edit) {
    if (!edit.spinner || !edit.field || !IsWindowEnabled(edit.window)) return;
    char text[128];
    GetWindowTextA(edit.field, text, sizeof text);
    CommitTypedText(edit.spinner, text);
}

// Keyboard Enter in the field itself goes to the frame, which commits.
LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE:
        // Enter belongs to the field, not to the dialog's default button.
        if (wParam == VK_RETURN) return DefSubclassProc(field, message, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (wParam == VK_RETURN) return SendMessageA(GetParent(field), message, wParam, lParam);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, FieldProc, 0);
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

void Paint(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
}

// A print of the frame leaves its child windows out, and the text lives in
// the field: the field prints itself at its place inside the frame.
void PrintField(const CustEdit& edit, HDC dc) {
    if (!edit.field || !(GetWindowLongPtrA(edit.field, GWL_STYLE) & WS_VISIBLE)) return;
    RECT r;
    GetWindowRect(edit.field, &r);
    MapWindowPoints(HWND_DESKTOP, edit.window, reinterpret_cast<POINT*>(&r), 2);
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessageA(edit.field, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
}

void PlaceField(CustEdit& edit) {
    RECT client;
    GetClientRect(edit.window, &client);
    MoveWindow(edit.field, 1, 1, std::max(0L, client.right - 2), std::max(0L, client.bottom - 2), TRUE);
}

LRESULT CALLBACK CustEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CustEdit* edit = reinterpret_cast<CustEdit*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE) {
        edit = new CustEdit;
        edit->window = window;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(edit));
    }
    if (!edit) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | (create->style & WS_DISABLED);
        edit->field = CreateWindowExA(0, "EDIT", create->lpszName, style, 0, 0, 0, 0, window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(FieldId)), LibraryInstance(), nullptr);
        if (!edit->field) return -1;
        SetWindowSubclass(edit->field, FieldProc, 0, 0);
        PlaceField(*edit);
        return 0;
    }
    case WM_SIZE:
        if (edit->field) PlaceField(*edit);
        return 0;
    case WM_SETTEXT:
        edit->enterCommitted = false;
        if (edit->field) return SendMessageA(edit->field, message, wParam, lParam);
        break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
        if (edit->field) return SendMessageA(edit->field, message, wParam, lParam);
        break;
    case WM_ENABLE:
        if (edit->field) EnableWindow(edit->field, static_cast<BOOL>(wParam));
        return 0;
    case WM_SETFOCUS:
        if (edit->field) SetFocus(edit->field);
        return 0;
    case WM_KEYDOWN:
        edit->enterCommitted = wParam == VK_RETURN;
        if (wParam == VK_RETURN) {
            Commit(*edit);  // may destroy the dialog: nothing after it
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN) {
            if (edit->enterCommitted) {
                edit->enterCommitted = false;
                return 0;
            }
            Commit(*edit);
            return 0;
        }
        // Characters sent to the frame are typed into the field.
        if (edit->field) return SendMessageA(edit->field, message, wParam, lParam);
        break;
    case WM_KEYUP:
        edit->enterCommitted = false;
        break;
    case WM_COMMAND:
        return 0;  // the field's notifications stay here
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(window, reinterpret_cast<HDC>(wParam));
        PrintField(*edit, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, 0, 0);
        if (edit->spinner) ForgetSpinnerEdit(edit->spinner, window);
        delete edit;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RegisterCustEditClass(HINSTANCE library) { return RegisterControlClass(library, CustEditClass, CustEditProc, IDC_IBEAM, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)); }

void TieEditToSpinner(HWND editWindow, HWND spinner) {
    CustEdit* edit = CustEditOf(editWindow);
    if (!edit) return;
    if (edit->spinner && edit->spinner != spinner) ForgetSpinnerEdit(edit->spinner, editWindow);
    edit->spinner = spinner;
}

void ShowSpinnerText(HWND editWindow, const char* text) {
    CustEdit* edit = CustEditOf(editWindow);
    SetWindowTextA(edit && edit->field ? edit->field : editWindow, text);
}

void ForgetEditSpinner(HWND editWindow) {
    CustEdit* edit = CustEditOf(editWindow);
    if (edit) edit->spinner = nullptr;
}
