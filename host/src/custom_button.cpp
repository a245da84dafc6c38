// "CustButton": a push or check button drawn by the host, with an optional
// image from an image list and a tooltip.

#include <windowsx.h>

#include <string>

#include "control_base.h"
#include "owners.h"

namespace {

// One per button window, made at WM_NCCREATE and kept in its extra bytes; it
// is also the interface handed out for the window. It outlives the window
// while interfaces are held.
class CustomButton final : public ICustButton, public CountedControl<CustomButton> {
public:
    // A button from a dialog template has no create parameter: the window
    // makes its own object.
    static CustomButton* Attach(HWND, const CREATESTRUCTA& create) {
        // For a child window, hMenu carries the control id. The object starts with no references,
        // so until an interface is handed out the window alone keeps it alive.
        return new CustomButton(static_cast<int>(reinterpret_cast<INT_PTR>(create.hMenu)));
    }

    void SetButtonKind(int newKind) override {
        ReportCall("SetButtonKind", "%d, %d", id, newKind);
        kind = newKind;
        Redraw();
    }
    // The owner sets the checked state; a click does not change it.
    void SetButtonChecked(int newChecked) override {
        ReportCall("SetButtonChecked", "%d, %d", id, newChecked);
        // Any non-zero value becomes true, so IsButtonChecked answers 0 or 1. The state is kept
        // for a push button too, but Paint shows it just for CheckButtonKind.
        checked = newChecked != 0;
        Redraw();
    }
    void SetButtonHighlight(COLORREF colour) override {
        ReportCall("SetButtonHighlight", "%d, RGB(%d, %d, %d)", id, GetRValue(colour), GetGValue(colour),
                   GetBValue(colour));
        highlight = colour;
        Redraw();
    }
    void SetButtonImages(HIMAGELIST list, int outEnabled, int inEnabled, int outDisabled, int inDisabled, int width,
                         int height) override {
        ReportCall("SetButtonImages", "%d, %s, %d, %d, %d, %d, %d x %d", id, list ? "images" : "none", outEnabled,
                   inEnabled, outDisabled, inDisabled, width, height);
        // Only the handle is kept and the button never destroys the list, so the caller must keep
        // it alive while the button may paint. A null list brings the caption back.
        images = list;
        imageOutEnabled = outEnabled;
        imageInEnabled = inEnabled;
        imageOutDisabled = outDisabled;
        imageInDisabled = inDisabled;
        imageWidth = width;
        imageHeight = height;
        Redraw();
    }
    void SetButtonTooltip(bool on, const char* text) override {
        ReportCall("SetButtonTooltip", "%d, %s, \"%s\"", id, on ? "on" : "off", text ? text : "");
        tooltipOn = on;
        // The text is copied, and null becomes empty. This must come before ShowTooltip, which
        // passes on a pointer into this string.
        tooltip = text ? text : "";
        ShowTooltip();
    }
    int ButtonKind() override { return kind; }
    int IsButtonChecked() override { return checked; }
    COLORREF ButtonHighlight() override { return highlight; }
    HIMAGELIST ButtonImages() override { return images; }
    // The pointer leads into the button's own string: it holds until the next SetButtonTooltip or
    // until the object is deleted.
    const char* ButtonTooltip() override { return tooltipOn ? tooltip.c_str() : nullptr; }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT:
            return OnPaint(window);
        case WM_PRINTCLIENT:
            // The caller supplies the device context here, so painting bypasses BeginPaint.
            Paint(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased; Paint fills the whole client area itself, which
            // avoids flicker.
            return 1;
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) Redraw();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SETTEXT:
            return OnSetText(window, wParam, lParam);
        case WM_ENABLE:
            Redraw();
            return 0;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case WM_LBUTTONDOWN:
            return OnButtonDown(window);
        case WM_LBUTTONUP:
            // The signed macros matter because capture delivers releases outside the window: 5
            // pixels left of it gives x = -5, which LOWORD would read as 65531.
            return OnButtonUp(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_CAPTURECHANGED:
            return OnCaptureChanged(window, reinterpret_cast<HWND>(lParam));
        case BM_CLICK:
            if (IsWindowEnabled(window)) Click();
            return 0;
        case WM_DESTROY:
            // The tooltip belongs to the dialog, which may stay.
            tooltipWindow.reset();
            return 0;
        case WM_NCDESTROY:
            WindowGone();  // may delete this
            // Uses only the parameters, since the object may no longer exist.
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

private:
    explicit CustomButton(int id_) : CountedControl(id_) {}

    void Redraw() {
        // A held interface can still be called after the window has gone; such calls then change
        // the fields and draw nothing.
        if (Window()) InvalidateRect(Window(), nullptr, TRUE);
    }
    TOOLINFOA Tool() {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // The tool is the whole button window, named by its handle in uId, and the tooltip watches
        // the button's mouse messages itself, so HandleMessage needs no relaying.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(Window());
        tool.uId = reinterpret_cast<UINT_PTR>(Window());
        tool.lpszText = const_cast<char*>(tooltip.c_str());
        return tool;
    }
    void ShowTooltip() {
        if (!Window()) return;
        if (!tooltipOn) {
            tooltipWindow.reset();
            return;
        }
        TOOLINFOA tool = Tool();
        // An existing tooltip just gets the new text. It finds its tool by hwnd and uId, so Tool
        // must give the same pair as when the tool was added.
        if (tooltipWindow) {
            SendMessageA(tooltipWindow.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
            return;
        }
        // A popup cannot be owned by a child window; the system takes the button's top-level
        // window instead. The tooltip would therefore outlast the button without the reset at
        // WM_DESTROY.
        tooltipWindow.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                            CW_USEDEFAULT, CW_USEDEFAULT, Window(), nullptr, LibraryInstance(),
                                            nullptr));
        if (tooltipWindow) SendMessageA(tooltipWindow.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The parent may destroy everything while it handles the command, so
    // sending it comes last.
    void Click() {
        HWND parent = GetParent(Window());
        if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Window()));
    }

    void Paint(HWND window, HDC dc) const {
        RECT client;
        GetClientRect(window, &client);
        bool enabled = IsWindowEnabled(window);
        bool checkedNow = kind == CheckButtonKind && checked;
        // A checked check button looks the same as one held down, apart from the highlight colour
        // of its face.
        bool in = pressed || checkedNow;

        {
            winkit::unique_hbrush face(CreateSolidBrush(checkedNow ? highlight : GetSysColor(COLOR_BTNFACE)));
            FillRect(dc, &client, face.get());
        }
        RECT edge = client;
        DrawEdge(dc, &edge, in ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

        int offset = in ? 1 : 0;
        if (images && ImageList_GetImageCount(images) > 0) {
            // Enabled state picks the pair, and in or out picks within it: a disabled, checked
            // check button uses imageInDisabled.
            int index = enabled ? (in ? imageInEnabled : imageOutEnabled) : (in ? imageInDisabled : imageOutDisabled);
            // Centres the image, then shifts it with the pressed look: a client width of 24 and an
            // image width of 16 give x = 4, or 5 when in.
            int x = (client.right - imageWidth) / 2 + offset;
            int y = (client.bottom - imageHeight) / 2 + offset;
            ImageList_Draw(images, index, dc, x, y, ILD_TRANSPARENT);
            return;
        }
        char caption[256];
        int length = GetWindowTextA(window, caption, sizeof caption);
        if (length <= 0) return;
        // Declared outside the if so that the font stays selected until DrawTextA is done.
        winkit::unique_select_object captionFont;
        if (font) captionFont = winkit::SelectObjectScoped(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT text = client;
        OffsetRect(&text, offset, offset);
        DrawTextA(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    LRESULT OnPaint(HWND window) {
        winkit::unique_hdc_paint paint(window);
        Paint(window, paint.get());
        return 0;
    }

    LRESULT OnSetText(HWND window, WPARAM wParam, LPARAM lParam) {
        // The default procedure stores the caption first, because Paint reads it back with
        // GetWindowTextA.
        LRESULT result = DefWindowProcA(window, WM_SETTEXT, wParam, lParam);
        Redraw();
        return result;
    }

    LRESULT OnButtonDown(HWND window) {
        if (!IsWindowEnabled(window)) return 0;
        pressed = true;
        // Capture brings the button-up here even when the mouse is let go outside the window.
        SetCapture(window);
        Redraw();
        return 0;
    }

    // A click is a press and a let-go inside the button.
    LRESULT OnButtonUp(HWND window, POINT at) {
        if (!pressed) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged
        // then finds no press to cancel.
        pressed = false;
        if (GetCapture() == window) ReleaseCapture();
        Redraw();
        RECT client;
        GetClientRect(window, &client);
        // The right and bottom edges count as outside: a width of 24 accepts x from 0 to 23. Click
        // comes last, as its command may destroy the button, so no member may be touched
        // afterwards.
        if (PtInRect(&client, at)) Click();
        return 0;
    }

    LRESULT OnCaptureChanged(HWND window, HWND gaining) {
        // Losing capture to another window cancels the press, so a later button-up makes no click.
        if (gaining != window && pressed) {
            pressed = false;
            Redraw();
        }
        return 0;
    }

    int kind = PushButtonKind;
    bool checked = false;
    COLORREF highlight = HostColour(CheckHighlightColour);
    HIMAGELIST images = nullptr;
    int imageOutEnabled = 0;
    int imageInEnabled = 0;
    int imageOutDisabled = 0;
    int imageInDisabled = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    bool tooltipOn = false;
    std::string tooltip;
    winkit::unique_hwnd tooltipWindow;
    HFONT font = nullptr;  // the dialog's, not ours
    bool pressed = false;
};

CustomButton* CustomButtonOf(HWND window) {
    // The class check must come first: another class's extra bytes would not hold a CustomButton.
    // A null window also ends here.
    if (!IsWindowOfClass(window, CustButtonClass)) return nullptr;
    return reinterpret_cast<CustomButton*>(GetWindowLongPtrA(window, ControlObjectSlot));
}

}  // namespace

bool RegisterCustButtonClass(HINSTANCE library) {
    return RegisterControlClass(library, CustButtonClass, CustomButton::WindowProc, IDC_ARROW);
}

// Each interface obtained here adds a reference and needs its own ReleaseICustButton; a window of
// another class gives null.
ICustButton* GetICustButton(HWND window) { return HandOutInterface("GetICustButton", CustomButtonOf(window)); }

// The cast gets back from the interface to the whole object and leaves null as null. Releasing the
// last reference after the window has gone deletes the button.
void ReleaseICustButton(ICustButton* control) { TakeBackInterface("ReleaseICustButton", static_cast<CustomButton*>(control)); }
