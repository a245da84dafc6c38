/*
 * Shows a prompt line with the session's report under it, and the full text of both in a tooltip.
 * SetPrompt and SetReport store the new text, bring the tooltip up to date through UpdateTip and
 * invalidate the window; OnPaint later draws from the stored text. The tooltip is optional:
 * without it the bar still paints.
 */
#include "status_bar.h"

#include <commctrl.h>

namespace simhost {

namespace {

constexpr const char* StatusClass = "OculahostStatus";
constexpr COLORREF WarningColour = RGB(176, 0, 0);

}  // namespace

StatusBar::StatusBar(HWND parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClassOnce(StatusClass, &StatusBar::WindowProc);
    // Created with no size, so nothing shows until the bar's owner places it.
    CreateWindowExA(0, StatusClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, instance, this);
    // Whatever the lines cannot hold, their tooltip shows whole.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    tooltip_.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                                   0, 0, 0, parent, nullptr, instance, nullptr));
    if (!tooltip_ || !window_) return;
    // A maximum width also makes the tooltip break lines at "\n", which UpdateTip puts between
    // prompt and report.
    SendMessageA(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, 600);
    SendMessageA(tooltip_.get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    TOOLINFOA tool{};
    // The shorter structure size is accepted by older and newer versions of the common controls
    // alike.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // uId holds a window handle, and the tooltip subclasses that window to see its mouse messages,
    // so none need relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(tooltip_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

StatusBar::~StatusBar() {
    // The tooltip goes first, while the window it is attached to still exists.
    tooltip_.reset();
    if (window_) DestroyWindow(window_);
}

LRESULT StatusBar::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        winkit::unique_hdc_paint paint(window);
        OnPaint(paint.get());
        return 0;
    }
    // Draws into the caller's device context, by the same path as WM_PAINT.
    case WM_PRINTCLIENT: OnPaint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills every pixel
    // A new width moves the ellipses and line breaks, so the whole bar is redrawn, not just the
    // uncovered strip.
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string StatusBar::Report() const {
    std::string text;
    for (const StatusLine& line : report_) text += (text.empty() ? "" : "; ") + line.text;
    return text;
}

bool StatusBar::ReportHasWarning() const {
    for (const StatusLine& line : report_)
        if (line.warning) return true;
    return false;
}

void StatusBar::SetPrompt(std::string prompt) {
    // An unchanged prompt causes no repaint, so it can be set again freely.
    if (prompt == prompt_) return;
    prompt_ = std::move(prompt);
    UpdateTip();
    InvalidateRect(window_, nullptr, FALSE);
}

void StatusBar::SetReport(std::vector<StatusLine> report) {
    report_ = std::move(report);
    UpdateTip();
    InvalidateRect(window_, nullptr, FALSE);
}

void StatusBar::UpdateTip() {
    const std::string report = Report();
    tip_ = report.empty() ? prompt_ : prompt_ + "\n" + report;
    if (!tooltip_) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // hwnd and uId together identify the tool, so both must match what the constructor registered.
    tool.hwnd = GetParent(window_);
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<char*>(tip_.c_str());
    SendMessageA(tooltip_.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// The whole bar is drawn every time, so that no pixel of an older, wider
// or narrower bar stays.
void StatusBar::OnPaint(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The font, colours and background mode set below are undone by RestoreDC, as the context may
    // belong to a WM_PRINTCLIENT caller.
    const int saved = SaveDC(dc);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT line{client.left + 6, client.top + 3, client.right - 6, client.top + 3 + LineHeight};
    const UINT oneLine = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER;
    DrawTextA(dc, prompt_.c_str(), -1, &line, oneLine);
    // Warnings first, in red; then the rest, as much as two lines hold.
    RECT rest{line.left, line.bottom, line.right, line.bottom + 2 * LineHeight};
    std::string warnings, others;
    // Each group gets its own separators: a warning a with plain lines b and c gives "a" and "b;
    // c".
    for (const StatusLine& l : report_) (l.warning ? warnings : others) += ((l.warning ? warnings : others).empty() ? "" : "; ") + l.text;
    if (!warnings.empty()) {
        RECT w{rest.left, rest.top, rest.right, rest.top + LineHeight};
        SetTextColor(dc, WarningColour);
        DrawTextA(dc, warnings.c_str(), -1, &w, oneLine);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // Warnings take one of the two lines, so the other text has only one left.
        rest.top += LineHeight;
    }
    // DT_EDITCONTROL leaves out a last line that would fit only in part.
    DrawTextA(dc, others.c_str(), -1, &rest, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EDITCONTROL);
    RestoreDC(dc, saved);
}

}  // namespace simhost
