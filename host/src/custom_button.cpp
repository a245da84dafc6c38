// "CustButton": a push or check button drawn by the host, with an optional
// image from an image list and a tooltip.

#include <windowsx.h>

#include <string>

#include "controls_internal.h"

namespace {

// One per button window, kept in its extra bytes; it is also the interface
// handed out for the window. It outlives the window while interfaces are held.
class CustomButton final : public ICustButton, public CountedControl<CustomButton> {
public:
    CustomButton(HWND window_, int id_) : CountedControl(window_, id_) {}

    void SetButtonKind(int newKind) override {
        ReportCall("SetButtonKind", "%d, %d", id, newKind);
        kind = newKind;
        Redraw();
    }
    // The owner sets the checked state; a click does not change it.
    void SetButtonChecked(int newChecked) override {
        ReportCall("SetButtonChecked", "%d, %d", id, newChecked);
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
        tooltip = text ? text : "";
        ShowTooltip();
    }
    int ButtonKind() override { return kind; }
    int IsButtonChecked() override { return checked; }
    COLORREF ButtonHighlight() override { return highlight; }
    HIMAGELIST ButtonImages() override { return images; }
    const char* ButtonTooltip() override { return tooltipOn ? tooltip.c_str() : nullptr; }

    void Redraw() {
        if (window) InvalidateRect(window, nullptr, TRUE);
    }
    TOOLINFOA Tool() {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(window);
        tool.uId = reinterpret_cast<UINT_PTR>(window);
        tool.lpszText = const_cast<char*>(tooltip.c_str());
        return tool;
    }
    void ShowTooltip() {
        if (!window) return;
        if (!tooltipOn) {
            HideTooltip();
            return;
        }
        if (!tooltipWindow) {
            tooltipWindow = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                            LibraryInstance(), nullptr);
            if (!tooltipWindow) return;
            TOOLINFOA tool = Tool();
            SendMessageA(tooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        } else {
            TOOLINFOA tool = Tool();
            SendMessageA(tooltipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    void HideTooltip() {
        if (tooltipWindow) DestroyWindow(tooltipWindow);
        tooltipWindow = nullptr;
    }
    // The parent may destroy everything while it handles the command, so
    // sending it comes last.
    void Click() {
        HWND parent = GetParent(window);
        if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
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
    HWND tooltipWindow = nullptr;
    HFONT font = nullptr;
    bool pressed = false;
};

CustomButton* CustomButtonOf(HWND window) {
    if (!IsWindowOfClass(window, CustButtonClass)) return nullptr;
    return reinterpret_cast<CustomButton*>(GetWindowLongPtrA(window, 0));
}

void Paint(CustomButton& button, HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    bool enabled = IsWindowEnabled(window);
    bool checked = button.kind == CheckButtonKind && button.checked;
    bool in = button.pressed || checked;

    HBRUSH face = CreateSolidBrush(checked ? button.highlight : GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    RECT edge = client;
    DrawEdge(dc, &edge, in ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    int offset = in ? 1 : 0;
    if (button.images && ImageList_GetImageCount(button.images) > 0) {
        int index = enabled ? (in ? button.imageInEnabled : button.imageOutEnabled)
                            : (in ? button.imageInDisabled : button.imageOutDisabled);
        int x = (client.right - button.imageWidth) / 2 + offset;
        int y = (client.bottom - button.imageHeight) / 2 + offset;
        ImageList_Draw(button.images, index, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    char caption[256];
    int length = GetWindowTextA(window, caption, sizeof caption);
    if (length <= 0) return;
    HGDIOBJ oldFont = button.font ? SelectObject(dc, button.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT text = client;
    OffsetRect(&text, offset, offset);
    DrawTextA(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) SelectObject(dc, oldFont);
}

LRESULT CALLBACK CustButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CustomButton* button = reinterpret_cast<CustomButton*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        button = new CustomButton(window, static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu)));
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(button));
    }
    if (!button) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(*button, window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(*button, window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        button->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) button->Redraw();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(button->font);
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        button->Redraw();
        return result;
    }
    case WM_ENABLE:
        button->Redraw();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(window)) return 0;
        button->pressed = true;
        SetCapture(window);
        button->Redraw();
        return 0;
    case WM_LBUTTONUP: {
        if (!button->pressed) return 0;
        button->pressed = false;
        if (GetCapture() == window) ReleaseCapture();
        button->Redraw();
        RECT client;
        GetClientRect(window, &client);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&client, at)) button->Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window && button->pressed) {
            button->pressed = false;
            button->Redraw();
        }
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window)) button->Click();
        return 0;
    case WM_DESTROY:
        button->HideTooltip();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, 0, 0);
        button->WindowGone();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RegisterCustButtonClass(HINSTANCE library) { return RegisterControlClass(library, CustButtonClass, CustButtonProc, IDC_ARROW); }

ICustButton* GetICustButton(HWND window) { return HandOutInterface("GetICustButton", CustomButtonOf(window)); }

void ReleaseICustButton(ICustButton* control) { TakeBackInterface("ReleaseICustButton", static_cast<CustomButton*>(control)); }
