#include "text.h"
#include "window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "hostsdk/controls.h"
#include "hostsdk/plugin.h"
#include "host.h"
#include "layout.h"
#include "render.h"
#include "report.h"
#include "undo_words.h"
#include "window_text.h"

namespace simhost {

namespace {

constexpr const char* PaneClass = "OculahostViewportPane";
constexpr const char* UtilitiesClass = "OculahostUtilities";
// The Utilities list takes the top of the panel column, the status line's
// two lines run under the views.
constexpr int UtilitiesHeight = 104;
constexpr int StatusLineHeight = 18;
constexpr int StatusHeight = 2 * StatusLineHeight + 6;
constexpr int UtilitiesListId = 100;

constexpr const char* FirstPickPrompt = "Pick the feature in a perspective view";
constexpr const char* SecondPickPrompt = "Pick the same feature in a second perspective view";

void RegisterOnce(const char* name, WNDPROC proc, LPCSTR cursor, HBRUSH background) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (GetClassInfoA(instance, name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HWND MakeChild(const char* cls, const char* text, DWORD style, RECT r, HWND parent, int id) {
    HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return w;
}

bool IsStandard(ViewKind kind) {
    return kind == ViewKind::Top || kind == ViewKind::Front || kind == ViewKind::Left ||
           kind == ViewKind::Perspective;
}

bool IsEditField(HWND window) {
    return IsWindowOfClass(window, "Edit") || IsWindowOfClass(window, CustEditClass);
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

std::string Joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : between) + line;
    return text;
}

// "2003, \"abc\"" as hostsdk reports a refused spinner text, in words.
std::string RefusedSpinnerText(const std::string& arguments) {
    const auto comma = arguments.find(", ");
    if (comma == std::string::npos) return "a spinner refused " + arguments;
    return "spinner " + arguments.substr(0, comma) + " refused " + arguments.substr(comma + 2) +
           ": not a number, its value stays as it was";
}

}  // namespace

// ViewportPane ----------------------------------------------------------------------

ViewportPane::ViewportPane(Host& host, int index) : host_(host), index_(index) {
    RegisterOnce(PaneClass, &ViewportPane::WindowProc, reinterpret_cast<LPCSTR>(IDC_CROSS), nullptr);
    HWND parent = host.ViewportWindow(index);
    RECT client;
    GetClientRect(parent, &client);
    CreateWindowExA(0, PaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, parent, nullptr,
                    GetModuleHandleA(nullptr), this);
}

ViewportPane::~ViewportPane() {
    // The viewport's window, the pane's parent, may have taken the pane with it.
    if (window_) DestroyWindow(window_);
}

LRESULT ViewportPane::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: OnPrintClient(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;  // the view paints every pixel
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(at, (wParam & MK_CONTROL) != 0); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(at); return 0;
    case WM_MBUTTONDOWN: OnMiddleButtonDown(at); return 0;
    case WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case WM_MBUTTONUP: ReleaseCapture(); return 0;
    case WM_CAPTURECHANGED: panning_ = false; return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(at, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<char>(wParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ViewportPane::OnPaint() {
    winkit::unique_hdc_paint paint(window_);
    RECT client;
    GetClientRect(window_, &client);
    // Drawn off screen first, so that the view does not flicker while it builds.
    winkit::unique_hdc memory(CreateCompatibleDC(paint.get()));
    winkit::unique_hbitmap bitmap(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    if (!memory || !bitmap) return;
    winkit::unique_select_object into = winkit::SelectObjectScoped(memory.get(), bitmap.get());
    DrawViewport(memory.get(), host_, index_, {0, 0});
    BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

void ViewportPane::OnPrintClient(HDC dc) { DrawViewport(dc, host_, index_, {0, 0}); }

void ViewportPane::OnSize(int width, int height) {
    // The viewport's pixels are the pane's: a pick lands where the person clicked.
    host_.ViewportAt(index_).Window().Resize(width, height);
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnLeftButtonDown(POINT at, bool control) {
    SetFocus(window_);
    host_.ActivateViewport(index_);
    if (host_.ActivePickMode())
        host_.ClickViewport(index_, {at.x, at.y});
    else
        SelectAt(at, control);
    host_.InvalidateViewports();
}

void ViewportPane::SelectAt(POINT at, bool control) {
    SimNode* node = NodeAtPixel(host_, index_, at, SelectTolerance);
    if (!control) {
        host_.Select(node ? std::vector<SimNode*>{node} : std::vector<SimNode*>{});
        return;
    }
    if (!node) return;
    std::vector<SimNode*> selection = host_.GetScene().Selection();
    const auto found = std::find(selection.begin(), selection.end(), node);
    if (found != selection.end())
        selection.erase(found);
    else
        selection.push_back(node);
    host_.Select(selection);
}

void ViewportPane::OnRightButtonUp(POINT at) {
    host_.ActivateViewport(index_);
    if (host_.ActivePickMode()) {
        host_.RightClickViewport(index_);
    } else {
        winkit::unique_hdc_window dc = winkit::GetDCScoped(window_);
        const RECT label = ViewportLabelBox(dc.get(), host_, index_);
        dc.reset();
        if (PtInRect(&label, at)) {
            host_.InvalidateViewports();
            winkit::unique_hmenu menu = MakeViewMenu();
            POINT screen = at;
            ClientToScreen(window_, &screen);
            // The menu closes on a click elsewhere only when its owner's window is in front.
            SetForegroundWindow(GetAncestor(window_, GA_ROOT));
            // The command comes back to the pane as WM_COMMAND.
            TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                           window_, nullptr);
        }
    }
    host_.InvalidateViewports();
}

winkit::unique_hmenu ViewportPane::MakeViewMenu() {
    const SimViewport& view = host_.ViewportAt(index_);
    winkit::unique_hmenu menu(CreatePopupMenu());
    const struct {
        int command;
        const char* text;
        ViewKind kind;
    } standard[] = {{ViewMenuTop, "Top", ViewKind::Top},
                    {ViewMenuFront, "Front", ViewKind::Front},
                    {ViewMenuLeft, "Left", ViewKind::Left},
                    {ViewMenuPerspective, "Perspective", ViewKind::Perspective}};
    for (const auto& item : standard)
        AppendMenuA(menu.get(), MF_STRING | (view.Kind() == item.kind ? MF_CHECKED : 0), item.command, item.text);
    AppendMenuA(menu.get(), MF_STRING | (ShowsStandardView() ? 0 : MF_GRAYED), ViewMenuFitScene,
                "Fit the scene");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    menuCameras_.clear();
    for (const auto& node : host_.GetScene().Nodes()) {
        if (!IsCameraNode(node.get())) continue;
        const bool shown = view.Kind() == ViewKind::Camera && view.Camera() == node.get();
        AppendMenuA(menu.get(), MF_STRING | (shown ? MF_CHECKED : 0),
                    ViewMenuFirstCamera + static_cast<int>(menuCameras_.size()), node->Name().c_str());
        menuCameras_.push_back(node.get());
    }
    if (menuCameras_.empty()) AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, 0, "No cameras in the scene");
    return menu;
}

void ViewportPane::OnCommand(int command) {
    SimViewport& view = host_.ViewportAt(index_);
    const ViewKind kinds[] = {ViewKind::Top, ViewKind::Front, ViewKind::Left, ViewKind::Perspective};
    if (command >= ViewMenuTop && command <= ViewMenuPerspective) {
        view.ShowStandard(kinds[command - ViewMenuTop]);
        view.SetOrthoWidth(SimViewport::DefaultOrthoWidth);
    } else if (command == ViewMenuFitScene) {
        FitScene();
    } else if (command >= ViewMenuFirstCamera && command - ViewMenuFirstCamera < int(menuCameras_.size())) {
        SimNode* camera = menuCameras_[command - ViewMenuFirstCamera];
        // The scene may have been replaced since the menu was made.
        const auto& nodes = host_.GetScene().Nodes();
        if (std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.get() == camera; }))
            view.LookThrough(camera);
    } else {
        return;
    }
    host_.InvalidateViewports();
}

bool ViewportPane::ShowsStandardView() const {
    return IsStandard(host_.ViewportAt(index_).Kind());
}

// Both keep the view's eye turned as it was: an orthographic view shows a
// narrower or wider slice about the cursor, a perspective one moves its eye
// along its line of sight towards the world origin's depth.
void ViewportPane::Zoom(POINT at, float factor) {
    SimViewport& view = host_.ViewportAt(index_);
    const TimeTick t = host_.GetScene().Time();
    Matrix3 m = view.WorldToView(t);
    Point3 shift = m.Row(3);
    if (view.Perspective()) {
        const float depth = std::max(-shift.z, 1.0f);
        shift.z += depth * (1.0f - factor);
    } else {
        // The world point under the cursor stays under it.
        const float hw = view.Window().Width() * 0.5f, hh = view.Window().Height() * 0.5f;
        const float k = view.Window().Width() / view.OrthoWidth(), k2 = k / factor;
        shift.x += (at.x - hw) * (1.0f / k2 - 1.0f / k);
        shift.y -= (at.y - hh) * (1.0f / k2 - 1.0f / k);
        view.SetOrthoWidth(view.OrthoWidth() * factor);
    }
    m.SetRow(3, shift);
    view.SetView(view.Kind(), m, view.Perspective(), view.Fov(t));
}

void ViewportPane::FitScene() {
    SimViewport& view = host_.ViewportAt(index_);
    const auto& nodes = host_.GetScene().Nodes();
    if (!ShowsStandardView() || nodes.empty()) return;
    const TimeTick t = host_.GetScene().Time();
    const float w = float(view.Window().Width()), h = float(view.Window().Height());
    if (w <= 0 || h <= 0) return;
    // Room round the outermost positions for the names drawn beside them.
    constexpr float OrthoMargin = 1.5f, PerspectiveMargin = 1.1f, Least = 50.0f;
    Matrix3 m = view.WorldToView(t);
    Point3 low = nodes[0]->TransformAt(t).Translation() * m, high = low;
    for (const auto& node : nodes) {
        const Point3 v = node->TransformAt(t).Translation() * m;
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
    Point3 shift = m.Row(3);
    if (view.Perspective()) {
        // Back along the line of sight until a sphere round them all fits the
        // narrower of the two angles.
        const Point3 centre = (low + high) * 0.5f;
        const float radius = std::max(Length(high - low) * 0.5f * PerspectiveMargin, Least * 0.5f);
        const float halfTan = float(std::tan(double(view.Fov(t)) * 0.5)) * std::min(1.0f, h / w);
        const float distance = radius / std::sin(std::atan(halfTan));
        shift = shift - centre + Point3(0, 0, -distance);
    } else {
        const float width = std::max({(high.x - low.x) * OrthoMargin, (high.y - low.y) * OrthoMargin * w / h, Least});
        shift.x -= (low.x + high.x) * 0.5f;
        shift.y -= (low.y + high.y) * 0.5f;
        view.SetOrthoWidth(width);
    }
    m.SetRow(3, shift);
    view.SetView(view.Kind(), m, view.Perspective(), view.Fov(t));
}

// What lies under the cursor follows it: at the world origin's depth in a
// perspective view.
void ViewportPane::Pan(int dx, int dy) {
    SimViewport& view = host_.ViewportAt(index_);
    const TimeTick t = host_.GetScene().Time();
    Matrix3 m = view.WorldToView(t);
    Point3 shift = m.Row(3);
    float unit;  // world units a pixel
    if (view.Perspective()) {
        const float s = float(1.0 / std::tan(double(view.Fov(t)) * 0.5));
        unit = std::max(-shift.z, 1.0f) / (s * view.Window().Width() * 0.5f);
    } else {
        unit = view.OrthoWidth() / view.Window().Width();
    }
    shift.x += dx * unit;
    shift.y -= dy * unit;
    m.SetRow(3, shift);
    view.SetView(view.Kind(), m, view.Perspective(), view.Fov(t));
}

void ViewportPane::OnMiddleButtonDown(POINT at) {
    if (!ShowsStandardView()) return;
    SetCapture(window_);
    panning_ = true;
    panFrom_ = at;
}

void ViewportPane::OnMouseMove(POINT at) {
    if (!panning_) return;
    Pan(at.x - panFrom_.x, at.y - panFrom_.y);
    panFrom_ = at;
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnMouseWheel(POINT screen, int delta) {
    if (!ShowsStandardView() || delta == 0) return;
    POINT at = screen;
    ScreenToClient(window_, &at);
    // With the focus here and the cursor elsewhere the wheel is not this view's.
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, at)) return;
    Zoom(at, std::pow(WheelZoomFactor, float(delta) / WHEEL_DELTA));
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnChar(char key) {
    if (key < '1' || key > '4') return;
    host_.ActivateViewport(key - '1');
    host_.InvalidateViewports();
}

// UtilitiesList ----------------------------------------------------------------------

UtilitiesList::UtilitiesList(Host& host, HWND parent, RECT place) : host_(host) {
    RegisterOnce(UtilitiesClass, &UtilitiesList::WindowProc, reinterpret_cast<LPCSTR>(IDC_ARROW),
                 reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CreateWindowExA(0, UtilitiesClass, "Utilities", WS_CHILD | WS_VISIBLE, place.left, place.top,
                    place.right - place.left, place.bottom - place.top, parent, nullptr, GetModuleHandleA(nullptr),
                    this);
    const int width = place.right - place.left, height = place.bottom - place.top;
    MakeChild("Static", "Utilities", SS_LEFT, {6, 4, width - 6, 20}, window_, -1);
    list_ = MakeChild("ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
                      {6, 22, width - 6, height - 6}, window_, UtilitiesListId);
    Fill();
}

UtilitiesList::~UtilitiesList() {
    if (window_) DestroyWindow(window_);
}

LRESULT UtilitiesList::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == UtilitiesListId && HIWORD(wParam) == LBN_SELCHANGE) {
        const LRESULT item = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        char name[256] = {0};
        if (item != LB_ERR && SendMessageA(list_, LB_GETTEXTLEN, item, 0) < LRESULT(sizeof name)) {
            SendMessageA(list_, LB_GETTEXT, item, reinterpret_cast<LPARAM>(name));
            host_.OpenUtility(name);
            host_.InvalidateViewports();
        }
        shown_ = "\n";  // the mark follows what opened, or comes off when nothing did
        ShowOpened();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void UtilitiesList::Fill() {
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    shown_ = "\n";  // none shown yet
    for (const auto& plugin : host_.Plugins().Loaded())
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass && c.listed)
                SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.displayName.c_str()));
    ShowOpened();
}

void UtilitiesList::ShowOpened() {
    // A click on the list selects its item before the list tells of it: only
    // a change of the open utility moves the mark.
    const std::string& name = host_.OpenedUtilityName();
    if (name == shown_) return;
    shown_ = name;
    const LRESULT item = name.empty() ? LB_ERR
                                      : SendMessageA(list_, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                     reinterpret_cast<LPARAM>(name.c_str()));
    const WPARAM shown = item == LB_ERR ? WPARAM(-1) : WPARAM(item);
    if (SendMessageA(list_, LB_GETCURSEL, 0, 0) != LRESULT(shown)) SendMessageA(list_, LB_SETCURSEL, shown, 0);
}

// HostWindow -------------------------------------------------------------------------

HostWindow::HostWindow(Host& host) : host_(host) {
    HWND main = host.MainWindowHandle();
    // The layout is fixed: the frame neither sizes nor maximises.
    const DWORD style = (GetWindowLongA(main, GWL_STYLE) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX)) | WS_CLIPCHILDREN;
    SetWindowLongA(main, GWL_STYLE, style);
    RECT frame{0, 0, MainClientWidth, MainClientHeight + StatusHeight};
    AdjustWindowRect(&frame, style, FALSE);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetWindowTextA(main, "oculahost");
    for (int i = 0; i < host.ViewportCount(); ++i) {
        // The view draws its own border, which the pixels of a pick must not shift.
        HWND view = host.ViewportWindow(i);
        SetWindowLongA(view, GWL_STYLE, GetWindowLongA(view, GWL_STYLE) & ~WS_BORDER);
        SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        panes_.push_back(std::make_unique<ViewportPane>(host, i));
    }
    // The command panel makes room above its pages for the Utilities list.
    SetWindowPos(host.CommandPanel(), nullptr, 2 * ViewWidth, UtilitiesHeight, PanelWidth,
                 MainClientHeight - UtilitiesHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    utilities_ = std::make_unique<UtilitiesList>(host, main,
                                                 RECT{2 * ViewWidth, 0, MainClientWidth, UtilitiesHeight});
    const int top = MainClientHeight + 3;
    prompt_.reset(MakeChild("Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                            {6, top, MainClientWidth - 6, top + StatusLineHeight}, main, -1));
    report_.reset(MakeChild("Static", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                            {6, top + StatusLineHeight, MainClientWidth - 6, top + 2 * StatusLineHeight}, main, -1));
    linksShown_ = host.Modal().Links().size();
    ShowPrompt();
    host.SetQuitOnClose(true, [this] { CloseModalBoxes(); });
}

HostWindow::~HostWindow() { host_.SetQuitOnClose(false); }

void HostWindow::Show() {
    utilities_->Fill();
    ShowPrompt();
    HWND main = host_.MainWindowHandle();
    ShowWindow(main, SW_SHOWNORMAL);
    host_.InvalidateViewports();
    UpdateWindow(main);
}

std::string HostWindow::StatusPrompt() const { return WindowText(prompt_.get()); }
std::string HostWindow::StatusReport() const { return WindowText(report_.get()); }

void HostWindow::Run(std::FILE* report) {
    out_ = report;
    for (const auto& pane : panes_) pane->FitScene();
    host_.InvalidateViewports();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) Handle(message);
    host_.CloseUtility();
    out_ = nullptr;
}

bool HostWindow::PumpWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        Handle(message);
    }
    return true;
}

// The keys 1 to 4 choose the active view wherever the focus is in the main
// window, except in a field that takes typed digits.
bool HostWindow::TakesViewKey(const MSG& message) const {
    if (message.message != WM_KEYDOWN || message.wParam < '1' || message.wParam > '4') return false;
    if (ControlHeld() || (GetKeyState(VK_MENU) & 0x8000)) return false;
    HWND main = host_.MainWindowHandle();
    return (message.hwnd == main || IsChild(main, message.hwnd)) && !IsEditField(message.hwnd);
}

// Ctrl+Z, Ctrl+Y and Delete edit the scene from anywhere in the main window
// but a field that takes text: 'Z', 'Y' or VK_DELETE, else 0.
int HostWindow::EditKey(const MSG& message) const {
    if (message.message != WM_KEYDOWN || (GetKeyState(VK_MENU) & 0x8000)) return 0;
    const bool control = ControlHeld();
    const WPARAM key = message.wParam;
    if (!(control && (key == 'Z' || key == 'Y')) && !(!control && key == VK_DELETE)) return 0;
    HWND main = host_.MainWindowHandle();
    if (!(message.hwnd == main || IsChild(main, message.hwnd)) || IsEditField(message.hwnd)) return 0;
    return int(key);
}

bool HostWindow::IsAction(const MSG& message) const {
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_COMMAND: return true;
    default: return false;
    }
}

// What a person did, in a few words, for the line over what it changed.
std::string HostWindow::Describe(const MSG& message) const {
    for (int i = 0; i < host_.ViewportCount(); ++i) {
        if (message.hwnd != Pane(i)) continue;
        const std::string view = "viewport " + ViewText(host_, i);
        const int x = GET_X_LPARAM(message.lParam), y = GET_Y_LPARAM(message.lParam);
        switch (message.message) {
        case WM_LBUTTONDOWN:
            return std::string(message.wParam & MK_CONTROL ? "ctrl-click " : "click ") + view + " at " +
                   std::to_string(x) + " " + std::to_string(y);
        case WM_RBUTTONUP: return "right click " + view;
        case WM_COMMAND: return "view menu of " + view;
        default: return "key in " + view;
        }
    }
    const bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR;
    std::string keyName = "key";
    if (key) {
        char name[32] = {0};
        if (GetKeyNameTextA(LONG(message.lParam), name, sizeof name) > 0) keyName = "key " + std::string(name);
    }
    HWND page = host_.PanelPage();
    if (page && IsChild(page, message.hwnd)) {
        const std::string control = std::to_string(GetDlgCtrlID(message.hwnd));
        if (message.message == WM_CHAR && message.wParam == VK_RETURN)
            return "Enter in field " + control + " " + QuotedText(WindowText(message.hwnd));
        if (key) return keyName + " in control " + control;
        return "press " + control + " " + QuotedText(WindowText(message.hwnd));
    }
    if (message.hwnd == utilities_->List()) return "choose in the Utilities list";
    return key ? keyName : "window";
}

void HostWindow::Handle(MSG& message) {
    if (TakesViewKey(message)) {
        const HostSnapshot before = TakeSnapshot(host_);
        host_.ActivateViewport(int(message.wParam - '1'));
        host_.InvalidateViewports();
        Tell("key " + std::string(1, char(message.wParam)), before);
        ShowPrompt();
        return;
    }
    if (const int key = EditKey(message)) {
        const HostSnapshot before = TakeSnapshot(host_);
        std::vector<std::string> said = key == 'Z'   ? UndoAndTell(host_)
                                        : key == 'Y' ? RedoAndTell(host_)
                                                     : host_.DeleteSelection();
        Tell(key == 'Z' ? "Ctrl+Z" : key == 'Y' ? "Ctrl+Y" : "Delete", before, std::move(said));
        ShowPrompt();
        return;
    }
    if (message.message == WM_MOUSEWHEEL) {
        // The wheel turns the view under the cursor, whichever window has the focus.
        const POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        for (const auto& pane : panes_) {
            RECT r;
            GetWindowRect(pane->Window(), &r);
            if (PtInRect(&r, screen)) {
                SendMessageA(pane->Window(), WM_MOUSEWHEEL, message.wParam, message.lParam);
                return;
            }
        }
    }
    const bool action = IsAction(message);
    HostSnapshot before;
    std::string what;
    if (action) {
        before = TakeSnapshot(host_);
        what = Describe(message);  // before the control it names may go
    }
    // A pick mode that ends, from wherever, takes its first click's mark off the views.
    const bool picking = host_.ActivePickMode() && host_.FirstPickOfRunningMode();
    HWND page = host_.PanelPage();
    // What one thing a person does changes in the scene is one step to undo.
    if (action) host_.BeginStep();
    if (!page || !IsDialogMessageA(page, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (action) host_.EndStep();
    if (picking != (host_.ActivePickMode() && host_.FirstPickOfRunningMode())) host_.InvalidateViewports();
    if (action) Tell(what, before);
    // Links of a person's action are in what Tell said; others are told here.
    const auto& links = host_.Modal().Links();
    if (action) linksShown_ = links.size();
    for (; linksShown_ < links.size(); ++linksShown_)
        if (out_) std::fprintf(out_, "%s\n", LinkText(links[linksShown_]).c_str());
    if (out_) std::fflush(out_);
    utilities_->ShowOpened();
    ShowPrompt();
}

void HostWindow::Tell(const std::string& action, const HostSnapshot& before, std::vector<std::string> said) {
    const HostSnapshot after = TakeSnapshot(host_);
    std::vector<std::string> lines = std::move(said);
    for (auto& line : DescribeChanges(host_, before, after)) lines.push_back(std::move(line));
    const CallLog& log = host_.Log();
    for (std::size_t i = before.calls; i < log.Size(); ++i)
        if (log.NameOf(i) == "SpinnerTextRefused") lines.push_back(RefusedSpinnerText(log.ArgumentsOf(i)));
    if (lines.empty()) return;
    if (out_) {
        std::fprintf(out_, "> %s\n", action.c_str());
        for (const auto& line : lines) std::fprintf(out_, "  %s\n", line.c_str());
        std::fflush(out_);
    }
    SetWindowTextA(report_.get(), Joined(lines, "; ").c_str());
    // The measure of a pick stays until something else happens.
    const Host::MadePick* pick = host_.LastPick();
    if (!pick || pick->marker == lastMarker_) pickNews_.clear();
}

void HostWindow::ShowPrompt() {
    const Host::MadePick* pick = host_.LastPick();
    if (!pick) lastMarker_ = nullptr;  // a pick undone is told again when redone
    if (pick && pick->marker != lastMarker_) {
        lastMarker_ = pick->marker;
        std::vector<std::string> words{"pick: " + DescribePickQuality(pick->quality)};
        for (const auto& callout : PickQualityCallouts(pick->quality)) words.push_back("warning: " + callout);
        pickNews_ = Joined(words, "; ");
    }
    std::string text = IdleHint;
    if (host_.ActivePickMode())
        text = host_.FirstPickOfRunningMode() ? SecondPickPrompt : FirstPickPrompt;
    else if (!pickNews_.empty())
        text = pickNews_;
    if (WindowText(prompt_.get()) != text) SetWindowTextA(prompt_.get(), text.c_str());
}

// A modal box open over the main window when it closes would be left
// waiting: it is ended first, and said so.
void HostWindow::CloseModalBoxes() {
    struct Found {
        HWND main;
        std::vector<HWND> boxes;
    } found{host_.MainWindowHandle(), {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            auto& f = *reinterpret_cast<Found*>(context);
            // A modal box shows only once the queue is empty: it may not show yet.
            if (!IsWindowOfClass(window, "#32770") || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return TRUE;
            for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
                if (owner == f.main) {
                    f.boxes.push_back(window);
                    break;
                }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    for (HWND box : found.boxes) {
        if (out_) std::fprintf(out_, "main window closed: closing the open box %s first\n",
                               QuotedText(WindowText(box)).c_str());
        EndDialog(box, IDCANCEL);
    }
    if (out_) std::fflush(out_);
}

}  // namespace simhost
