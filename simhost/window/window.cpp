#include "window.h"

#include <windowsx.h>

#include <algorithm>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "host.h"
#include "layout.h"
#include "panel_controls.h"
#include "pick_quality.h"
#include "session_output.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

namespace {

// The Utilities list takes the top of the panel column, the status line runs
// under the views.
constexpr int UtilitiesHeight = 104;

constexpr const char* FirstPickPrompt = "Pick the feature in a perspective view";
constexpr const char* SecondPickPrompt = "Pick the same feature in a second perspective view";
constexpr const char* RefusedPickPrompt =
    "The pick takes no more clicks: press the pick button to pick again; right-click or Escape ends the pick mode";

bool IsEditField(HWND window) {
    return IsWindowOfClass(window, "Edit") || IsWindowOfClass(window, CustEditClass);
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }
bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A control a click presses, as `press` does: a button of any kind but a
// group box, a host's button, a picture or label that tells of clicks.
bool IsPressable(HWND control) {
    if (IsWindowOfClass(control, CustButtonClass)) return true;
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    if (IsWindowOfClass(control, "Button")) return (style & BS_TYPEMASK) != BS_GROUPBOX;
    return IsWindowOfClass(control, "Static") && (style & SS_NOTIFY);
}

}  // namespace

HostWindow::HostWindow(Host& host, std::string sceneLine)
    : host_(host), words_(host), recorder_(std::move(sceneLine)), session_(host, tee_) {
    tee_.Add(&words_);
    tee_.Add(&recorder_);
    session_.BeginLive("window");
    HWND main = host.MainWindowHandle();
    const DWORD style = GetWindowLongA(main, GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    SetWindowLongA(main, GWL_STYLE, style);
    SetWindowTextA(main, "oculahost");
    for (int i = 0; i < host.ViewportCount(); ++i) {
        // The view draws its own border, which the pixels of a pick must not shift.
        HWND view = host.ViewportWindow(i);
        SetWindowLongA(view, GWL_STYLE, GetWindowLongA(view, GWL_STYLE) & ~WS_BORDER);
        SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        panes_.push_back(std::make_unique<ViewportPane>(host, i, static_cast<WindowActions&>(*this)));
    }
    utilities_ = std::make_unique<UtilitiesList>(host, static_cast<WindowActions&>(*this), main, RECT{2 * ViewWidth, 0, MainClientWidth, UtilitiesHeight});
    status_ = std::make_unique<StatusBar>(main);
    // The panel column keeps its width; the views never shrink below a
    // quarter of their first size.
    RECT smallest{0, 0, PanelWidth + ViewWidth, ViewHeight + StatusBar::Height};
    AdjustWindowRect(&smallest, style, FALSE);
    host.SetOnResize([this](int width, int height) { Layout(width, height); },
                     {smallest.right - smallest.left, smallest.bottom - smallest.top});
    RECT frame{0, 0, MainClientWidth, MainClientHeight + StatusBar::Height};
    AdjustWindowRect(&frame, style, FALSE);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(main, &client);
    Layout(client.right, client.bottom);
    ShowPrompt();
    GiveKeysToViewsOnNewPage();
    host.SetQuitOnClose(true, [this] { CloseModalBoxes(); });
    SetTypedTextFilter(&HostWindow::TakeTypedText, this);
}

HostWindow::~HostWindow() {
    SetTypedTextFilter(nullptr, nullptr);
    host_.SetQuitOnClose(false);
    host_.SetOnResize({});
}

void HostWindow::TellTo(std::FILE* report) {
    if (report_) tee_.Remove(report_.get());
    report_.reset();
    if (!report) return;
    report_ = std::make_unique<TextSessionOutput>(report, stderr);
    tee_.Add(report_.get());
}

bool HostWindow::RecordTo(const std::string& path, std::string& error) { return recorder_.WriteAsPlayed(path, error); }

// The views share the room left of the panel column, in two rows of two, or
// the active one takes it all; the status line runs under everything. Every
// child is drawn again in its new place, and the main window's own
// background where none stands now.
void HostWindow::Layout(int width, int height) {
    const int panelLeft = std::max(0, width - PanelWidth);
    const int viewsHeight = std::max(0, height - StatusBar::Height);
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
    MoveWindow(status_->Window(), 0, viewsHeight, width, StatusBar::Height, TRUE);
    RedrawWindow(host_.MainWindowHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    // Inside an action the sizes wait for it to end.
    if (playing_ == 0) SettleLayout();
    WakeToShow();
}

// Wine copies what a window painted to the X display when its message loop
// next waits, but not twice within a few hundredths of a second: the last
// paint of a burst would show only at the next input. A wake a little later
// has it shown.
void HostWindow::WakeToShow() {
    SetTimer(nullptr, 0, 120, [](HWND, UINT, UINT_PTR timer, DWORD) { KillTimer(nullptr, timer); });
}

void HostWindow::SetMaximised(bool maximised) {
    maximised_ = maximised;
    RECT client;
    GetClientRect(host_.MainWindowHandle(), &client);
    Layout(client.right, client.bottom);
    host_.InvalidateViewports();
}

void HostWindow::ToggleMaximised(int view) {
    if (host_.ActiveViewportIndex() != view) Play("viewport " + std::to_string(view));
    SetMaximised(!maximised_);
    SettleLayout();
    const std::string name = "view " + std::to_string(view + 1) + " (" + host_.ViewportAt(view).Label() + ")";
    status_->SetReport({{maximised_ ? name + " fills the views; Alt+W shows the four" : "the four views shown"}});
}

// The views' windows take their panes' sizes, each a line, before anything
// else is played or drawn: a click's pixel and a drawing are the view's.
void HostWindow::SettleLayout() {
    if (settling_) return;
    settling_ = true;
    for (const auto& pane : panes_)
        if (const std::string line = pane->SizeLine(); !line.empty()) Play(line);
    settling_ = false;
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

void HostWindow::Start(const std::string& utility) {
    started_ = true;
    SettleLayout();
    if (!utility.empty() && !host_.OpenedUtility()) Play("open " + utility);
    for (int i = 0; i < host_.ViewportCount(); ++i)
        if (host_.ViewportAt(i).Navigable()) Play("zoom " + std::to_string(i) + " scene");
}

void HostWindow::Run(std::FILE* report) {
    TellTo(report);
    if (!started_) Start();
    host_.InvalidateViewports();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) Handle(message);
    host_.CloseUtility();
    TellTo(nullptr);
}

bool HostWindow::PumpWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        Handle(message);
    }
    return true;
}

// One line, played as a script's line is: its report goes to every sink,
// the recorder keeps it.
void HostWindow::Play(const std::string& line) {
    if (line.empty()) return;
    if (session_.InGesture()) return;  // a drag's own steps are its line
    if (line.rfind("viewport ", 0) != 0 || line.find(" size ") == std::string::npos) SettleLayout();
    if (line.rfind("press ", 0) == 0) {
        long id = 0;
        if (ReadWhole(line.substr(6), id)) recorder_.CommentNext(ControlCaption(host_, int(id)));
    }
    const std::size_t dialogs = host_.Modal().Dialogs().size();
    if (playing_ == 0) recorder_.Hold();
    ++playing_;
    session_.PlayLine(line);
    --playing_;
    if (playing_ > 0) return;
    // A key a person pressed in a dialog the line showed is said before it.
    std::string key;
    for (std::size_t i = dialogs; i < host_.Modal().Dialogs().size() && key.empty(); ++i) {
        const DialogRecord& d = host_.Modal().Dialogs()[i];
        key = !d.keyLeftOpen.empty() ? d.keyLeftOpen
              : d.end == DialogEnd::OwnEndDialog && d.endedOn != "WM_CLOSE" ? d.endedOn
                                                                              : "";
    }
    recorder_.Release(key.empty() ? "" : "key dialog " + key);
    AfterAction();
}

void HostWindow::BeginDrag() {
    SettleLayout();
    if (!session_.InGesture()) session_.BeginGesture();
}

void HostWindow::EndDrag(const std::string& line) {
    if (!session_.InGesture()) return;
    if (line.empty()) {
        session_.AbandonGesture();
        return;
    }
    ++playing_;
    session_.EndGesture(line);
    --playing_;
    AfterAction();
}

// What every action ends with: the status line says it, a grid's own view
// shown for the first time is framed, the views drawn again.
void HostWindow::AfterAction() {
    SettleLayout();
    if (!words_.Lines().empty()) status_->SetReport(words_.Lines());
    // The measure of a pick stays on the prompt until something else happens.
    const Host::MadePick* pick = host_.LastPick();
    if (!pick || pick->marker == lastMarker_) pickNews_.clear();
    ++playing_;  // the framing's lines are told with the action's
    for (const auto& pane : panes_) pane->FrameNewGridView();
    --playing_;
    utilities_->ShowOpened();
    host_.InvalidateViewports();
    ShowPrompt();
    // Painted now, so that what an action did shows before the next is taken.
    RedrawWindow(host_.MainWindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    WakeToShow();
}

void HostWindow::Say(std::string text) { status_->SetReport({{std::move(text)}}); }

bool HostWindow::TakeTypedText(void* context, HWND spinner, const char* text) {
    auto* self = static_cast<HostWindow*>(context);
    // The session's own typing goes to the spinner.
    if (self->playing_ > 0) return false;
    HWND page = self->host_.PanelPage();
    if (!page || GetParent(spinner) != page) return false;
    const std::string typed = text ? text : "";
    const std::string id = std::to_string(GetDlgCtrlID(spinner));
    self->Play(IsNumber(typed) ? "spinner " + id + " " + typed : "type " + id + " " + SessionWord(typed));
    return true;
}

bool HostWindow::InMainWindow(HWND window) const {
    HWND main = host_.MainWindowHandle();
    return window == main || IsChild(main, window);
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

// The keys of the window, wherever the focus is in it but in a field that
// takes them. True when the key was the window's.
bool HostWindow::HandleKey(const MSG& message) {
    if (!InMainWindow(message.hwnd)) return false;
    const bool inField = IsEditField(message.hwnd) || IsEditField(GetParent(message.hwnd));
    if (message.message == WM_SYSKEYDOWN && message.wParam == 'W') {
        ToggleMaximised(host_.ActiveViewportIndex());
        return true;
    }
    // Alt is a modifier here (Alt+W, Alt and the middle button): let go, it
    // opens no menu mode, which would hold the panel's painting until a click.
    if (message.message == WM_SYSKEYUP && (message.wParam == VK_MENU || message.wParam == 'W')) return true;
    if (message.message != WM_KEYDOWN || AltHeld() || inField) return false;
    const WPARAM key = message.wParam;
    const int active = host_.ActiveViewportIndex();
    const std::vector<SimNode*>& selection = host_.GetScene().Selection();
    if (ControlHeld()) {
        if (key == 'Z') Play("undo");
        else if (key == 'Y') Play("redo");
        else if (key == 'S') SaveSessionSoFar();
        else return false;
        return true;
    }
    if (ShiftHeld()) return false;
    if (key >= '1' && key <= '4') {
        if (active != int(key - '1')) Play("viewport " + std::to_string(key - '1'));
        if (maximised_) SetMaximised(true);  // the view that fills the room follows
        return true;
    }
    if (key == 'Z') {
        if (!selection.empty()) Play("zoom " + std::to_string(active) + " selection");
        return true;
    }
    if (key == VK_DELETE) {
        if (selection.empty()) return true;
        std::string line = "delete";
        for (const SimNode* node : selection) line += " " + SessionWord(node->Name());
        Play(line);
        return true;
    }
    // Escape ends a pick mode from anywhere but a field, which puts its value back.
    if (key == VK_ESCAPE && host_.ActivePickMode()) {
        Play("key " + std::to_string(active) + " Escape");
        return true;
    }
    return false;
}

// A click on a button, a host's button or a picture of the page is `press`:
// the button goes down and comes up over the same control, as a click
// does. Space on a focused button presses it too.
bool HostWindow::HandlePanelPress(const MSG& message) {
    HWND control = PageControlOf(message.hwnd);
    // A click posted to a button, as keyboard and accessibility tools post it.
    if (message.message == BM_CLICK && control && control == message.hwnd && IsPressable(control)) {
        if (IsWindowEnabled(control)) Play("press " + std::to_string(GetDlgCtrlID(control)));
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_SPACE && control && control == message.hwnd &&
        IsPressable(control) && IsWindowEnabled(control)) {
        Play("press " + std::to_string(GetDlgCtrlID(control)));
        return true;
    }
    if (message.message == WM_LBUTTONDOWN && control && control == message.hwnd && IsPressable(control)) {
        pressed_ = control;
        return true;
    }
    if (message.message == WM_LBUTTONUP && pressed_) {
        HWND pressed = std::exchange(pressed_, nullptr);
        if (control != pressed || !IsWindowEnabled(pressed)) return true;
        // The focus leaving a field takes what was typed there first.
        if (!IsWindowOfClass(pressed, "Static")) SetFocus(pressed);
        Play("press " + std::to_string(GetDlgCtrlID(pressed)));
        return true;
    }
    return false;
}

// A press on a spinner's arrows lasts until the button comes up: the
// spinner changes the value as the mouse moves, and the press is one action,
// `arrow` when the mouse did not move, `drag` with its steps when it did.
bool HostWindow::HandleSpinnerPress(const MSG& message) {
    HWND control = PageControlOf(message.hwnd);
    if (message.message == WM_LBUTTONDOWN && !spinnerPressed_ && control == message.hwnd &&
        IsWindowOfClass(message.hwnd, SpinnerControlClass) && IsWindowEnabled(message.hwnd)) {
        SetFocus(message.hwnd);
        spinnerPressed_ = message.hwnd;
        RECT client;
        GetClientRect(message.hwnd, &client);
        spinnerY_ = GET_Y_LPARAM(message.lParam);
        spinnerUpper_ = spinnerY_ < (client.top + client.bottom) / 2;
        spinnerUps_.clear();
        BeginDrag();
        DispatchMessageA(&message);
    } else if (spinnerPressed_ && message.hwnd == spinnerPressed_) {
        if (message.message == WM_MOUSEMOVE && (message.wParam & MK_LBUTTON)) {
            const int y = GET_Y_LPARAM(message.lParam);
            if (y != spinnerY_) spinnerUps_.push_back(spinnerY_ - y);
            spinnerY_ = y;
        }
        DispatchMessageA(&message);
    } else {
        return false;
    }
    if (spinnerPressed_ && GetCapture() != spinnerPressed_) {
        const std::string id = std::to_string(GetDlgCtrlID(spinnerPressed_));
        std::string line = spinnerUps_.empty() ? "arrow " + id + (spinnerUpper_ ? " up" : " down") : "drag " + id;
        for (int up : spinnerUps_) line += " " + std::to_string(up);
        spinnerPressed_ = nullptr;
        EndDrag(line);
    }
    return true;
}

void HostWindow::Handle(MSG& message) {
    GiveKeysToViewsOnNewPage();
    if (HandleKey(message) || HandleSpinnerPress(message) || HandlePanelPress(message)) return;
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
    // Enter or Escape in a field hands the keys back to the views, once the
    // field has done with them.
    const bool leavesField = message.message == WM_KEYDOWN &&
                             (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) && pageControl &&
                             IsWindowOfClass(pageControl, CustEditClass);
    // A click on the panel's background, off every control, does the same.
    const bool offControls = message.message == WM_LBUTTONDOWN &&
                             (message.hwnd == host_.PanelPage() || message.hwnd == host_.CommandPanel() ||
                              message.hwnd == utilities_->Window() || message.hwnd == host_.MainWindowHandle() ||
                              message.hwnd == status_->Window());
    HWND page = host_.PanelPage();
    if (!page || !IsDialogMessageA(page, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (leavesField || offControls) SetFocus(Pane(host_.ActiveViewportIndex()));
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

void HostWindow::SaveSessionSoFar() {
    std::string path, error;
    do path = "oculahost-session-" + std::to_string(++saves_) + ".session";
    while (GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES && saves_ < 1000);
    path = FullPath(path);
    if (recorder_.Save(path, error))
        Say("the session so far is saved in " + path + "; oculahost --script plays it again");
    else
        status_->SetReport({{"the session could not be saved: " + error, true}});
}

void HostWindow::ShowPrompt() {
    const Host::MadePick* pick = host_.LastPick();
    if (!pick) lastMarker_ = nullptr;  // a pick undone is told again when redone
    if (pick && pick->marker != lastMarker_) {
        lastMarker_ = pick->marker;
        std::string words;
        for (const auto& callout : PickQualityCallouts(pick->quality)) words += "Warning: " + callout + "; ";
        pickNews_ = words + "pick: " + DescribePickQuality(pick->quality);
    }
    std::string text = IdleHint;
    if (host_.ActivePickMode())
        text = words_.PickRefused()               ? RefusedPickPrompt
               : host_.FirstPickOfRunningMode() ? SecondPickPrompt
                                                : FirstPickPrompt;
    else if (!pickNews_.empty())
        text = pickNews_;
    status_->SetPrompt(text);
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
        const std::string said = "main window closed: closing the open box " + QuotedText(WindowText(box)) + " first";
        if (report_) report_->Say(said);
        Say(said);
        EndDialog(box, IDCANCEL);
    }
}

}  // namespace simhost
