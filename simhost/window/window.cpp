#include "text.h"
#include "window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hostsdk/controls.h"
#include "hostsdk/plugin.h"
#include "host.h"
#include "layout.h"
#include "panel_controls.h"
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
constexpr int StatusLineHeight = 16;
// The prompt's line, then two for what the last action did.
constexpr int StatusHeight = 3 * StatusLineHeight + 6;
constexpr int UtilitiesListId = 100;

constexpr const char* FirstPickPrompt = "Pick the feature in a perspective view";
constexpr const char* SecondPickPrompt = "Pick the same feature in a second perspective view";
constexpr const char* RefusedPickPrompt =
    "The pick takes no more clicks: press the pick button to pick again; right-click or Escape ends the pick mode";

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

bool IsEditField(HWND window) {
    return IsWindowOfClass(window, "Edit") || IsWindowOfClass(window, CustEditClass);
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

std::string Joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : between) + line;
    return text;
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
    case WM_MBUTTONDOWN: OnMiddleButtonDown(at, AltHeld()); return 0;
    case WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case WM_MBUTTONUP: ReleaseCapture(); return 0;
    case WM_CAPTURECHANGED: drag_ = Drag::None; return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(at, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(LOWORD(lParam))) return TRUE;
        break;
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
    AppendMenuA(menu.get(), MF_STRING | (Navigable() ? 0 : MF_GRAYED), ViewMenuFitScene, "Fit the scene");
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
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    // The grid's view comes with an active grid; the home grid's is Top.
    const bool gridShown = view.Kind() == ViewKind::Grid;
    AppendMenuA(menu.get(), MF_STRING | (gridShown ? MF_CHECKED : 0) | (host_.ActiveGrid() ? 0 : MF_GRAYED),
                ViewMenuGrid, host_.ActiveGrid() ? "Grid" : "Grid (no grid is active)");
    const bool selection = !host_.GetScene().Selection().empty();
    AppendMenuA(menu.get(), MF_STRING | (selection && Navigable() ? 0 : MF_GRAYED), ViewMenuZoomSelection,
                "Zoom to the selection");
    AppendMenuA(menu.get(), MF_STRING, ViewMenuMaximise,
                maximised_ ? "Show the four views\tAlt+W" : "Maximize this view\tAlt+W");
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
        news_ = "viewport " + ViewText(host_, index_) + " shows the whole scene";
    } else if (command == ViewMenuGrid) {
        if (host_.ActiveGrid() && !(view.Kind() == ViewKind::Grid && view.GridNode() == host_.ActiveGrid())) {
            view.ShowGrid(host_.ActiveGrid());
            framedGrid_ = nullptr;
            FrameNewGridView();
        }
    } else if (command == ViewMenuZoomSelection) {
        ZoomToSelection();
        news_ = "viewport " + ViewText(host_, index_) + " zoomed to the selection";
    } else if (command == ViewMenuMaximise) {
        if (toggleMaximise_) toggleMaximise_(index_);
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

bool ViewportPane::Navigable() const { return host_.ViewportAt(index_).Navigable(); }

// Both keep the view's eye turned as it was: an orthographic view shows a
// narrower or wider slice about the cursor, a perspective one moves its eye
// along its line of sight towards the world origin's depth.
void ViewportPane::Zoom(POINT at, float factor) {
    SimViewport& view = host_.ViewportAt(index_);
    const TimeTick t = host_.GetScene().Time();
    const Point3 shift = view.WorldToView(t).Row(3);
    if (view.Perspective()) {
        const float depth = std::max(-shift.z, 1.0f);
        view.ShiftView({0, 0, depth * (1.0f - factor)});
    } else {
        // The world point under the cursor stays under it.
        const float hw = view.Window().Width() * 0.5f, hh = view.Window().Height() * 0.5f;
        const float k = view.Window().Width() / view.OrthoWidth(), k2 = k / factor;
        view.ShiftView({(at.x - hw) * (1.0f / k2 - 1.0f / k), -(at.y - hh) * (1.0f / k2 - 1.0f / k), 0});
        view.SetOrthoWidth(view.OrthoWidth() * factor);
    }
}

// The view keeps its direction and frames the points, in world space.
void ViewportPane::Fit(const std::vector<Point3>& points, float margin) {
    SimViewport& view = host_.ViewportAt(index_);
    if (!Navigable() || points.empty()) return;
    const TimeTick t = host_.GetScene().Time();
    const float w = float(view.Window().Width()), h = float(view.Window().Height());
    if (w <= 0 || h <= 0) return;
    constexpr float PerspectiveMargin = 1.1f, Least = 50.0f;
    const Matrix3 m = view.WorldToView(t);
    Point3 low = points[0] * m, high = low;
    for (const Point3& p : points) {
        const Point3 v = p * m;
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
    if (view.Perspective()) {
        // Back along the line of sight until a sphere round them all fits the
        // narrower of the two angles.
        const Point3 centre = (low + high) * 0.5f;
        const float radius = std::max(Length(high - low) * 0.5f * PerspectiveMargin, Least * 0.5f);
        const float halfTan = float(1.0 / ProjectionScale(view.Fov(t))) * std::min(1.0f, h / w);
        const float distance = radius / std::sin(std::atan(halfTan));
        view.ShiftView(Point3(0, 0, 0) - centre + Point3(0, 0, -distance));
    } else {
        const float width = std::max({(high.x - low.x) * margin, (high.y - low.y) * margin * w / h, Least});
        view.ShiftView({-(low.x + high.x) * 0.5f, -(low.y + high.y) * 0.5f, 0});
        view.SetOrthoWidth(width);
    }
}

void ViewportPane::FitScene() {
    const TimeTick t = host_.GetScene().Time();
    std::vector<Point3> positions;
    positions.reserve(host_.GetScene().Nodes().size());
    for (const auto& node : host_.GetScene().Nodes()) positions.push_back(node->TransformAt(t).Translation());
    // Room round the outermost positions for the names drawn beside them.
    constexpr float OrthoMargin = 1.5f;
    Fit(positions, OrthoMargin);
}

void ViewportPane::ZoomToSelection() {
    const TimeTick t = host_.GetScene().Time();
    std::vector<Point3> points;
    for (const SimNode* node : host_.GetScene().Selection()) {
        const Matrix3 tm = node->TransformAt(t);
        points.push_back(tm.Translation());
        if (node->Object())
            for (const Point3& p : node->Object()->Innermost()->PointsAt(t)) points.push_back(p * tm);
    }
    // The object fills most of the view, with room for its name.
    constexpr float SelectionMargin = 1.3f;
    Fit(points, SelectionMargin);
}

void ViewportPane::FrameNewGridView() {
    const SimViewport& view = host_.ViewportAt(index_);
    const SimNode* grid = view.Kind() == ViewKind::Grid ? view.GridNode() : nullptr;
    if (grid == framedGrid_) return;
    framedGrid_ = grid;
    if (!grid) return;
    if (!host_.GetScene().Selection().empty())
        ZoomToSelection();
    else
        FitScene();
    InvalidateRect(window_, nullptr, FALSE);
}

// What lies under the cursor follows it: at the world origin's depth in a
// perspective view.
void ViewportPane::Pan(int dx, int dy) {
    SimViewport& view = host_.ViewportAt(index_);
    const TimeTick t = host_.GetScene().Time();
    float unit;  // world units a pixel
    if (view.Perspective()) {
        const float s = float(ProjectionScale(view.Fov(t)));
        unit = std::max(-view.WorldToView(t).Row(3).z, 1.0f) / (s * view.Window().Width() * 0.5f);
    } else {
        unit = view.OrthoWidth() / view.Window().Width();
    }
    view.ShiftView({dx * unit, -dy * unit, 0});
}

// Dragging right turns the scene to the right, dragging down lifts the eye.
void ViewportPane::Orbit(int dx, int dy) {
    host_.ViewportAt(index_).Orbit(-dx * OrbitPerPixel, dy * OrbitPerPixel, orbitPivot_);
}

void ViewportPane::OnMiddleButtonDown(POINT at, bool alt) {
    const SimViewport& view = host_.ViewportAt(index_);
    if (!Navigable()) return;
    drag_ = alt && view.Kind() == ViewKind::Perspective ? Drag::Orbit : Drag::Pan;
    if (drag_ == Drag::Orbit) {
        const TimeTick t = host_.GetScene().Time();
        const auto& selection = host_.GetScene().Selection();
        if (!selection.empty()) {
            Point3 sum(0, 0, 0);
            for (const SimNode* node : selection) sum = sum + node->TransformAt(t).Translation();
            orbitPivot_ = sum * (1.0f / float(selection.size()));
        } else {
            // Where the line of sight reaches the world origin's depth.
            const Matrix3 frame = view.ViewFrame(t);
            const float depth = std::max(-view.WorldToView(t).Row(3).z, 1.0f);
            orbitPivot_ = frame.Row(3) - frame.Row(2) * depth;
        }
    }
    SetCapture(window_);
    dragFrom_ = at;
}

void ViewportPane::OnMouseMove(POINT at) {
    if (drag_ == Drag::None) return;
    if (drag_ == Drag::Orbit)
        Orbit(at.x - dragFrom_.x, at.y - dragFrom_.y);
    else
        Pan(at.x - dragFrom_.x, at.y - dragFrom_.y);
    dragFrom_ = at;
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnMouseWheel(POINT screen, int delta) {
    if (!Navigable() || delta == 0) return;
    POINT at = screen;
    ScreenToClient(window_, &at);
    // With the focus here and the cursor elsewhere the wheel is not this view's.
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, at)) return;
    Zoom(at, std::pow(WheelZoomFactor, float(delta) / WHEEL_DELTA));
    InvalidateRect(window_, nullptr, FALSE);
}

HCURSOR ViewportPane::PickCursorAt(POINT at) {
    PickModeCallback* mode = host_.ActivePickMode();
    if (!mode) return nullptr;
    SimViewport& view = host_.ViewportAt(index_);
    host_.Log().Record(Call::ToPlugin, "TestHit",
                       "hover " + view.Label() + ", (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    const bool hit = mode->TestHit(&host_, host_.ViewportWindow(index_), &view, {at.x, at.y}, 0);
    // TestHit may have ended the mode.
    if (host_.ActivePickMode() != mode) return LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR cursor = hit ? mode->HitCursor() : mode->DefaultCursor();
    return cursor ? cursor : LoadCursorA(nullptr, hit ? IDC_CROSS : IDC_ARROW);
}

bool ViewportPane::OnSetCursor(int hitTest) {
    if (hitTest != HTCLIENT || !host_.ActivePickMode()) return false;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    SetCursor(PickCursorAt(at));
    return true;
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
    const DWORD style = GetWindowLongA(main, GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    SetWindowLongA(main, GWL_STYLE, style);
    SetWindowTextA(main, "oculahost");
    for (int i = 0; i < host.ViewportCount(); ++i) {
        // The view draws its own border, which the pixels of a pick must not shift.
        HWND view = host.ViewportWindow(i);
        SetWindowLongA(view, GWL_STYLE, GetWindowLongA(view, GWL_STYLE) & ~WS_BORDER);
        SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        panes_.push_back(std::make_unique<ViewportPane>(host, i));
        panes_.back()->SetMaximiseToggle([this](int index) {
            host_.ActivateViewport(index);
            SetMaximised(!maximised_);
        });
    }
    utilities_ = std::make_unique<UtilitiesList>(host, main, RECT{2 * ViewWidth, 0, MainClientWidth, UtilitiesHeight});
    prompt_.reset(MakeChild("Static", "", SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX | SS_NOTIFY, {}, main, -1));
    report_.reset(MakeChild("Static", "", SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX | SS_NOTIFY, {}, main, -1));
    // Whatever the two lines cannot hold, their tooltip shows whole.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    tip_.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                               0, 0, 0, main, nullptr, GetModuleHandleA(nullptr), nullptr));
    if (tip_) {
        SendMessageA(tip_.get(), TTM_SETMAXTIPWIDTH, 0, 600);
        SendMessageA(tip_.get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
        for (HWND line : {prompt_.get(), report_.get()}) {
            TOOLINFOA tool{};
            tool.cbSize = TTTOOLINFOA_V1_SIZE;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = main;
            tool.uId = reinterpret_cast<UINT_PTR>(line);
            tool.lpszText = const_cast<char*>("");
            SendMessageA(tip_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    // The panel column keeps its width; the views never shrink below a
    // quarter of their first size.
    RECT smallest{0, 0, PanelWidth + ViewWidth, ViewHeight + StatusHeight};
    AdjustWindowRect(&smallest, style, FALSE);
    host.SetOnResize([this](int width, int height) { Layout(width, height); },
                     {smallest.right - smallest.left, smallest.bottom - smallest.top});
    RECT frame{0, 0, MainClientWidth, MainClientHeight + StatusHeight};
    AdjustWindowRect(&frame, style, FALSE);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(main, &client);
    Layout(client.right, client.bottom);
    linksShown_ = host.Modal().Links().size();
    ShowPrompt();
    GiveKeysToViewsOnNewPage();
    host.SetQuitOnClose(true, [this] { CloseModalBoxes(); });
}

HostWindow::~HostWindow() {
    host_.SetQuitOnClose(false);
    host_.SetOnResize({});
}

// The views share the room left of the panel column, in two rows of two, or
// the active one takes it all; the status line runs under everything.
void HostWindow::Layout(int width, int height) {
    const int panelLeft = std::max(0, width - PanelWidth);
    const int viewsHeight = std::max(0, height - StatusHeight);
    const int active = host_.ActiveViewportIndex();
    const int halfWidth = panelLeft / 2, halfHeight = viewsHeight / 2;
    for (int i = 0; i < host_.ViewportCount(); ++i) {
        RECT r{(i % 2) ? halfWidth : 0, (i / 2) ? halfHeight : 0, (i % 2) ? panelLeft : halfWidth,
               (i / 2) ? viewsHeight : halfHeight};
        const bool shown = !maximised_ || i == active;
        if (maximised_ && shown) r = {0, 0, panelLeft, viewsHeight};
        HWND view = host_.ViewportWindow(i);
        SetWindowPos(view, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        MoveWindow(panes_[i]->Window(), 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
        panes_[i]->SetMaximised(maximised_);
    }
    SetWindowPos(utilities_->Window(), nullptr, panelLeft, 0, PanelWidth, UtilitiesHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(host_.CommandPanel(), nullptr, panelLeft, UtilitiesHeight, PanelWidth,
                 std::max(0, viewsHeight - UtilitiesHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    const int top = viewsHeight + 3;
    MoveWindow(prompt_.get(), 6, top, std::max(0, width - 12), StatusLineHeight, TRUE);
    MoveWindow(report_.get(), 6, top + StatusLineHeight, std::max(0, width - 12), 2 * StatusLineHeight, TRUE);
}

void HostWindow::SetMaximised(bool maximised) {
    maximised_ = maximised;
    RECT client;
    GetClientRect(host_.MainWindowHandle(), &client);
    Layout(client.right, client.bottom);
    host_.InvalidateViewports();
}

void HostWindow::Show() {
    utilities_->Fill();
    ShowPrompt();
    HWND main = host_.MainWindowHandle();
    ShowWindow(main, SW_SHOWNORMAL);
    pageSeen_ = nullptr;  // the frame's activation may have moved the focus
    GiveKeysToViewsOnNewPage();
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

bool HostWindow::InMainWindow(HWND window) const {
    HWND main = host_.MainWindowHandle();
    return window == main || IsChild(main, window);
}

// The keys 1 to 4 choose the active view wherever the focus is in the main
// window, except in a field that takes typed digits.
bool HostWindow::TakesViewKey(const MSG& message) const {
    if (message.message != WM_KEYDOWN || message.wParam < '1' || message.wParam > '4') return false;
    if (ControlHeld() || AltHeld()) return false;
    return InMainWindow(message.hwnd) && !IsEditField(message.hwnd);
}

// Ctrl+Z, Ctrl+Y and Delete edit the scene from anywhere in the main window
// but a field that takes text: 'Z', 'Y' or VK_DELETE, else 0.
int HostWindow::EditKey(const MSG& message) const {
    if (message.message != WM_KEYDOWN || AltHeld()) return 0;
    const bool control = ControlHeld();
    const WPARAM key = message.wParam;
    if (!(control && (key == 'Z' || key == 'Y')) && !(!control && key == VK_DELETE)) return 0;
    if (!InMainWindow(message.hwnd) || IsEditField(message.hwnd)) return 0;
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

// The page's own control a window belongs to (the field inside a spinner's
// edit frame belongs to the frame), or none.
HWND HostWindow::PageControlOf(HWND window) const {
    HWND page = host_.PanelPage();
    if (!page) return nullptr;
    for (HWND w = window; w; w = GetParent(w))
        if (GetParent(w) == page) return w;
    return nullptr;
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
    if (HWND control = PageControlOf(message.hwnd)) {
        // Named by caption and kind, never by what a picture's text holds.
        const std::string name = ControlCaption(host_, GetDlgCtrlID(control));
        if (message.message == WM_CHAR && message.wParam == VK_RETURN)
            return "Enter in the " + name + " with " + QuotedText(WindowText(message.hwnd));
        if (key) return keyName + " in the " + name;
        return "press " + name;
    }
    if (message.hwnd == utilities_->List()) return "choose in the Utilities list";
    return key ? keyName : "window";
}

namespace {

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// "2003, \"abc\"" as hostsdk reports it: the id, then the rest.
bool SplitId(const std::string& arguments, int& id, std::string& rest) {
    const auto comma = arguments.find(", ");
    if (comma == std::string::npos) return false;
    id = std::atoi(arguments.c_str());
    rest = arguments.substr(comma + 2);
    return true;
}

// What a host command does, as a person sees it.
std::string HostCommandText(const std::string& command) {
    if (command == "114") return "the plug-in turned the active view to its grid's own view";
    return "the plug-in ran host command " + command;
}

}  // namespace

// The report's lines as a person reads them: what happened and what to do
// next, controls by their captions, warnings first.
std::vector<std::string> HostWindow::InPersonsWords(std::vector<ChangeLine> lines, const HostSnapshot& before) const {
    std::vector<std::string> words;
    const bool perspectiveClick = clickedPane_ >= 0 && host_.ViewportAt(clickedPane_).Perspective();
    const std::string clickedView = clickedPane_ >= 0 ? host_.ViewportAt(clickedPane_).Label() : "the view";
    for (ChangeLine& line : lines) {
        switch (line.kind) {
        case ChangeLine::Kind::PickClickNotTaken:
            if (!perspectiveClick)
                line.text = clickedView + " is not a perspective view, so the click was not taken: click in a "
                                          "perspective view (Perspective or a camera's)";
            else if (justRefused_)
                line.text = "the plug-in refused the two clicks (its message says why): press the pick button to "
                            "pick again";
            else if (pickRefused_)
                line.text = "the pick takes no more clicks: press the pick button to pick again";
            else if (!firstPickBefore_ && host_.FirstPickOfRunningMode())
                line.text = "first click taken in " + clickedView + ": now click the same feature in a second "
                                                                    "perspective view";
            else
                line.text = "the click was taken; the pick mode goes on (right-click or Escape ends it)";
            break;
        case ChangeLine::Kind::PickNothingHit:
            line.text = "nothing to pick there: click on the feature, or right-click or Escape to end the pick mode";
            break;
        case ChangeLine::Kind::HostCall:
            if (line.call != "RunHostCommand") continue;  // a redraw shows itself
            line.text = HostCommandText(line.arguments);
            break;
        case ChangeLine::Kind::Plain:
            if (!line.inWords.empty()) line.text = std::move(line.inWords);
            break;
        }
        words.push_back(std::move(line.text));
    }
    // What the controls said of typed text, by the field's caption.
    const CallLog& log = host_.Log();
    for (std::size_t i = before.calls; i < log.Size(); ++i) {
        int id = 0;
        std::string rest;
        const std::string_view name = log.NameOf(i);
        if (name != "SpinnerTextRefused" && name != "SpinnerValueClamped") continue;
        if (name == "SpinnerTextRefused" && SplitId(log.ArgumentsOf(i), id, rest)) {
            words.push_back(ControlCaption(host_, id) + ": " + rest + " is not a number, so it keeps its value; "
                                                                   "type a number and press Enter");
        } else if (name == "SpinnerValueClamped" && SplitId(log.ArgumentsOf(i), id, rest)) {
            // "\"1e3\", maximum 100": the typed text, then the limit it met.
            const auto comma = rest.rfind(", ");
            const std::string typed = rest.substr(0, comma), limit = comma == std::string::npos ? "" : rest.substr(comma + 2);
            words.push_back(ControlCaption(host_, id) + ": " + typed + " is beyond its " +
                            (StartsWith(limit, "maximum") ? "largest value " + limit.substr(8)
                                                          : "smallest value " + limit.substr(8)) +
                            ", so it took that");
        }
    }
    // Warnings first, as the line may not hold everything.
    std::stable_partition(words.begin(), words.end(),
                          [](const std::string& line) { return StartsWith(line, "warning: "); });
    return words;
}

void HostWindow::Handle(MSG& message) {
    GiveKeysToViewsOnNewPage();
    if (TakesViewKey(message)) {
        const HostSnapshot before = TakeSnapshot(host_);
        host_.ActivateViewport(int(message.wParam - '1'));
        if (maximised_) SetMaximised(true);  // the view that fills the room follows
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
        for (const auto& pane : panes_) pane->FrameNewGridView();
        ShowPrompt();
        return;
    }
    if (message.message == WM_SYSKEYDOWN && message.wParam == 'W' && InMainWindow(message.hwnd)) {
        SetMaximised(!maximised_);
        const std::string view = ViewText(host_, host_.ActiveViewportIndex());
        const std::vector<std::string> said{maximised_ ? "viewport " + view + " fills the views; Alt+W shows the four"
                                                       : "the four views shown"};
        if (out_) std::fprintf(out_, "> Alt+W\n  %s\n", said[0].c_str());
        SetWindowTextA(report_.get(), said[0].c_str());
        ShowStatusTip();
        return;
    }
    // Escape ends a pick mode from anywhere but a field, which puts its value back.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && host_.ActivePickMode() &&
        InMainWindow(message.hwnd) && !IsEditField(message.hwnd) && !IsEditField(GetParent(message.hwnd))) {
        const HostSnapshot before = TakeSnapshot(host_);
        host_.BeginStep();
        host_.PressKeyInViewport(host_.ActiveViewportIndex(), VK_ESCAPE);
        host_.EndStep();
        host_.InvalidateViewports();
        Tell("Escape", before);
        ShowPrompt();
        return;
    }
    if (message.message == WM_MOUSEWHEEL) {
        // The wheel turns the view under the cursor, whichever window has the focus.
        const POINT screen{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        for (const auto& pane : panes_) {
            RECT r;
            GetWindowRect(pane->Window(), &r);
            if (IsWindowVisible(pane->Window()) && PtInRect(&r, screen)) {
                SendMessageA(pane->Window(), WM_MOUSEWHEEL, message.wParam, message.lParam);
                return;
            }
        }
    }
    HWND pageControl = PageControlOf(message.hwnd);
    // A press on a spinner's arrows lasts until the button comes up: what it
    // changes on the way is one step, told when it ends.
    if (message.message == WM_LBUTTONDOWN && !pressedSpinner_ && IsWindowOfClass(message.hwnd, SpinnerControlClass) &&
        pageControl == message.hwnd) {
        pressedSpinner_ = message.hwnd;
        pressBefore_ = TakeSnapshot(host_);
        pressedName_ = ControlCaption(host_, GetDlgCtrlID(message.hwnd));
        pressDragged_ = false;
        host_.BeginStep();
        DispatchMessageA(&message);
        if (GetCapture() != pressedSpinner_) FinishSpinnerPress();
        return;
    }
    if (pressedSpinner_ && message.hwnd == pressedSpinner_) {
        if (message.message == WM_MOUSEMOVE && (message.wParam & MK_LBUTTON)) pressDragged_ = true;
        DispatchMessageA(&message);
        if (pressedSpinner_ && GetCapture() != pressedSpinner_) FinishSpinnerPress();
        return;
    }
    const bool action = IsAction(message);
    HostSnapshot before;
    std::string what;
    clickedPane_ = -1;
    if (action) {
        before = TakeSnapshot(host_);
        what = Describe(message);  // before the control it names may go
        for (int i = 0; i < host_.ViewportCount(); ++i)
            if (message.hwnd == Pane(i) && message.message == WM_LBUTTONDOWN) clickedPane_ = i;
        firstPickBefore_ = host_.FirstPickOfRunningMode() != nullptr;
    }
    const bool pickBefore = host_.ActivePickMode() != nullptr;
    justRefused_ = false;
    const std::size_t nodesBefore = host_.GetScene().Nodes().size();
    // Enter or Escape in a field hands the keys back to the views, once the
    // field has done with them.
    const bool leavesField = message.message == WM_KEYDOWN &&
                             (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) && pageControl &&
                             IsWindowOfClass(pageControl, CustEditClass);
    // A click on the panel's background, off every control, does the same.
    const bool offControls = message.message == WM_LBUTTONDOWN &&
                             (message.hwnd == host_.PanelPage() || message.hwnd == host_.CommandPanel() ||
                              message.hwnd == utilities_->Window() || message.hwnd == host_.MainWindowHandle());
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
    if (leavesField || offControls) SetFocus(Pane(host_.ActiveViewportIndex()));
    if (picking != (host_.ActivePickMode() && host_.FirstPickOfRunningMode())) host_.InvalidateViewports();
    // The pick's state as the plug-in left it: a second perspective click
    // that made nothing and left the mode running means it takes no more.
    if (!host_.ActivePickMode()) {
        pickRefused_ = false;
    } else if (action) {
        const auto& calls = host_.Log().Calls();
        bool entered = false, accepted = false;
        for (std::size_t i = before.calls; i < calls.size(); ++i) {
            if (calls[i].direction != Call::ToPlugin) continue;
            entered = entered || calls[i].name == "OnEnter";
            accepted = accepted || calls[i].name == "AcceptPick";
        }
        if (entered) pickRefused_ = false;
        if (!entered && pickBefore && accepted && firstPickBefore_ && clickedPane_ >= 0 &&
            host_.ViewportAt(clickedPane_).Perspective() && host_.GetScene().Nodes().size() == nodesBefore) {
            justRefused_ = !pickRefused_;
            pickRefused_ = true;
        }
    }
    std::vector<std::string> news;
    for (const auto& pane : panes_)
        if (std::string said = pane->TakeNews(); !said.empty()) news.push_back(std::move(said));
    if (action) Tell(what, before, std::move(news));
    for (const auto& pane : panes_) pane->FrameNewGridView();
    // Links of a person's action are in what Tell said; others are told here.
    const auto& links = host_.Modal().Links();
    if (action) linksShown_ = links.size();
    for (; linksShown_ < links.size(); ++linksShown_)
        if (out_) std::fprintf(out_, "%s\n", LinkText(links[linksShown_]).c_str());
    if (out_) std::fflush(out_);
    utilities_->ShowOpened();
    ShowPrompt();
}

// A page that opens gives its first field the focus; the keys stay with the
// views until a person clicks into a field, so that the click selects it.
void HostWindow::GiveKeysToViewsOnNewPage() {
    HWND page = host_.PanelPage();
    if (page == pageSeen_) return;
    pageSeen_ = page;
    HWND focus = GetFocus();
    if (page && IsChild(page, focus) && IsEditField(focus)) SetFocus(Pane(host_.ActiveViewportIndex()));
}

void HostWindow::FinishSpinnerPress() {
    host_.EndStep();
    const std::string what = (pressDragged_ ? "drag the " : "click an arrow of the ") + pressedName_;
    pressedSpinner_ = nullptr;
    const HostSnapshot before = std::move(pressBefore_);
    pressBefore_ = {};
    clickedPane_ = -1;
    justRefused_ = false;
    Tell(what, before);
    for (const auto& pane : panes_) pane->FrameNewGridView();
    if (out_) std::fflush(out_);
    ShowPrompt();
}

void HostWindow::Tell(const std::string& action, const HostSnapshot& before, std::vector<std::string> said) {
    const HostSnapshot after = TakeSnapshot(host_);
    std::vector<ChangeLine> told;
    for (std::string& line : said) told.emplace_back(std::move(line));
    for (ChangeLine& line : DescribeChangeLines(host_, before, after)) told.push_back(std::move(line));
    const std::vector<std::string> lines = InPersonsWords(std::move(told), before);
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
    ShowStatusTip();
}

void HostWindow::ShowPrompt() {
    const Host::MadePick* pick = host_.LastPick();
    if (!pick) lastMarker_ = nullptr;  // a pick undone is told again when redone
    if (pick && pick->marker != lastMarker_) {
        lastMarker_ = pick->marker;
        std::vector<std::string> words;
        for (const auto& callout : PickQualityCallouts(pick->quality)) words.push_back("warning: " + callout);
        words.push_back("pick: " + DescribePickQuality(pick->quality));
        pickNews_ = Joined(words, "; ");
    }
    std::string text = IdleHint;
    if (host_.ActivePickMode())
        text = pickRefused_                       ? RefusedPickPrompt
               : host_.FirstPickOfRunningMode() ? SecondPickPrompt
                                                : FirstPickPrompt;
    else if (!pickNews_.empty())
        text = pickNews_;
    if (WindowText(prompt_.get()) != text) {
        SetWindowTextA(prompt_.get(), text.c_str());
        ShowStatusTip();
    }
}

// The tooltip over the status line holds both lines whole.
void HostWindow::ShowStatusTip() {
    const std::string prompt = WindowText(prompt_.get()), report = WindowText(report_.get());
    tipText_ = report.empty() ? prompt : prompt + "\n" + report;
    if (!tip_) return;
    for (HWND line : {prompt_.get(), report_.get()}) {
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = host_.MainWindowHandle();
        tool.uId = reinterpret_cast<UINT_PTR>(line);
        tool.lpszText = const_cast<char*>(tipText_.c_str());
        SendMessageA(tip_.get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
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
