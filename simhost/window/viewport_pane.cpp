/*
 * Covers one viewport with a child window that paints the view and turns mouse, menu and key input
 * into script lines for WindowActions::Play. Clicks become `click`, `rightclick` or `select` lines
 * depending on whether a pick mode runs, and the wheel and the menu become `zoom`, `look` and
 * `viewport` lines. A middle-button drag differs: its steps change the view at once, and the whole
 * drag is handed over as one line when it ends. The menu's camera list is kept from the making of
 * the menu until its command arrives.
 */
#include "viewport_pane.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "host.h"
#include "render.h"
#include "session.h"
#include "value_text.h"
#include "view_navigation.h"
#include "window_actions.h"

namespace simhost {

namespace {

constexpr const char* PaneClass = "OculahostViewportPane";

// The high bit means the key is down. Mouse messages carry a flag for Control but none for Alt, so
// Alt has to be asked for.
bool AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

}  // namespace

ViewportPane::ViewportPane(Host& host, int index, WindowActions& actions)
    : host_(host), index_(index), actions_(actions) {
    RegisterWindowClassOnce(PaneClass, &ViewportPane::WindowProc, IDC_CROSS);
    HWND parent = host.ViewportWindow(index);
    RECT client;
    GetClientRect(parent, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height; the
    // pane covers all of its parent.
    CreateWindowExA(0, PaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, parent, nullptr,
                    GetModuleHandleA(nullptr), this);
}

ViewportPane::~ViewportPane() {
    // The viewport's window, the pane's parent, may have taken the pane with it.
    if (window_) DestroyWindow(window_);
}

LRESULT ViewportPane::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign, which matters when a captured mouse goes left of the pane or a
    // screen lies left of the main one: -5 would otherwise read as 65531. The point means
    // something only for mouse messages, and for the wheel it is in screen coordinates.
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: OnPrintClient(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;  // the view paints every pixel
    case WM_SIZE: InvalidateRect(window_, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(at, (wParam & MK_CONTROL) != 0); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(at); return 0;
    case WM_MBUTTONDOWN: OnMiddleButtonDown(at, AltHeld()); return 0;
    case WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case WM_MBUTTONUP: OnMiddleButtonUp(); return 0;
    // Ends the drag also when another window takes the capture, since the button's release would
    // then not arrive here.
    case WM_CAPTURECHANGED: OnMiddleButtonUp(); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(at, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(LOWORD(lParam))) return TRUE;
        // Without a pick mode the default handling sets the class's cursor, the cross given at
        // registration.
        break;
    case WM_CHAR: OnChar(static_cast<char>(wParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The viewport's number as script lines take it, counted from 0.
std::string ViewportPane::Name() const { return std::to_string(index_); }

// Empty when the view already has the pane's size, so there is no line to play. For pane 2 at 400
// by 300 and a view of another size it is "viewport 2 size 400 300".
std::string ViewportPane::SizeLine() const {
    RECT client;
    GetClientRect(window_, &client);
    const SimViewWindow& view = host_.ViewportAt(index_).Window();
    if (view.Width() == client.right && view.Height() == client.bottom) return "";
    return "viewport " + Name() + " size " + std::to_string(client.right) + " " + std::to_string(client.bottom);
}

void ViewportPane::OnPaint() {
    // The view draws at the size the pane has.
    actions_.SettleLayout();
    winkit::unique_hdc_paint paint(window_);
    RECT client;
    GetClientRect(window_, &client);
    // Drawn off screen first, so that the view does not flicker while it builds.
    winkit::unique_hdc memory(CreateCompatibleDC(paint.get()));
    winkit::unique_hbitmap bitmap(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    if (!memory || !bitmap) return;
    // Declared after the bitmap and the memory DC so that it is undone before either goes: GDI
    // does not delete a bitmap that is still selected into a DC.
    winkit::unique_select_object into = winkit::SelectObjectScoped(memory.get(), bitmap.get());
    DrawViewport(memory.get(), host_, index_, {0, 0});
    BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

// The caller's DC gets the view directly; the off-screen step is needed only on the screen.
void ViewportPane::OnPrintClient(HDC dc) { DrawViewport(dc, host_, index_, {0, 0}); }

// Plays nothing when the view is active already, so a click does not add an idle line each time.
void ViewportPane::Activate() {
    if (host_.ActiveViewportIndex() != index_) actions_.Play("viewport " + Name());
}

void ViewportPane::OnLeftButtonDown(POINT at, bool control) {
    // The focus leaving a field takes what was typed there first.
    SetFocus(window_);
    Activate();
    // A running pick mode gets the click and the selection stays as it is.
    if (host_.ActivePickMode()) {
        actions_.Play("click " + Name() + " " + std::to_string(at.x) + " " + std::to_string(at.y));
        return;
    }
    const std::string line = SelectLineAt(at, control);
    if (!line.empty()) actions_.Play(line);
}

// Gives the line for the whole new selection, not for the change. With A and B selected, Control
// on B gives "select A", and Control on A after that gives "select none". Control on empty space
// returns "" and changes nothing, while a plain click there clears the selection.
std::string ViewportPane::SelectLineAt(POINT at, bool control) const {
    SimNode* node = NodeAtPixel(host_, index_, at, SelectTolerance);
    std::vector<SimNode*> selection;
    if (control) {
        if (!node) return "";
        selection = host_.GetScene().Selection();
        const auto found = std::find(selection.begin(), selection.end(), node);
        if (found != selection.end())
            selection.erase(found);
        else
            selection.push_back(node);
    } else if (node) {
        selection = {node};
    }
    if (selection.empty()) return "select none";
    std::string line = "select";
    for (const SimNode* n : selection) line += " " + SessionWord(n->Name());
    return line;
}

void ViewportPane::OnRightButtonUp(POINT at) {
    SetFocus(window_);
    Activate();
    if (host_.ActivePickMode()) {
        actions_.Play("rightclick " + Name());
        return;
    }
    winkit::unique_hdc_window dc = winkit::GetDCScoped(window_);
    const RECT label = ViewportLabelBox(dc.get(), host_, index_);
    // Given back before the menu opens, because TrackPopupMenu runs its own message loop until the
    // menu closes.
    dc.reset();
    if (!PtInRect(&label, at)) return;
    winkit::unique_hmenu menu = MakeViewMenu();
    POINT screen = at;
    ClientToScreen(window_, &screen);
    // The menu closes on a click elsewhere only when its owner's window is in front.
    SetForegroundWindow(GetAncestor(window_, GA_ROOT));
    // The command comes back to the pane as WM_COMMAND.
    TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_,
                   nullptr);
}

// Built anew each time, so that checks, greyed items and cameras match the scene at this moment.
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
    AppendMenuA(menu.get(), MF_STRING | (view.Navigable() ? 0 : MF_GRAYED), ViewMenuFitScene, "Fit the scene");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    // A camera's command is ViewMenuFirstCamera plus its place in this list, so the third camera
    // has the first id plus 2. The list must be filled in step with the menu items. It is a member
    // because the command arrives as a message, after the menu itself may be gone.
    menuCameras_.clear();
    for (const auto& node : host_.GetScene().Nodes()) {
        if (!IsCameraNode(node.get())) continue;
        const bool shown = view.Kind() == ViewKind::Camera && view.Camera() == node.get();
        AppendMenuA(menu.get(), MF_STRING | (shown ? MF_CHECKED : 0),
                    ViewMenuFirstCamera + static_cast<int>(menuCameras_.size()), node->Name().c_str());
        menuCameras_.push_back(node.get());
    }
    // A greyed item cannot be chosen, so its id of 0 is never sent.
    if (menuCameras_.empty()) AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, 0, "No cameras in the scene");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    // The grid's view comes with an active grid; the home grid's is Top.
    const bool gridShown = view.Kind() == ViewKind::Grid;
    AppendMenuA(menu.get(), MF_STRING | (gridShown ? MF_CHECKED : 0) | (host_.ActiveGrid() ? 0 : MF_GRAYED),
                ViewMenuGrid, host_.ActiveGrid() ? "Grid" : "Grid (no grid is active)");
    const bool selection = !host_.GetScene().Selection().empty();
    AppendMenuA(menu.get(), MF_STRING | (selection && view.Navigable() ? 0 : MF_GRAYED), ViewMenuZoomSelection,
                "Zoom to the selection\tZ");
    AppendMenuA(menu.get(), MF_STRING, ViewMenuMaximise,
                maximised_ ? "Show the four views\tAlt+W" : "Maximize this view\tAlt+W");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    const struct {
        int command;
        const char* text;
        NameLabels names;
    } names[] = {{ViewMenuNamesAuto, "Names where the wires show", NameLabels::Auto},
                 {ViewMenuNamesAll, "All names", NameLabels::All},
                 {ViewMenuNamesNone, "No names", NameLabels::None}};
    for (const auto& item : names)
        AppendMenuA(menu.get(), MF_STRING | (view.NamesShown() == item.names ? MF_CHECKED : 0), item.command,
                    item.text);
    return menu;
}

// Turns a menu id into a line. The ids of the standard views and of the name settings are used as
// indexes into the word arrays, so each group must stay consecutive and in the arrays' order. The
// conditions that grey the grid and selection items are tested again here, since the scene can
// change before the command arrives.
void ViewportPane::OnCommand(int command) {
    const SimViewport& view = host_.ViewportAt(index_);
    const char* const kinds[] = {"top", "front", "left", "perspective"};
    if (command >= ViewMenuTop && command <= ViewMenuPerspective) {
        actions_.Play("look " + Name() + " " + kinds[command - ViewMenuTop]);
    } else if (command == ViewMenuFitScene) {
        actions_.Play("zoom " + Name() + " scene");
    } else if (command == ViewMenuGrid) {
        // Nothing to do when the view already shows the active grid; going on would zoom it again
        // and lose the user's framing.
        if (host_.ActiveGrid() && !(view.Kind() == ViewKind::Grid && view.GridNode() == host_.ActiveGrid())) {
            actions_.Play("look " + Name() + " grid");
            // Forgotten so that a grid framed earlier is framed again on this request. If the
            // `look` did not lead to a grid view, both sides are null in FrameNewGridView and no
            // zoom follows.
            framedGrid_ = nullptr;
            FrameNewGridView();
        }
    } else if (command == ViewMenuZoomSelection) {
        if (!host_.GetScene().Selection().empty()) actions_.Play("zoom " + Name() + " selection");
    } else if (command == ViewMenuMaximise) {
        actions_.ToggleMaximised(index_);
    } else if (command >= ViewMenuNamesAuto && command <= ViewMenuNamesNone) {
        const char* const names[] = {"auto", "all", "none"};
        actions_.Play("viewport " + Name() + " names " + names[command - ViewMenuNamesAuto]);
    } else if (command >= ViewMenuFirstCamera && command - ViewMenuFirstCamera < int(menuCameras_.size())) {
        // Until it is found in the scene the pointer is only compared, never followed, as its node
        // may be gone.
        SimNode* camera = menuCameras_[command - ViewMenuFirstCamera];
        // The scene may have been replaced since the menu was made.
        const auto& nodes = host_.GetScene().Nodes();
        if (std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.get() == camera; }))
            actions_.Play("look " + Name() + " through " + SessionWord(camera->Name()));
    }
}

// Zooms once for each grid that comes into the view, to the selection if there is one and
// otherwise to the scene. Calls with the same grid still shown return early, so later pans and
// zooms are kept. A call while another kind of view shows clears the memory, and the grid is
// framed again when it returns.
void ViewportPane::FrameNewGridView() {
    const SimViewport& view = host_.ViewportAt(index_);
    const SimNode* grid = view.Kind() == ViewKind::Grid ? view.GridNode() : nullptr;
    if (grid == framedGrid_) return;
    // Set before the zoom is played, so that a further call during the play would find the grid
    // already framed.
    framedGrid_ = grid;
    if (!grid) return;
    actions_.Play("zoom " + Name() + (host_.GetScene().Selection().empty() ? " scene" : " selection"));
}

// Starts a pan, or an orbit with Alt in a perspective view; Alt in other views still pans. A
// second press during a drag is ignored, which keeps BeginDrag and EndDrag in pairs.
void ViewportPane::OnMiddleButtonDown(POINT at, bool alt) {
    const SimViewport& view = host_.ViewportAt(index_);
    if (!view.Navigable() || drag_ != Drag::None) return;
    actions_.SettleLayout();
    drag_ = alt && view.Kind() == ViewKind::Perspective ? Drag::Orbit : Drag::Pan;
    // Fixed for the whole drag, so that the centre does not wander as the view turns.
    if (drag_ == Drag::Orbit) orbitPivot_ = OrbitPivot(host_, index_);
    dragSteps_.clear();
    actions_.BeginDrag();
    // Keeps the moves and the release coming to this pane when the mouse leaves it.
    SetCapture(window_);
    dragFrom_ = at;
}

// Each step is applied as the mouse moves, as the line's run applies it again.
void ViewportPane::OnMouseMove(POINT at) {
    if (drag_ == Drag::None) return;
    const int dx = at.x - dragFrom_.x, dy = at.y - dragFrom_.y;
    // Windows can send a move message without any movement; such a step would only lengthen the
    // line.
    if (dx == 0 && dy == 0) return;
    if (drag_ == Drag::Orbit)
        OrbitView(host_, index_, dx, dy, orbitPivot_);
    else
        PanView(host_, index_, dx, dy);
    // Steps are kept one by one and not summed, so that a replay goes through the same views. In
    // view 1, moving from (100, 50) to (103, 50) and then to (103, 48) ends as "pan 1 3 0 0 -2".
    dragSteps_ += " " + std::to_string(dx) + " " + std::to_string(dy);
    dragFrom_ = at;
    InvalidateRect(window_, nullptr, FALSE);
}

void ViewportPane::OnMiddleButtonUp() {
    if (drag_ == Drag::None) return;
    const Drag drag = drag_;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED,
    // which calls this method again. The inner call then returns at the top and EndDrag runs once.
    drag_ = Drag::None;
    if (GetCapture() == window_) ReleaseCapture();
    // Called even when the mouse did not move, with an empty line, so that the BeginDrag is always
    // closed.
    actions_.EndDrag(dragSteps_.empty() ? "" : (drag == Drag::Orbit ? "orbit " : "pan ") + Name() + dragSteps_);
}

// Windows sends the wheel to the window with the focus and gives the position on the screen, hence
// the conversion and the test that the cursor is over this pane.
void ViewportPane::OnMouseWheel(POINT screen, int delta) {
    if (!host_.ViewportAt(index_).Navigable() || delta == 0) return;
    POINT at = screen;
    ScreenToClient(window_, &at);
    // With the focus here and the cursor elsewhere the wheel is not this view's.
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, at)) return;
    // A full notch of 120 gives the factor itself, half a notch its square root and a notch back
    // its reciprocal, so turning forth and back ends at the same scale.
    const float factor = std::pow(WheelZoomFactor, float(delta) / WHEEL_DELTA);
    actions_.Play("zoom " + Name() + " " + ExactFloatText(factor) + " at " + std::to_string(at.x) + " " +
                  std::to_string(at.y));
}

// Asks the plug-in's pick mode whether something lies under the cursor and takes the cursor for
// that answer. Null means only that no pick mode runs.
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
    // A mode may give no cursor of its own; a cross then stands for a hit and the arrow for none.
    return cursor ? cursor : LoadCursorA(nullptr, hit ? IDC_CROSS : IDC_ARROW);
}

// The message carries the part of the window that was hit but no position, so the cursor's place
// is read and converted here. Returning true stops the default handling from setting the class's
// cursor over this one.
bool ViewportPane::OnSetCursor(int hitTest) {
    if (hitTest != HTCLIENT || !host_.ActivePickMode()) return false;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    SetCursor(PickCursorAt(at));
    return true;
}

// Keys count from 1 and viewports from 0, so '3' plays "viewport 2". Other keys are dropped, and
// so is the key of the view that is active already.
void ViewportPane::OnChar(char key) {
    if (key < '1' || key > '4') return;
    if (host_.ActiveViewportIndex() != key - '1') actions_.Play("viewport " + std::to_string(key - '1'));
}

}  // namespace simhost
