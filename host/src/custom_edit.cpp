// "CustEdit": a frame around a real EDIT field; Enter commits the typed text
// to the spinner the field is tied to.

#include <algorithm>

#include "control_base.h"
#include "hostside.h"
#include "owners.h"

namespace {

constexpr int FieldId = 1;

TypedTextFilter typedTextFilter = nullptr;
void* typedTextContext = nullptr;

// Sent by the field to its frame when the focus has left it.
constexpr UINT FieldLostFocus = WM_APP + 0x31;

// The whole text selected with the caret at its start, so that a value
// wider than the field shows its leading digits.
void SelectWholeText(HWND field) {
    SendMessageA(field, EM_SETSEL, WPARAM(GetWindowTextLengthA(field)), 0);
    SendMessageA(field, EM_SCROLLCARET, 0, 0);
}

// Keyboard Enter in the field itself goes to the frame, which commits;
// Escape puts the spinner's value back.
LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Escape belong to the field, not to the dialog's default
        // and cancel buttons.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return DefSubclassProc(field, message, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return SendMessageA(GetParent(field), message, wParam, lParam);
        break;
    case WM_SETFOCUS: {
        // Focus coming in selects the whole text, so that typing replaces it.
        LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        SelectWholeText(field);
        return result;
    }
    case WM_KILLFOCUS: {
        // A host's field takes what was typed when the focus leaves it, as
        // Enter does: Tab, a click elsewhere, another window in front.
        LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        SendMessageA(GetParent(field), FieldLostFocus, 0, 0);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Every click selects the whole text instead of placing the caret,
        // so that what is typed next replaces the value, as in a host.
        if (GetFocus() != field) SetFocus(field);
        SelectWholeText(field);
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, FieldProc, 0);
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

// One per frame window, made at WM_NCCREATE and kept in its extra bytes.
class CustEdit final : public BaseWindow<CustEdit, ControlObjectSlot> {
public:
    static CustEdit* Attach(HWND, const CREATESTRUCTA&) { return new CustEdit; }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_CREATE:
            return OnCreate(window, *reinterpret_cast<CREATESTRUCTA*>(lParam));
        case WM_SIZE:
            if (field) PlaceField();
            return 0;
        case WM_SETTEXT:
            enterCommitted = false;
            if (field) return SendMessageA(field, message, wParam, lParam);
            break;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_SETFONT:
        case WM_GETFONT:
            if (field) return SendMessageA(field, message, wParam, lParam);
            break;
        case WM_ENABLE:
            if (field) EnableWindow(field, static_cast<BOOL>(wParam));
            return 0;
        case WM_SETFOCUS:
            if (field) SetFocus(field);
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(window, message, wParam, lParam);
        case WM_CHAR:
            return OnChar(window, message, wParam, lParam);
        case WM_KEYUP:
            enterCommitted = false;
            break;
        case WM_COMMAND:
            // The field's notifications stay here; a change not made by the
            // spinner showing its value is typed text.
            if (HIWORD(wParam) == EN_CHANGE && !showing) edited = true;
            return 0;
        case FieldLostFocus:
            // Not while its dialog is hidden to be destroyed: the dialog is
            // going, and what was typed with it.
            if (edited && field && (GetWindowLongPtrA(GetParent(window), GWL_STYLE) & WS_VISIBLE)) Commit();
            return 0;
        case WM_PAINT:
            return OnPaint(window);
        case WM_PRINTCLIENT:
            Paint(window, reinterpret_cast<HDC>(wParam));
            PrintField(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_NCDESTROY:
            return OnNcDestroy(window, wParam, lParam);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND field = nullptr;
    HWND spinner = nullptr;
    bool showing = false;  // the spinner is putting its value in the field
    bool edited = false;   // typed into since the value was last shown

private:
    CustEdit() = default;

    LRESULT OnCreate(HWND window, const CREATESTRUCTA& create) {
        DWORD style = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | (create.style & WS_DISABLED);
        field = CreateWindowExA(0, "EDIT", create.lpszName, style, 0, 0, 0, 0, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(FieldId)), LibraryInstance(), nullptr);
        if (!field) return -1;
        SetWindowSubclass(field, FieldProc, 0, 0);
        PlaceField();
        return 0;
    }

    LRESULT OnKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (wParam == VK_ESCAPE) {
            if (spinner && field) ShowSpinnerValueAgain(spinner);
            return 0;
        }
        enterCommitted = wParam == VK_RETURN;
        if (wParam != VK_RETURN) return DefWindowProcA(window, message, wParam, lParam);
        Commit();  // may destroy the dialog: nothing after it
        return 0;
    }

    LRESULT OnChar(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (wParam == VK_ESCAPE) return 0;  // its key-down did the work
        if (wParam == VK_RETURN) {
            if (enterCommitted) {
                enterCommitted = false;
                return 0;
            }
            Commit();
            return 0;
        }
        // Characters sent to the frame are typed into the field.
        if (field) return SendMessageA(field, message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }

    LRESULT OnPaint(HWND window) {
        winkit::unique_hdc_paint paint(window);
        Paint(window, paint.get());
        return 0;
    }

    LRESULT OnNcDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
        if (spinner) ForgetSpinnerEdit(spinner, window);
        delete this;
        return DefWindowProcA(window, WM_NCDESTROY, wParam, lParam);
    }

    void Commit() {
        if (!spinner || !field || !IsWindowEnabled(Window())) return;
        char text[128];
        GetWindowTextA(field, text, sizeof text);
        edited = false;
        if (typedTextFilter && typedTextFilter(typedTextContext, spinner, text)) return;
        CommitTypedText(spinner, text);
    }

    static void Paint(HWND window, HDC dc) {
        RECT client;
        GetClientRect(window, &client);
        FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    }

    // A print of the frame leaves its child windows out, and the text lives in
    // the field: the field prints itself at its place inside the frame.
    void PrintField(HWND window, HDC dc) const {
        if (!field || !(GetWindowLongPtrA(field, GWL_STYLE) & WS_VISIBLE)) return;
        RECT r;
        GetWindowRect(field, &r);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        SendMessageA(field, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
        RestoreDC(dc, saved);
    }

    void PlaceField() {
        RECT client;
        GetClientRect(Window(), &client);
        MoveWindow(field, 1, 1, std::max(0L, client.right - 2), std::max(0L, client.bottom - 2), TRUE);
    }

    // Set by an Enter key-down that committed, so that the character the key
    // also produces does not commit a second time.
    bool enterCommitted = false;
};

CustEdit* CustEditOf(HWND window) {
    if (!IsWindowOfClass(window, CustEditClass)) return nullptr;
    return reinterpret_cast<CustEdit*>(GetWindowLongPtrA(window, ControlObjectSlot));
}

}  // namespace

bool RegisterCustEditClass(HINSTANCE library) {
    return RegisterControlClass(library, CustEditClass, CustEdit::WindowProc, IDC_IBEAM,
                                reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}

void TieEditToSpinner(HWND editWindow, HWND spinner) {
    CustEdit* edit = CustEditOf(editWindow);
    if (!edit) return;
    if (edit->spinner && edit->spinner != spinner) ForgetSpinnerEdit(edit->spinner, editWindow);
    edit->spinner = spinner;
}

void SetTypedTextFilter(TypedTextFilter filter, void* context) {
    typedTextFilter = filter;
    typedTextContext = context;
}

void ShowSpinnerText(HWND editWindow, const char* text) {
    CustEdit* edit = CustEditOf(editWindow);
    HWND field = edit && edit->field ? edit->field : editWindow;
    if (edit) edit->showing = true;
    SetWindowTextA(field, text);
    if (edit) {
        edit->showing = false;
        edit->edited = false;
    }
    // A field being typed in has its new text selected, ready to be replaced;
    // either way its start shows.
    if (GetFocus() == field) {
        SelectWholeText(field);
    } else {
        SendMessageA(field, EM_SETSEL, 0, 0);
        SendMessageA(field, EM_SCROLLCARET, 0, 0);
    }
}

void ForgetEditSpinner(HWND editWindow) {
    CustEdit* edit = CustEditOf(editWindow);
    if (edit) edit->spinner = nullptr;
}
