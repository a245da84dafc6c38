/*
 * Puts a child window, the pane, over each of the host's viewport windows and runs the message
 * loop that drives them. A pane draws through DrawViewport and turns mouse and key messages into
 * calls on the host, which holds the scene, the selection and the pick mode; the handlers then
 * invalidate, so the change shows at the next paint. HostWindow's constructor prepares the frame
 * and makes the panes, Show brings the window up, and Run pumps messages until the loop ends. The
 * host is held by reference and must outlive the HostWindow, whose destructor still calls it.
 */
#include "simhost/window.h"

#include <windowsx.h>

#include <cmath>

#include "simhost/host.h"
#include "simhost/render.h"

namespace simhost {

namespace {

constexpr const char* PaneClass = "OculahostViewportPane";

}  // namespace

// ViewportPane ----------------------------------------------------------------------

ViewportPane::ViewportPane(Host& host, int index) : host_(host), index_(index) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA paneClass{};
    // A class name registers once per module, so the first pane registers it and the later ones
    // find it here.
    if (!GetClassInfoA(instance, PaneClass, &paneClass)) {
        paneClass.lpfnWndProc = &ViewportPane::WindowProc;
        paneClass.hInstance = instance;
        paneClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
        paneClass.lpszClassName = PaneClass;
        RegisterClassA(&paneClass);
    }
    HWND parent = host.ViewportWindow(index);
    RECT client;
    GetClientRect(parent, &client);
    // The returned handle is not kept: `this` goes along as the creation parameter, through which
    // the base class can tie the window to this object.
    CreateWindowExA(0, PaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, parent, nullptr,
                    instance, this);
}

ViewportPane::~ViewportPane() {
    // The viewport's window, the pane's parent, may have taken the pane with it.
    if (window_) DestroyWindow(window_);
}

LRESULT ViewportPane::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: OnPrintClient(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;  // the view paints every pixel
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(); return 0;
    case WM_CHAR: OnChar(static_cast<char>(wParam)); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ViewportPane::OnPaint() {
    unique_hdc_paint paint(window_);
    RECT client;
    GetClientRect(window_, &client);
    // Drawn off screen first, so that the view does not flicker while it builds.
    unique_hdc memory(CreateCompatibleDC(paint.get()));
    unique_hbitmap bitmap(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    // Leaving here still ends the paint through the destructor of `paint`, so Windows does not
    // send WM_PAINT again and again for the same region.
    if (!memory || !bitmap) return;
    // Declared last so that it is destroyed first: the bitmap must be out of the DC before it can
    // be deleted.
    unique_select_object into = SelectObjectScoped(memory.get(), bitmap.get());
    DrawViewport(memory.get(), host_, index_, {0, 0});
    BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void ViewportPane::OnPrintClient(HDC dc) { DrawViewport(dc, host_, index_, {0, 0}); }

void ViewportPane::OnSize(int width, int height) {
    // The viewport's pixels are the pane's: a pick lands where the person clicked.
    host_.ViewportAt(index_).Window().Resize(width, height);
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnLeftButtonDown(POINT at) {
    // WM_CHAR goes to the window with the focus, so the keys 1 to 4 work here only after this.
    SetFocus(window_);
    host_.ActivateViewport(index_);
    if (host_.ActivePickMode())
        host_.ClickViewport(index_, {at.x, at.y});
    else
        SelectNear(at);
    host_.InvalidateViewports();
}

void ViewportPane::OnRightButtonUp() {
    host_.RightClickViewport(index_);
    host_.InvalidateViewports();
}

void ViewportPane::OnChar(char key) {
    if (key < '1' || key > '4') return;
    host_.ActivateViewport(key - '1');
    host_.InvalidateViewports();
}

// Compares positions in pixels and ignores depth. With a click at (100, 100), a node shown at
// (103, 104) is 5 away and wins over one at (110, 100), 10 away. The limit is inclusive, and on a
// tie the later node in the scene's list wins.
void ViewportPane::SelectNear(POINT at) {
    const SimViewport& view = host_.ViewportAt(index_);
    const TimeTick t = host_.GetScene().Time();
    SimNode* nearest = nullptr;
    float nearestDistance = float(SelectRadius);
    for (const auto& node : host_.GetScene().Nodes()) {
        // A camera looked through is no target in its own view.
        if (!node->Object() || node.get() == view.Camera()) continue;
        float x, y, depth;
        if (!view.Project(node->TransformAt(t).Translation(), t, x, y, depth)) continue;
        const float distance = std::hypot(x - float(at.x), y - float(at.y));
        if (distance <= nearestDistance) {
            nearest = node.get();
            nearestDistance = distance;
        }
    }
    if (nearest)
        host_.Select({nearest});
    else
        host_.Select({});
}

// HostWindow -------------------------------------------------------------------------

HostWindow::HostWindow(Host& host) : host_(host) {
    HWND main = host.MainWindowHandle();
    // The layout is fixed: the frame neither sizes nor maximises.
    const DWORD style = (GetWindowLongA(main, GWL_STYLE) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_CLIPCHILDREN;
    SetWindowLongA(main, GWL_STYLE, style);
    // The new style alone does not recompute the frame, so this is still the old client size. The
    // outer size is worked out from it, so the client area keeps its size under the new frame.
    RECT client;
    GetClientRect(main, &client);
    RECT frame = client;
    AdjustWindowRect(&frame, style, FALSE);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetWindowTextA(main, "oculahost");
    for (int i = 0; i < host.ViewportCount(); ++i) {
        // The view draws its own border, which the pixels of a pick must not shift.
        HWND view = host.ViewportWindow(i);
        // This has to come before the pane is made, because the pane takes its size from the
        // client area, which grows when the border goes.
        SetWindowLongA(view, GWL_STYLE, GetWindowLongA(view, GWL_STYLE) & ~WS_BORDER);
        SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // Held by pointer, since each window refers to its pane by address and the vector moves
        // its elements as it grows.
        panes_.push_back(std::make_unique<ViewportPane>(host, i));
    }
    host.SetQuitOnClose(true);
}

HostWindow::~HostWindow() { host_.SetQuitOnClose(false); }

void HostWindow::Show() {
    HWND main = host_.MainWindowHandle();
    ShowWindow(main, SW_SHOWNORMAL);
    host_.InvalidateViewports();
    UpdateWindow(main);
}

void HostWindow::Run(std::FILE* report) {
    // Links recorded before the loop starts are not printed. With 2 already there and 2 more added
    // by a message, indices 2 and 3 are printed and the count becomes 4.
    std::size_t linksShown = host_.Modal().Links().size();
    MSG message;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Asked anew for each message, since the one before may have opened or closed a utility.
        // When IsDialogMessageA returns true it has already processed the message, which must not
        // be dispatched a second time.
        HWND page = host_.PanelPage();
        if (!page || !IsDialogMessageA(page, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        const auto& links = host_.Modal().Links();
        for (; linksShown < links.size(); ++linksShown)
            std::fprintf(report, "link (recorded, not opened): %s \"%s\"\n", links[linksShown].verb.c_str(),
                         links[linksShown].url.c_str());
        std::fflush(report);
    }
    host_.CloseUtility();
}

}  // namespace simhost
