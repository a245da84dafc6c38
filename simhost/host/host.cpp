/*
 * Stands between a person's actions and the plug-ins: a call such as Select or ClickViewport
 * changes the host's state first and then runs the plug-in's callback, while the Interface methods
 * answer what the plug-in asks in return. Both directions go through log_, so the log shows
 * callbacks and services in the order they happened. Callbacks may call straight back into the
 * host, so state such as utility_ and pickMode_ is set or cleared before the callback that could
 * look at it. Scene changes pass through LetGo first, since views, the active grid and picks hold
 * raw node pointers. Steps opened by BeginStep gather scene, grid and view changes that Replay
 * later exchanges with the present state.
 */
#include "host.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "child_windows.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "layout.h"
#include "faults.h"
#include "scene_file.h"
#include "value_text.h"
#include "undo.h"
#include "window_text.h"

namespace simhost {

namespace {

constexpr const char* MainWindowClass = "OculahostMain";
constexpr const char* PanelWindowClass = "OculahostCommandPanel";
constexpr const char* ViewWindowClass = "OculahostViewport";

// Makes log text only; the buffer holds the digits of a 64-bit address with room to spare, and
// snprintf would cut a longer text rather than overrun.
std::string PointerText(const void* p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

// A null string gives a bare none, so the log keeps it apart from a name that really is "none",
// which appears in quotes.
std::string Quoted(const char* s) { return s ? "\"" + std::string(s) + "\"" : "none"; }

// Adding one to the colour index is the Win32 convention for a system colour as a class brush; it
// keeps colour 0 apart from a null brush.
void RegisterClassOnce(const char* name, WNDPROC proc) {
    RegisterWindowClassOnce(name, proc, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

V3d Widened(const Point3& p) { return {p.x, p.y, p.z}; }

// Gathers what ties a pixel to a place in the world at time t: view matrix, field of view, window
// size and the pixel. The time matters because a camera's transform can differ from one tick to
// the next.
Sight SightOf(const SimViewport& view, ScreenPoint pixel, TimeTick t) {
    Sight sight;
    if (const SimNode* camera = view.Camera()) {
        // The host's own figures: the camera's transform, not the rounded view a plug-in reads.
        const Matrix3 frame = camera->TransformAt(t);
        // Row 3 of the frame is the position, as RecordPick also reads it, so four rows carry the
        // whole transform.
        Affine3d wide;
        for (int i = 0; i < 4; ++i) wide.row[i] = Widened(frame.Row(i));
        sight.worldToView = CameraWorldToView(wide);
    } else {
        const Matrix3 m = view.WorldToView(t);
        for (int i = 0; i < 4; ++i) sight.worldToView.row[i] = Widened(m.Row(i));
    }
    sight.fov = view.Fov(t);
    sight.width = view.Window().Width();
    sight.height = view.Window().Height();
    sight.x = pixel.x;
    sight.y = pixel.y;
    return sight;
}

// Exactly the same view: worked out again from a view that did not change,
// every figure comes out the same.
bool SameView(const Sight& a, const Sight& b) {
    // Compares without a tolerance: the smallest camera move makes the views differ, and a NaN in
    // a matrix equals nothing, itself included.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            if (a.worldToView.row[i][k] != b.worldToView.row[i][k]) return false;
    // The pixel is left out of the comparison, which lets ShowsAsAtClick pass {0, 0} for it.
    return a.fov == b.fov && a.width == b.width && a.height == b.height;
}

}  // namespace

// log_ is declared ahead of scene_ and modal_, so it exists when they take its address and is
// destroyed after them. The viewports must be made before CreateWindows, which reads their labels.
Host::Host() : scene_(&log_), modal_(&log_) {
    SetCOREInterface(this);
    SetLibraryCallObserver(&Host::OnLibraryCall, this);
    // The order fixes the indices used everywhere else: 0 is Top, 1 Front, 2 Left and 3
    // Perspective, so active_ = 3 starts in the Perspective view.
    const ViewKind kinds[] = {ViewKind::Top, ViewKind::Front, ViewKind::Left, ViewKind::Perspective};
    for (ViewKind kind : kinds) {
        viewports_.push_back(std::make_unique<SimViewport>(kind, ViewWidth, ViewHeight, &log_));
        viewports_.back()->SetScene(&scene_);
    }
    active_ = 3;
    CreateWindows();
}

// The utility closes first, while the windows, the log and the core interface still work, because
// ClosePanel normally calls back for RemovePanelPage and the like. A pick mode still running after
// that gets its OnExit next.
Host::~Host() {
    CloseUtility();
    if (pickMode_) EndPickMode();
    // The pages' dialog procedures live in the plug-ins: windows go before them.
    mainWindow_.reset();
    // The panel is a child of the main window and went with it; just the stale handle is left to
    // clear.
    commandPanel_ = nullptr;
    // The observer stays until the windows are gone, so library calls made while the pages are
    // torn down still reach the log.
    SetLibraryCallObserver(nullptr, nullptr);
    SetCOREInterface(nullptr);
}

// A static function because the library takes a plain function pointer; context is the `this` that
// the constructor registered with it.
void Host::OnLibraryCall(void* context, const char* call, const char* arguments, CallEffect effect) {
    auto* host = static_cast<Host*>(context);
    // quiet_ is a count, not a flag, so nested QuietLibrary holds keep the log silent until the
    // outermost one ends.
    if (host->quiet_ == 0) host->log_.Record(Call::ToHost, std::string_view(call ? call : ""), arguments ? arguments : "", effect);
}

LRESULT Host::MainFrame::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // In the window mode closing also tells the message loop to end.
        if (host_.quitOnClose_ && host_.closing_) host_.closing_();
        // DefWindowProcA would destroy the window on WM_CLOSE. Hiding it and returning 0 keeps the
        // handle, the views and the plug-in's pages alive for the host's owner.
        ShowWindow(window, SW_HIDE);
        if (host_.quitOnClose_) PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // The low word is the new client width and the high word its height. resized_ is empty
        // until SetOnResize is called, so sizes reported before that go nowhere.
        if (host_.resized_) host_.resized_(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO: {
        auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        // Only ever raises the system's own minimum: with a system width of 136, a smallest frame
        // of 800 gives 800, and the default of 0 leaves 136.
        info.ptMinTrackSize.x = std::max(info.ptMinTrackSize.x, host_.smallestFrame_.cx);
        info.ptMinTrackSize.y = std::max(info.ptMinTrackSize.y, host_.smallestFrame_.cy);
        return 0;
    }
    case WM_DESTROY:
        // Destroyed by someone else: nothing is left to destroy.
        if (host_.mainWindow_.get() == window) host_.mainWindow_.release();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Runs in the constructor's body, when every member already exists, since creating the main window
// sends messages that may reach HandleMessage at once.
void Host::CreateWindows() {
    RegisterClassOnce(MainWindowClass, &MainFrame::WindowProc);
    RegisterClassOnce(PanelWindowClass, DefWindowProcA);
    RegisterClassOnce(ViewWindowClass, DefWindowProcA);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RECT frame{0, 0, MainClientWidth, MainClientHeight};
    // The constants are client sizes. The rectangle grows by borders and caption, and its left and
    // top go below zero, hence the subtractions for the outer size.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    // Without WS_VISIBLE the window starts hidden. frame_ goes along as the creation parameter and
    // is declared before mainWindow_, so it outlives the window.
    mainWindow_.reset(CreateWindowExA(0, MainWindowClass, "oculahost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                      &frame_));
    // Two columns by two rows: index 1 lands at (ViewWidth, 0), index 2 at (0, ViewHeight) and
    // index 3 at (ViewWidth, ViewHeight). The command panel takes the column to their right.
    for (int i = 0; i < 4; ++i) {
        viewWindows_[i] = CreateWindowExA(0, ViewWindowClass, viewports_[i]->Label().c_str(),
                                          WS_CHILD | WS_VISIBLE | WS_BORDER, (i % 2) * ViewWidth,
                                          (i / 2) * ViewHeight, ViewWidth, ViewHeight, mainWindow_.get(), nullptr,
                                          instance, nullptr);
    }
    commandPanel_ = CreateWindowExA(0, PanelWindowClass, "Utilities", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                    2 * ViewWidth, 0, PanelWidth, MainClientHeight, mainWindow_.get(), nullptr,
                                    instance, nullptr);
}

// Plug-ins ----------------------------------------------------------------------

void Host::LoadPlugins(const std::string& folder) {
    // Remembers where the new entries start, so that a second folder does not have the first one's
    // modules watched again: with 2 loaded before and 3 added, indices 2 to 4 are watched.
    const std::size_t before = plugins_.Loaded().size();
    plugins_.LoadFolder(folder);
    for (std::size_t i = before; i < plugins_.Loaded().size(); ++i) modal_.Watch(plugins_.Loaded()[i].module);
}

// The name and the superclass are checked before CloseUtility, so an unknown name, or a class that
// is no utility, leaves the open utility alone.
bool Host::OpenUtility(const std::string& displayName) {
    const RegisteredClass* rc = plugins_.FindClass(displayName);
    if (!rc || rc->superClass != UtilitySuperClass) return false;
    CloseUtility();
    log_.Record(Call::ToPlugin, "Produce", "0");
    auto* utility = static_cast<UtilityObj*>(rc->descriptor->Produce(0));
    if (!utility) return false;
    // Set before OpenPanel, so that a CloseTool or a selection change from inside that call finds
    // the new utility.
    utility_ = utility;
    utilityName_ = displayName;
    log_.Record(Call::ToPlugin, "OpenPanel");
    utility->OpenPanel(this, this);
    return true;
}

// Does nothing when no utility is open, so callers need not check. ClosePanel runs with utility_
// still set; Dispose runs on the local copy after it is cleared, and a CloseTool arriving then
// finds nothing to close.
void Host::CloseUtility() {
    UtilityObj* utility = utility_;
    if (!utility) return;
    log_.Record(Call::ToPlugin, "ClosePanel");
    utility->ClosePanel(this, this);
    // The selection is no longer the closed utility's business, even while Dispose runs.
    utility_ = nullptr;
    utilityName_.clear();
    log_.Record(Call::ToPlugin, "Dispose");
    utility->Dispose();
}

int Host::PanelPageCount() const {
    return static_cast<int>(winkit::ChildWindows(commandPanel_).size());
}

// What a person does -------------------------------------------------------------

void Host::NotifySelection() {
    // With no utility open there is nobody to tell, and no callback is logged.
    if (!utility_) return;
    log_.Record(Call::ToPlugin, "SelectionChanged");
    utility_->SelectionChanged(this, this);
}

// The scene takes the new selection before the utility hears of it, because the callback reads it
// back through SelectedNodeCount and SelectedNode.
void Host::Select(std::vector<SimNode*> nodes) {
    scene_.Select(std::move(nodes));
    NotifySelection();
}

void Host::SetTime(TimeTick t) { scene_.SetTime(t); }

void Host::ActivateViewport(int index) {
    // An index out of range is ignored, which keeps active_ valid for AcquireActiveViewport and
    // RunHostCommand; they index with it unchecked.
    if (index >= 0 && index < ViewportCount()) active_ = index;
}

// ClearScene, LoadScene and UseDefaultScene all end here. The order matters: pointers into the old
// scene are dropped while its nodes still exist, and the utility is told last, when the new scene
// is in place.
void Host::ReplaceScene(Scene&& scene) {
    // Nothing may point into the scene that goes.
    LetGo(nullptr);
    // Picks hold raw node pointers. Kept, they could match a new node that happens to get an old
    // one's address, and LastPick would report a pick nobody made.
    firstPick_.reset();
    lastPick_.reset();
    // Read before the assignment below replaces the old selection; from empty to empty the utility
    // is not disturbed.
    const bool hadSelection = !scene_.Selection().empty();
    // The contents move into the same Scene object, so the pointer each viewport got from SetScene
    // stays good.
    scene_ = std::move(scene);
    // An action that loads a scene goes on recording into the new one.
    for (int depth = 0; depth < stepDepth_; ++depth) scene_.History().Begin();
    // The views are noted afresh, so the outermost EndStep compares against what they showed when
    // the new scene arrived, not against views of the scene that went.
    if (stepDepth_ > 0)
        for (int i = 0; i < ViewportCount(); ++i) viewsAtStep_[i] = viewports_[i]->ShownView();
    if (hadSelection || !scene_.Selection().empty()) NotifySelection();
}

void Host::ClearScene() { ReplaceScene(Scene(&log_)); }

void Host::LetGo(const SimNode* node) {
    for (auto& viewport : viewports_) {
        // With a node, just the views through it or onto it count; with null, any view that has a
        // camera or a grid does. Plain views such as Top stay as they are.
        const bool through = node ? viewport->Camera() == node || viewport->GridNode() == node
                                  : viewport->Camera() || viewport->GridNode();
        if (through) viewport->ShowStandard(ViewKind::Perspective);
    }
    // Tested first so that SetActiveGrid, which reports a change to the undo history, runs only
    // when the grid really changes.
    if (node ? activeGrid_ == node : activeGrid_ != nullptr) SetActiveGrid(nullptr);
}

void Host::DeleteNode(SimNode* node) { DeleteNodes({node}); }

// Opens no undo step of its own, unlike DeleteSelection. Nodes the scene does not hold are not
// passed to LetGo, which would read a null as every node.
void Host::DeleteNodes(const std::vector<SimNode*>& nodes) {
    for (SimNode* node : nodes)
        if (scene_.Contains(node)) LetGo(node);
    // Deleting can only take nodes out of the selection, so comparing sizes is enough: 3 before
    // and 2 after tells the utility, 3 and 3 does not.
    const std::size_t selected = scene_.Selection().size();
    scene_.Delete(nodes);
    if (scene_.Selection().size() != selected) NotifySelection();
    InvalidateViewports();
}

bool Host::LoadScene(const std::string& path, std::string& error) {
    // The file is read into a spare scene that replaces the current one only on success, so a
    // half-read file leaves no trace.
    Scene loaded(&log_);
    if (!LoadSceneFile(path, loaded, error)) return false;
    ReplaceScene(std::move(loaded));
    return true;
}

void Host::UseDefaultScene() {
    Scene built(&log_);
    built.BuildDefault();
    ReplaceScene(std::move(built));
}

// Undo --------------------------------------------------------------------------------

void Host::BeginStep() {
    // Only the outermost call notes the views; an inner one would overwrite the state the whole
    // step has to return to.
    if (stepDepth_++ == 0) {
        viewsAtStep_.clear();
        for (const auto& viewport : viewports_) viewsAtStep_.push_back(viewport->ShownView());
    }
    // Called at each depth, since EndStep calls End at each depth too and the two must stay
    // paired.
    scene_.History().Begin();
}

void Host::EndStep() {
    // An EndStep without its BeginStep is ignored and cannot drive the depth below zero.
    if (stepDepth_ == 0) return;
    UndoHistory& history = scene_.History();
    // Changed views must join the step before End closes it. If just view 3 was turned, one entry
    // is added: index 3 with what it showed at BeginStep.
    if (--stepDepth_ == 0 && history.Open())
        for (int i = 0; i < ViewportCount(); ++i)
            if (!(viewports_[i]->ShownView() == viewsAtStep_[i])) history.Current().views.push_back({i, viewsAtStep_[i]});
    history.End(scene_, activeGrid_);
}

const UndoStep* Host::Undo() { return Replay(true); }
const UndoStep* Host::Redo() { return Replay(false); }

// One record serves both directions, because its values are exchanged with the present ones rather
// than copied. For a step that removed A and made B, undo restores A and deletes B; redo restores
// B and deletes A.
const UndoStep* Host::Replay(bool undo) {
    UndoHistory& history = scene_.History();
    std::optional<UndoStep> step = undo ? history.TakeUndo() : history.TakeRedo();
    if (!step) return nullptr;
    {
        // Nodes come back before the values that name them, and go after.
        UndoHistory::Paused paused(history);
        scene_.Restore(undo ? step->removed : step->made);
        step->SwapWithScene(scene_);
        // Swapped directly, not through SetActiveGrid: the step then holds the grid that the
        // opposite replay needs.
        if (step->grid) std::swap(activeGrid_, *step->grid);
        // Bound by reference, so writing `now` into the entry changes the step itself; the next
        // replay puts back what the view showed a moment ago.
        for (auto& [index, shown] : step->views) {
            const SimViewport::Shown now = viewports_[index]->ShownView();
            viewports_[index]->Show(shown);
            shown = now;
        }
        scene_.Delete(undo ? step->made : step->removed);
    }
    // The step was taken off its list above and goes onto the opposite one here. The caller's
    // pointer refers to the history's own step, so it should be used before the history changes
    // again.
    const UndoStep* replayed = undo ? &history.Undone(std::move(*step)) : &history.Redone(std::move(*step));
    // Sent even if the selection is the same, since values of the selected nodes may have changed.
    NotifySelection();
    InvalidateViewports();
    return replayed;
}

std::vector<std::string> Host::DeleteSelection() {
    // A copy, because Delete changes the scene's own selection while this list is still needed.
    const std::vector<SimNode*> doomed = scene_.Selection();
    if (doomed.empty()) return {"delete: nothing is selected"};
    BeginStep();
    std::string names;
    for (SimNode* node : doomed) {
        // Done inside the step, so undo also brings back the views and the active grid that let go
        // of the node.
        LetGo(node);
        names += (names.empty() ? "" : ", ") + node->Name();
    }
    scene_.Delete(doomed);
    // Closed before the utility is told, so what it does in SelectionChanged does not become part
    // of this step, unless an outer step is open.
    EndStep();
    NotifySelection();
    InvalidateViewports();
    return {"delete: " + names + " removed"};
}

// Compares addresses without following vpt, so a foreign or stale pointer can be looked up too.
int Host::IndexOfViewport(const Viewport* vpt) const {
    for (int i = 0; i < ViewportCount(); ++i)
        if (viewports_[i].get() == vpt) return i;
    return -1;
}

std::string Host::ViewportName(const Viewport* vpt) const {
    const int i = IndexOfViewport(vpt);
    if (i < 0) return vpt ? "unknown viewport " + PointerText(vpt) : "none";
    return std::to_string(i) + " " + viewports_[i]->Label();
}

std::string Host::NodeText(SceneNode* node) const {
    if (!node) return "none";
    auto* sim = dynamic_cast<SimNode*>(node);
    return sim ? "\"" + sim->Name() + "\"" : "foreign node " + PointerText(node);
}

// The mode is cleared before OnExit, so a LeavePickMode from inside it does not run OnExit twice,
// and a new mode entered there stays. lastPick_ is kept, so the finished pick can still be read.
void Host::EndPickMode() {
    PickModeCallback* mode = pickMode_;
    pickMode_ = nullptr;
    firstPick_.reset();
    if (!mode) return;
    log_.Record(Call::ToPlugin, "OnExit");
    mode->OnExit();
}

// The result says whether the click was delivered, not whether it hit: a miss in TestHit still
// gives true.
bool Host::ClickViewport(int index, ScreenPoint pixel) {
    PickModeCallback* mode = pickMode_;
    if (!mode || index < 0 || index >= ViewportCount()) return false;
    SimViewport* vpt = viewports_[index].get();
    if (!vpt->Window().TakesClickAt(pixel.x, pixel.y)) return false;
    log_.Record(Call::ToPlugin, "TestHit",
                ViewportName(vpt) + ", (" + std::to_string(pixel.x) + ", " + std::to_string(pixel.y) + ")");
    if (!mode->TestHit(this, viewWindows_[index], vpt, pixel, 0)) return true;
    // The callback may have left or re-entered the mode from inside TestHit.
    if (pickMode_ != mode) return true;
    log_.Record(Call::ToPlugin, "AcceptPick", ViewportName(vpt));
    // Counted before the callback, so RecordPick can tell whether this click made a node.
    const std::size_t nodesBefore = scene_.Nodes().size();
    const BOOL done = mode->AcceptPick(this, vpt);
    // Must come before EndPickMode, which forgets the first click that the pair needs.
    if (pickMode_ == mode) RecordPick(index, pixel, nodesBefore);
    if (done && pickMode_ == mode) EndPickMode();
    return true;
}

// The first perspective click of a mode is kept, and a later one that makes a node is paired with
// it. Clicks in other views are passed over, and a later click that makes no node leaves the last
// pair as it was.
void Host::RecordPick(int index, ScreenPoint pixel, std::size_t nodesBefore) {
    const SimViewport& view = *viewports_[index];
    if (!view.Perspective()) return;
    const TimeTick t = scene_.Time();
    const PickClick click{index, SightOf(view, pixel, t), view.Kind(), view.Camera()};
    if (!firstPick_) {
        firstPick_ = click;
        return;
    }
    if (scene_.Nodes().size() <= nodesBefore) return;
    // New nodes are taken to be at the end of the list, so the last one is this click's marker.
    const SimNode& marker = *scene_.Nodes().back();
    const Matrix3 tm = marker.TransformAt(t);
    const Point3 position = tm.Row(3);
    // The marker's size: how far its points reach from its position.
    float reach = 0;
    // Measured in world space after the transform: an unrotated marker at (10, 0, 0) with points
    // (3, 0, 0) and (0, 4, 0) reaches 4. Without an object the reach stays 0.
    if (marker.Object())
        for (const Point3& p : marker.Object()->Innermost()->PointsAt(t))
            reach = std::max(reach, Length(p * tm - position));
    lastPick_ = MadePick{{*firstPick_, click},
                         &marker,
                         MeasurePick(firstPick_->sight, click.sight, Widened(position), reach)};
}

bool Host::ShowsAsAtClick(const PickClick& click) const {
    if (click.viewport < 0 || click.viewport >= ViewportCount()) return false;
    const SimViewport& view = *viewports_[click.viewport];
    if (view.Kind() != click.kind || view.Camera() != click.camera || !view.Perspective()) return false;
    // Worked out at the scene's present time, so a time change that moves the camera makes the
    // answer false.
    return SameView(SightOf(view, {0, 0}, scene_.Time()), click.sight);
}

void Host::RightClickViewport(int index) {
    PickModeCallback* mode = pickMode_;
    if (!mode || index < 0 || index >= ViewportCount()) return;
    Viewport* vpt = viewports_[index].get();
    log_.Record(Call::ToPlugin, "OnRightClick", ViewportName(vpt));
    mode->OnRightClick(this, vpt);
    // This host ends a pick mode on every right click, whatever the callback answers.
    if (pickMode_ == mode) EndPickMode();
}

void Host::PressKeyInViewport(int index, int virtualKey) {
    if (index < 0 || index >= ViewportCount()) return;
    // SendMessageA returns after the window has handled the key, so both messages are done before
    // Escape is looked at. The key-up value sets the standard bits for a key that was down and is
    // now released, with a repeat count of 1.
    SendMessageA(viewWindows_[index], WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    SendMessageA(viewWindows_[index], WM_KEYUP, static_cast<WPARAM>(virtualKey), 0xC0000001);
    if (virtualKey == VK_ESCAPE && pickMode_) EndPickMode();
}

// Interface --------------------------------------------------------------------------

int Host::SelectedNodeCount() {
    log_.Record(Call::ToHost, "SelectedNodeCount");
    return static_cast<int>(scene_.Selection().size());
}

SceneNode* Host::SelectedNode(int i) {
    // An armed fault answers ahead of the normal work, so the usual log line below is not reached;
    // the other services that can fail do the same.
    if (TakeFault(&log_, Service::SelectedNode)) return nullptr;
    // The index is handed over as a number with a function to format it, not as finished text; an
    // int passes through a double unchanged.
    log_.Record(
        Call::ToHost, "SelectedNode",
        [](std::string& out, std::string_view, const double* numbers) { out += std::to_string(long(numbers[0])); }, {},
        {double(i)});
    const auto& selection = scene_.Selection();
    return i >= 0 && i < static_cast<int>(selection.size()) ? selection[i] : nullptr;
}

TimeTick Host::CurrentTime() {
    log_.Record(Call::ToHost, "CurrentTime");
    return scene_.Time();
}

HWND Host::MainWindow() {
    if (TakeFault(&log_, Service::MainWindow)) return nullptr;
    log_.Record(Call::ToHost, "MainWindow");
    return mainWindow_.get();
}

Viewport* Host::AcquireActiveViewport() {
    if (TakeFault(&log_, Service::AcquireActiveViewport)) return nullptr;
    Viewport* vpt = viewports_[active_].get();
    log_.Record(Call::ToHost, "AcquireActiveViewport", ViewportName(vpt), CallEffect::HandedOut);
    // One count covers all the viewports, so ReturnViewport checks that something is out, not
    // which viewport it was.
    ++viewportsOut_;
    return vpt;
}

void Host::ReturnViewport(Viewport* vpt) {
    // A viewport given back that was never handed out is noted and changes nothing.
    const bool ours = IndexOfViewport(vpt) >= 0 && viewportsOut_ > 0;
    log_.Record(Call::ToHost, "ReturnViewport", ViewportName(vpt) + (ours ? "" : " (not acquired)"),
                ours ? CallEffect::TakenBack : CallEffect::None);
    if (ours) --viewportsOut_;
}

// The arguments only go to the log; whatever they say, the four view windows are invalidated.
void Host::RedrawViewports(TimeTick t, unsigned flags, Animatable* changed) {
    log_.Record(Call::ToHost, "RedrawViewports",
                std::to_string(t) + ", " + std::to_string(flags) + ", " + (changed ? "changed" : "none"));
    InvalidateViewports();
}

void Host::RedrawEverything(int flags) {
    log_.Record(Call::ToHost, "RedrawEverything", std::to_string(flags));
    InvalidateViewports();
}

// Marks the windows and their children as needing paint; without RDW_UPDATENOW the painting waits
// for their WM_PAINT.
void Host::InvalidateViewports() {
    for (HWND view : viewWindows_)
        if (view) RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

HWND Host::AddPanelPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title, LPARAM param,
                        unsigned flags, int category) {
    if (TakeFault(&log_, Service::AddPanelPage)) return nullptr;
    // The title goes first: the page's initialisation may reuse the caller's buffer.
    const std::string titleCopy = title ? title : "";
    log_.Record(Call::ToHost, "AddPanelPage",
                "module, " + std::to_string(templateId) + ", proc, \"" + titleCopy + "\", " + std::to_string(param) +
                    ", " + std::to_string(flags) + ", " + std::to_string(category));
    // Pages are stacked: the new one goes below the lowest bottom edge, so bottoms at 120 and 300
    // put it at 300, and an empty panel at 0.
    int top = 0;
    for (HWND child : winkit::ChildWindows(commandPanel_)) {
        RECT r;
        GetWindowRect(child, &r);
        // Treats the rectangle as two points and turns screen coordinates into the panel's own, in
        // which SetWindowPos places a child.
        MapWindowPoints(HWND_DESKTOP, commandPanel_, reinterpret_cast<POINT*>(&r), 2);
        if (r.bottom > top) top = r.bottom;
    }
    // The dialog procedure gets param in WM_INITDIALOG before this call returns, so page_ still
    // has its earlier value during initialisation.
    HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(templateId), commandPanel_, proc, param);
    if (page) {
        SetWindowTextA(page, titleCopy.c_str());
        SetWindowPos(page, nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        page_ = page;
    }
    return page;
}

void Host::RemovePanelPage(HWND page) {
    log_.Record(Call::ToHost, "RemovePanelPage", page ? (page == page_ ? "page" : "window " + PointerText(page)) : "none");
    // A handle already destroyed, or a window that is not directly in the command panel, is logged
    // above and otherwise left alone.
    if (!page || !IsWindow(page) || GetParent(page) != commandPanel_) return;
    // Cleared before DestroyWindow, so messages handled during the destruction no longer find the
    // page through PanelPage.
    if (page == page_) page_ = nullptr;
    DestroyWindow(page);
}

void Host::EnterPickMode(PickModeCallback* mode) {
    log_.Record(Call::ToHost, "EnterPickMode", mode ? "mode" : "none");
    if (!mode) return;
    // The running mode gets its OnExit before the new one's OnEnter, even when both are the same
    // object.
    if (pickMode_) EndPickMode();
    // Set before OnEnter, so the callback can already leave the mode again.
    pickMode_ = mode;
    log_.Record(Call::ToPlugin, "OnEnter");
    mode->OnEnter();
}

void Host::LeavePickMode() {
    log_.Record(Call::ToHost, "LeavePickMode");
    if (pickMode_) EndPickMode();
}

SceneObject* Host::MakeObject(SuperClassCode code, ClassKey key) {
    if (TakeFault(&log_, Service::MakeObject)) return nullptr;
    log_.Record(Call::ToHost, "MakeObject",
                FormatHex(code) + ", (" + FormatHex(key.a) + ", " + FormatHex(key.b) + ")");
    return scene_.MakeObject(code, key);
}

SceneNode* Host::MakeObjectNode(SceneObject* object) {
    if (TakeFault(&log_, Service::MakeObjectNode)) return nullptr;
    // The cast gives null for null and for an object of another kind; neither makes a node, but
    // the log tells the two apart.
    auto* sim = dynamic_cast<SimObject*>(object);
    log_.Record(Call::ToHost, "MakeObjectNode", object ? (sim ? "object" : "foreign object") : "none");
    if (!sim) return nullptr;
    return scene_.MakeNode(sim);
}

SceneNode* Host::FindNodeByName(const char* name) {
    if (TakeFault(&log_, Service::FindNodeByName)) return nullptr;
    log_.Record(Call::ToHost, "FindNodeByName", Quoted(name));
    return name ? scene_.Find(name) : nullptr;
}

void Host::SetActiveGridNode(SceneNode* node) {
    log_.Record(Call::ToHost, "SetActiveGridNode", NodeText(node));
    // None, or a node that is not the scene's, gives the home grid back.
    SetActiveGrid(dynamic_cast<SimNode*>(node));
}

void Host::SetActiveGrid(SimNode* grid) {
    // Needs the old grid, so it comes before the assignment; afterwards undo would have nothing to
    // go back to.
    scene_.History().GridChanging(activeGrid_);
    activeGrid_ = grid;
}

void Host::RunHostCommand(int command) {
    log_.Record(Call::ToHost, "RunHostCommand", std::to_string(command));
    // Without an active grid, or for another command, the call is logged and has no further
    // effect.
    if (command == ViewActiveGridCommand && activeGrid_) {
        viewports_[active_]->ShowGrid(activeGrid_);
        InvalidateViewports();
    }
}

void Host::CloseTool() {
    log_.Record(Call::ToHost, "CloseTool");
    // Called from inside the page's own command handling: the page is gone
    // when this returns, and nothing here touches it afterwards.
    CloseUtility();
}

// The host's way in, kept with the plan it arms; each service has only its one line.
bool Host::InjectFault(const std::string& service) {
    // "alloc" concerns the heap rather than a service, so it is armed separately, for a single
    // allocation; other names are left to ArmFault to accept or refuse.
    if (service != "alloc") return ArmFault(service);
    FailNextHeapAllocations(1);
    return true;
}

const std::vector<std::string>& Host::InjectableFaults() {
    // Built once at the first call, so the returned reference stays good; "alloc" comes first,
    // followed by the services in their own order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"alloc"};
        all.insert(all.end(), FaultableServices().begin(), FaultableServices().end());
        return all;
    }();
    return names;
}

}  // namespace simhost
