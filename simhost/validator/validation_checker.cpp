// The Checker: the host with the plug-ins a check runs in, its scene, the
// balance of what the plug-in borrowed after every round, and the moves
// the families of checks are made of.

#include "validation_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "angles.h"
#include "check_record.h"
#include "child_windows.h"
#include "hostsdk/controls.h"
#include "hostside.h"
#include "validation_checks.h"
#include "value_text.h"
#include "values.h"

namespace simhost::checks {

void Doing(const std::string& what) { PrintRecord({CheckRecord::Kind::Doing, "", what}); }

// Kept global because the handler that reads the images gets nothing but the exception's pointers.
// Entries are only ever added, by WatchPluginImages.
std::vector<PluginImage> pluginImages;
// Both are set together at the first fault inside a plug-in's image. A text here also serves as
// the mark that a fault was noted, so later ones are passed over, and Run fails the check on it
// even when the check's own rounds found nothing.
std::string firstPluginFault, faultingPlugin;

namespace {

// Software exceptions, such as a C++ throw, and breakpoints fall to the default: a plug-in may
// raise and handle those in normal work, so they do not count as its failure.
bool IsProcessorFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Only notes the fault and always passes it on, so whatever handler would have dealt with it still
// does. An address outside every watched image, in the host or a system library, leaves no note,
// even if a plug-in's call led there.
LONG CALLBACK NotePluginFault(EXCEPTION_POINTERS* e) {
    const DWORD code = e->ExceptionRecord->ExceptionCode;
    const auto at = reinterpret_cast<ULONG_PTR>(e->ExceptionRecord->ExceptionAddress);
    if (!IsProcessorFault(code) || !firstPluginFault.empty()) return EXCEPTION_CONTINUE_SEARCH;
    for (const auto& image : pluginImages) {
        // The range is half open: with begin 0x10000000 and end 0x10020000, an address of
        // 0x10001234 is inside and is reported as +0x1234. The offset stays comparable between
        // runs that load the plug-in at different bases.
        if (at < image.begin || at >= image.end) continue;
        char text[160];
        std::snprintf(text, sizeof text, "exception 0x%08lX in %s at +0x%llX", static_cast<unsigned long>(code),
                      image.file.c_str(), static_cast<unsigned long long>(at - image.begin));
        firstPluginFault = text;
        faultingPlugin = image.file;
        PrintRecord({CheckRecord::Kind::Fault, "", text});
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void WatchPluginImages(const PluginLoader& loader) {
    for (const auto& plugin : loader.Loaded()) {
        // A module handle is the address at which the image is mapped, so its headers can be read
        // in place. SizeOfImage spans all sections as mapped, not the size of the file.
        auto* base = reinterpret_cast<BYTE*>(plugin.module);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const auto begin = reinterpret_cast<ULONG_PTR>(base);
        pluginImages.push_back({plugin.file, begin, begin + nt->OptionalHeader.SizeOfImage});
    }
}

namespace {

// Counted over the whole process and only added to the figures of a PASS line; an assertion report
// does not fail a check by itself.
int assertReports = 0;
void CountAssert(int, const char*, const char*, const char*) { ++assertReports; }

}  // namespace

// The options are held by reference and must outlive the Checker. The seed depends on the level
// alone, so a change in the number or order of RandomInt calls changes every random move after it.
Checker::Checker(const ValidationOptions& options) : options_(options), random_(1234u + options.level) {
    SetAssertHandler(CountAssert);
    host_.LoadPlugins(options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder);
    // The modules exist only once LoadPlugins has run, so both watches come after it.
    for (const auto& plugin : host_.Plugins().Loaded()) gui_.Watch(plugin.module);
    WatchPluginImages(host_.Plugins());
}

Checker::~Checker() { SetAssertHandler(nullptr); }

// A kind other than box, sphere or grid makes a camera. The placement is written as the key at
// time 0.
SimNode* Checker::AddNode(ObjectKind kind, const std::string& name, const TransformParts& placed) {
    Scene& scene = host_.GetScene();
    SimObject* object = nullptr;
    switch (kind) {
    case ObjectKind::Box: object = scene.MakeObject(GeometrySuperClass, BoxClassKey); break;
    case ObjectKind::Sphere: object = scene.MakeObject(GeometrySuperClass, SphereClassKey); break;
    case ObjectKind::Grid: object = scene.MakeObject(HelperSuperClass, GridHelperClassKey); break;
    default: object = scene.MakeObject(CameraSuperClass, CameraClassKey); break;
    }
    SimNode* node = scene.MakeNode(object, name);
    node->Transform().Set(0, ComposeTransform(placed));
    return node;
}

SimNode* Checker::AddCamera(const std::string& name, float fovDegrees, Point3 eye, Point3 target) {
    SimNode* camera = AddNode(ObjectKind::Camera, name, {});
    // The angle is given in degrees and stored in radians as parameter 0: 50 becomes about 0.873.
    camera->Object()->Params().Put(0, 0, fovDegrees * Pi / 180.0f);
    // Replaces the key at time 0 that AddNode wrote from the empty placement.
    camera->Transform().Set(0, LookAtTransform(eye, target));
    return camera;
}

// Starts again from the default scene, then adds to it. The names given here and in the default
// scene are those by which checks find their nodes, as Scenario does.
void Checker::BuildScene(bool extreme) {
    host_.UseDefaultScene();
    Scene& scene = host_.GetScene();
    SimNode* sphere = scene.Find("Sphere01");
    if (sphere) {
        SimNode* wrapped = scene.MakeNode(scene.MakeDerived(sphere->Object()), "Wrapped01");
        wrapped->Transform().Set(0, ComposeTransform({{-60, -60, 10}, {}, {1, 1, 1}}));
    }
    AddNode(ObjectKind::Grid, "Floor01", {{0, 0, -5}, {90, 0, 0}, {1, 1, 1}});
    SimNode* flat = AddNode(ObjectKind::Box, "Flat01", {{30, -40, 0}, {}, {1, 1, 1}});
    // Sets the box's first three parameters to zero, while its transform keeps a scale of 1: the
    // object is flat, not the node.
    for (int i = 0; i < 3; ++i) flat->Object()->Params().Put(i, 0, 0.0f);
    const Point3 target{0, -10, 15};
    AddCamera("Narrow01", 0.01f, {400, 300, 200}, target);
    AddCamera("Wide01", 179.0f, {-30, 120, 60}, target);
    // The default scene's first camera once more: the same eye, the same view.
    AddCamera("Copy01", 50.0f, {170, -190, 100}, target);
    if (!extreme) return;
    // A second aim from the first camera's spot.
    AddCamera("Tripod01", 50.0f, {170, -190, 100}, {40, 35, 15});
    // These positions are finite, but their squares are not in float: 2e19 squared is 4e38, above
    // the largest float of about 3.403e38. A distance worked out through a float sum of squares
    // therefore overflows.
    AddNode(ObjectKind::Sphere, "Far01", {{2e19f, 0, 0}, {}, {1, 1, 1}});
    AddNode(ObjectKind::Sphere, "Farther01", {{-3e25f, 1e25f, 0}, {}, {1, 1, 1}});
    // The scale is chosen just past the same edge: 1.85e19 squared is about 3.42e38. The next box,
    // at 1e30, is far beyond it.
    AddNode(ObjectKind::Box, "Huge01", {{0, 60, 0}, {0, 0, 20}, {1.85e19f, 1.85e19f, 1.85e19f}});
    AddNode(ObjectKind::Box, "Huger01", {{0, -60, 0}, {10, 0, 0}, {1e30f, 1e30f, 1e30f}});
    // Two aims from one tripod whose eyes differ only by rounding.
    AddCamera("Twin01", 45.0f, {120.0f, -80.0f, 60.0f}, target);
    // Near 120 neighbouring floats are about 0.0000076 apart, so 120.00001f is stored as the very
    // next float after 120. The eyes differ in a comparison for equality, yet by no distance that
    // matters.
    AddCamera("Twin02", 45.0f, {120.00001f, -80.0f, 60.0f}, {40, 35, 15});
}

// The pointers serve only to tell old nodes from new ones; they are not to be followed, since a
// node may be deleted during the round.
std::set<const SimNode*> Checker::NodesNow() {
    std::set<const SimNode*> nodes;
    for (const auto& node : host_.GetScene().Nodes()) nodes.insert(node.get());
    return nodes;
}

Balance Checker::Measure() {
    Balance b;
    b.viewportsOut = host_.ViewportsOut();
    b.controlInterfaces = ControlInterfacesLive();
    b.heapBlocks = HeapBlocksLive();
    // Each node accounts for one object state, so a node a plug-in makes does not upset the
    // balance. Deleted nodes stay in the sum through removedNodes_: 10 nodes with one deleted
    // still count as 10. A deletion that skipped that counter would show up as a state kept.
    const int nodesAlive = static_cast<int>(host_.GetScene().Nodes().size()) + removedNodes_;
    b.objectStates = LiveObjectStates() - nodesAlive;
    b.gui = gui_.Live();
    b.windows = GuiResourceCounter::ThreadWindows();
    return b;
}

// Any difference counts, a fall below the start as well as a rise, and only the first is reported.
// The last two tests need no start value, since a closed utility must leave neither a pick mode
// nor a page.
std::string Checker::Unbalanced(const Balance& start) {
    const Balance now = Measure();
    if (now.viewportsOut != start.viewportsOut)
        return std::to_string(now.viewportsOut - start.viewportsOut) + " viewport(s) acquired and not returned";
    if (now.controlInterfaces != start.controlInterfaces)
        return std::to_string(now.controlInterfaces - start.controlInterfaces) +
               " control interface(s) got and not released";
    // Both counts are unsigned; the casts let a fall come out as a negative number instead of
    // wrapping round.
    if (now.heapBlocks != start.heapBlocks)
        return std::to_string(long(now.heapBlocks) - long(start.heapBlocks)) + " host-heap block(s) not freed";
    if (now.objectStates != start.objectStates)
        return std::to_string(now.objectStates - start.objectStates) + " object state(s) kept";
    const struct {
        int now, start;
        const char* what;
    } made[] = {
        {now.gui.gdiObjects, start.gui.gdiObjects, " GDI object(s) made by the plug-in and not freed"},
        {now.gui.imageLists, start.gui.imageLists, " image list(s) made by the plug-in and not destroyed"},
        {now.gui.windows, start.gui.windows, " window(s) made by the plug-in and not destroyed"},
        {judgePictures_ ? now.gui.pictures : 0, judgePictures_ ? start.gui.pictures : 0,
         " image(s) left alive by the picture controls of the plug-in's dialogs (Windows frees them with the "
         "control, Wine does not: take them back with STM_SETIMAGE and free them)"},
    };
    // When pictures are not judged, both sides of their row are 0 and it never differs.
    for (const auto& m : made)
        if (m.now != m.start) return std::to_string(m.now - m.start) + m.what;
    if (now.windows != start.windows)
        return std::to_string(now.windows - start.windows) + " window(s) left behind";
    if (host_.ActivePickMode()) return "a pick mode still active after the utility closed";
    if (host_.PanelPageCount() != 0) return "a page left in the command panel after the utility closed";
    return {};
}

std::string Checker::NonFinite() {
    for (const auto& node : host_.GetScene().Nodes()) {
        for (const auto& [t, tm] : std::as_const(*node).Transform().Keys()) {
            // Finds the first bad row of the four: rows 0 to 2 are tested in turn, and if all are
            // finite, the fault must lie in row 3, the position.
            if (IsFinite(tm)) continue;
            int row = 0;
            while (row < 3 && IsFinite(Point3(tm.m[row][0], tm.m[row][1], tm.m[row][2]))) ++row;
            return "node " + node->Name() + " at time " + std::to_string(t) + " has a transform that is not finite: " +
                   (row == 3 ? "position " : "row " + std::to_string(row) + " ") +
                   FormatPoint({tm.m[row][0], tm.m[row][1], tm.m[row][2]});
        }
        for (const auto& [index, keyed] : node->Object()->Params().All())
            for (const auto& [t, value] : keyed.Keys())
                if (!std::isfinite(value))
                    return "node " + node->Name() + " has parameter " + std::to_string(index) + " = " + FormatFloat(value);
    }
    return {};
}

// Cameras are never judged themselves, since the scene holds some that share an eye on purpose,
// such as Copy01. All positions are taken at the scene's current time.
std::string Checker::OnAnEye(const std::set<const SimNode*>* before) {
    Scene& scene = host_.GetScene();
    const TimeTick t = scene.Time();
    for (const auto& node : scene.Nodes()) {
        if ((before && before->count(node.get())) || IsCameraNode(node.get())) continue;
        const Point3 p = node->TransformAt(t).Translation();
        for (const auto& camera : scene.Nodes()) {
            if (!IsCameraNode(camera.get())) continue;
            const Point3 eye = camera->TransformAt(t).Translation();
            // A pick's point near an eye is the rubble of a degenerate pair;
            // a slide may put a node as close as the distance typed, but never
            // on the eye itself.
            const float tolerance = before ? 1e-4f * std::max(1.0f, Length(eye)) : 0.0f;
            if (Length(p - eye) <= tolerance)
                return "node " + node->Name() + (before ? " made at " : " put at ") + FormatPoint(p) + ", on the eye of " +
                       camera->Name();
        }
    }
    return {};
}

bool Checker::Open() {
    if (!host_.OpenUtility(options_.utility)) return Fail("the utility \"" + options_.utility + "\" did not open");
    return true;
}

// Gives ids rather than window handles because a press may close the page: after a new opening the
// old handles are dead, while the ids can be looked up again.
std::vector<int> Checker::ControlIds() const {
    std::vector<int> ids;
    for (HWND child : winkit::ChildWindows(Page())) {
        const int id = GetDlgCtrlID(child);
        // Labels commonly share the id -1, which can also read as 0xFFFF; such controls cannot be
        // told apart by id and are left out.
        if (id > 0 && id != 0xFFFF) ids.push_back(id);
    }
    return ids;
}

std::vector<int> Checker::SpinnerIds() const {
    std::vector<int> ids;
    for (int id : ControlIds()) {
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, SpinnerControlClass) == 0) ids.push_back(id);
    }
    return ids;
}

// The controls whose press starts a pick mode.
std::vector<int> Checker::PickControls() {
    std::vector<int> found;
    for (int id : ControlIds()) {
        if (!Page()) break;
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, CustButtonClass) != 0) continue;
        // Really presses each such button, so whatever it does besides starting a pick mode
        // happens too. The mode is ended by the right click before the next press, and a page
        // closed by the press is opened again.
        host_.PressControl(id);
        if (host_.ActivePickMode()) {
            found.push_back(id);
            host_.RightClickViewport(0);
        }
        if (!Page()) Open();
    }
    return found;
}

// The body must open the utility itself; the round only closes it. The start balance must have
// been measured before the first round. The log is left as it is until the next round clears it,
// which lets Faults read the calls of the round just run.
bool Checker::Round(const std::string& what, const std::function<void()>& body, RoundKind kind) {
    Doing(what);
    // The host keeps every call, box, dialog and link for a session's report;
    // a round needs only its own, and the rest would count as the plug-in's memory.
    host_.Log().Clear();
    host_.Modal().Clear();
    const auto before = NodesNow();
    body();
    // A problem set inside the body, such as an opening that failed, ends the round before the
    // close and the balance.
    if (!problem_.empty()) return false;
    Close();
    // Read after the close, so that the page's own memory is not counted, and once for each round
    // that got this far, as the growth is worked out from neighbouring entries.
    memoryAfterRound_.push_back(PrivateBytes());
    const std::string onEye = kind == Plain ? "" : OnAnEye(kind == Picking ? &before : nullptr);
    // All three are worked out before the loop starts; their order decides which is reported when
    // several find something.
    for (const std::string& problem : {NonFinite(), onEye, Unbalanced(start_)})
        if (!problem.empty()) return Fail(what + ": " + problem);
    return true;
}

void Checker::RandomViews() {
    std::vector<SimNode*> cameras;
    for (const auto& node : host_.GetScene().Nodes())
        if (IsCameraNode(node.get())) cameras.push_back(node.get());
    for (int i = 0; i < host_.ViewportCount(); ++i) {
        // The numbers past the cameras stand for the four standard views: with 6 cameras the draw
        // is 0 to 9, and a 7 shows view kind 1.
        const int pick = RandomInt(static_cast<int>(cameras.size()) + 4);
        if (pick < static_cast<int>(cameras.size()))
            host_.ViewportAt(i).LookThrough(cameras[pick]);
        else
            host_.ViewportAt(i).ShowStandard(static_cast<ViewKind>(pick - cameras.size()));
    }
    host_.ActivateViewport(RandomInt(host_.ViewportCount()));
}

void Checker::RandomSelection(bool removing) {
    Scene& scene = host_.GetScene();
    const auto& nodes = scene.Nodes();
    // Keeps at least three nodes, so the draws below never face an empty scene. The chance is
    // drawn only when removal is asked for, and then one time in six.
    if (removing && nodes.size() > 3 && RandomInt(6) == 0) {
        SimNode* victim = nodes[RandomInt(static_cast<int>(nodes.size()))].get();
        // Cameras stay, as a viewport may be looking through one.
        if (!IsCameraNode(victim)) {
            scene.Delete(victim);
            ++removedNodes_;
        }
    }
    // Chosen only after the deletion: a pointer drawn before it could be to the node just deleted.
    std::vector<SimNode*> chosen;
    switch (RandomInt(4)) {
    case 0: break;  // none
    case 1: chosen.push_back(nodes[RandomInt(static_cast<int>(nodes.size()))].get()); break;
    case 2: {
        SimNode* twice = nodes[RandomInt(static_cast<int>(nodes.size()))].get();
        // The same node twice in one selection, on purpose; the last case may also repeat a node
        // by chance.
        chosen = {twice, twice};
        break;
    }
    default:
        for (int n = 1 + RandomInt(4); n > 0; --n) chosen.push_back(nodes[RandomInt(static_cast<int>(nodes.size()))].get());
    }
    host_.Select(chosen);
}

void Checker::PressRandomControl() {
    const auto ids = ControlIds();
    if (ids.empty()) return;
    host_.PressControl(ids[RandomInt(static_cast<int>(ids.size()))]);
    // The control may have closed the utility; opening it again gives the next move a page to work
    // on.
    if (!Page()) Open();
}

// The page is tested before each step because any value may lead the utility to close it. The
// spinner's handle was taken once, so it is tested with IsWindow too: a new page would have
// another spinner.
void Checker::ExerciseSpinner(int id, bool programmatic) {
    HWND spinner = GetDlgItem(Page(), id);
    float minimum = 0, maximum = 0;
    {
        Host::QuietLibrary quiet(host_);
        ISpinnerControl* s = GetISpinner(spinner);
        if (!s) return;
        minimum = s->SpinnerMinimum();
        maximum = s->SpinnerMaximum();
        // The interface must be given back on every path, or Measure would count the host's own as
        // one the plug-in kept.
        ReleaseISpinner(s);
    }
    // The added 1 puts the outer texts outside the range even when both ends are equal: 5 and 5
    // give 4 and 6, while 0 and 100 give -101 and 201.
    const float span = std::fabs(maximum - minimum) + 1.0f;
    // Besides the range, these cover a signed zero, values near the largest float, 1e39, which a
    // float cannot hold, and texts that are not numbers or only begin as one.
    const std::string texts[] = {FormatFloat(minimum), FormatFloat(maximum), FormatFloat(minimum - span),
                                 FormatFloat(maximum + span), "0", "-0", "1e-30", "-1e30", "1e30", "3.4e38", "-3.4e38",
                                 "1e39", "nan", "inf", "-inf", "", "12abc"};
    for (const auto& text : texts) {
        if (!Page()) return;
        host_.SetSpinnerText(id, text);
    }
    // Dragged far beyond either end, as a hand on the mouse would.
    for (int dy : {-30000, 30000}) {
        if (!Page() || !IsWindow(spinner)) return;
        SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, static_cast<WORD>(short(dy / 10))));
        // The largest move is 9 steps of 3000, or 27000, which still fits the signed 16 bits in
        // which a mouse message carries a coordinate.
        for (int step = 0; step < 10 && IsWindow(spinner); ++step)
            SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, static_cast<WORD>(short(dy / 10 * step))));
        if (IsWindow(spinner)) SendMessageA(spinner, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    if (!programmatic) return;
    // Values no person can type, set by the host and told to the page.
    const float values[] = {std::nanf(""), INFINITY, -INFINITY, 3.4e38f, -3.4e38f};
    for (float v : values) {
        if (!Page() || !IsWindow(spinner)) return;
        Host::QuietLibrary quiet(host_);
        ISpinnerControl* s = GetISpinner(spinner);
        if (!s) return;
        // Goes past the text entirely, so a value that is not a number or is infinite reaches the
        // spinner without being parsed.
        s->SetSpinnerValue(v, 1);
        ReleaseISpinner(s);
    }
}

// Returns the clicks made, right clicks included. It is fewer than asked when the page closes, and
// 0 when no control starts a pick mode.
int Checker::Pick(int count) {
    const auto controls = PickControls();
    if (controls.empty()) return 0;
    int clicks = 0;
    for (int i = 0; i < count && Page(); ++i) {
        // A mode still active is carried on, so a tool that needs several picks gets them; views
        // change only when a new mode starts, not between the picks of one.
        if (!host_.ActivePickMode()) {
            host_.PressControl(controls[RandomInt(static_cast<int>(controls.size()))]);
            if (!Page()) break;
            RandomViews();
        }
        const int vp = RandomInt(host_.ViewportCount());
        SimViewport& viewport = host_.ViewportAt(vp);
        ScreenPoint pixel{RandomInt(viewport.Window().Width()), RandomInt(viewport.Window().Height())};
        // Mostly where something of the scene shows, so that picks are accepted.
        const auto& nodes = host_.GetScene().Nodes();
        // Three clicks in four are aimed, half of those at the default apex and half at a random
        // node's position. If the point does not project into the viewport, the random pixel drawn
        // above stays in use.
        if (RandomInt(4) != 0) {
            Point3 world = Scene::DefaultApex();
            if (RandomInt(2)) world = nodes[RandomInt(static_cast<int>(nodes.size()))]->TransformAt(0).Translation();
            float depth;
            ScreenPoint shown;
            if (viewport.Project(world, host_.GetScene().Time(), shown, depth)) pixel = shown;
        }
        if (RandomInt(12) == 0)
            host_.RightClickViewport(vp);
        else
            host_.ClickViewport(vp, pixel);
        ++clicks;
    }
    return clicks;
}

// Draws nothing at random. Allocations and Faults first run it once to count, then fail the k-th
// allocation or call of a later run, which only works if each run repeats the same steps. It
// leaves the utility open for Round to close.
void Checker::Scenario() {
    if (!Open()) return;
    Scene& scene = host_.GetScene();
    host_.Select({scene.Find("Box01")});
    for (int id : ControlIds()) {
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, CustButtonClass) == 0 || lstrcmpiA(cls, "Button") == 0) {
            host_.PressControl(id);
            if (host_.ActivePickMode()) host_.RightClickViewport(0);
            if (!Page()) {
                // The utility closed itself: its remaining controls are reached on a new opening.
                if (!Open()) return;
                host_.Select({scene.Find("Box01")});
            }
        }
    }
    host_.ActivateViewport(3);
    host_.ViewportAt(3).LookThrough(scene.Find("Camera01"));
    host_.Select({scene.Find("Sphere01")});
    // The ids are gathered afresh, as the presses above may have replaced the page.
    for (int id : SpinnerIds()) host_.SetSpinnerText(id, "120");
    host_.Select({scene.Find("Sphere01"), scene.Find("Box01")});
    const auto controls = PickControls();
    if (!controls.empty()) {
        host_.ViewportAt(2).LookThrough(scene.Find("Camera02"));
        host_.PressControl(controls[0]);
        // The same point is clicked through two cameras, Camera01 in viewport 3 and Camera02 in
        // viewport 2, so a tool that works from two views gets a matching pair.
        for (int vp : {3, 2}) {
            float depth;
            ScreenPoint pixel;
            if (host_.ViewportAt(vp).Project(Scene::DefaultApex(), scene.Time(), pixel, depth))
                host_.ClickViewport(vp, pixel);
        }
    }
}

// Readings in kB of 1000, 1004, 5100 and 5104 give steps of 4, 4096 and 4, so the median is 4 and
// the single jump does not show. A step with a zero reading at either end is skipped, and no steps
// at all give 0.
double MedianGrowthKb(const std::vector<std::size_t>& memory, std::size_t from) {
    std::vector<double> steps;
    for (std::size_t i = from; i + 1 < memory.size(); ++i)
        if (memory[i] && memory[i + 1]) steps.push_back((double(memory[i + 1]) - double(memory[i])) / 1024.0);
    if (steps.empty()) return 0;
    // Only the middle element is put in its place, which is all a median needs. For an even number
    // of steps it is the upper of the two in the middle.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

int Checker::Run(Check check, bool extremeScene) {
    const std::string name = options_.check + " " + options_.utility;
    if (!host_.Plugins().FindClass(options_.utility)) {
        PrintRecord({CheckRecord::Kind::Fail, name, "no utility of that name among the plug-ins"});
        return 1;
    }
    BuildScene(extremeScene);
    // The first opening makes what a plug-in keeps for as long as it is loaded.
    Doing("the first opening");
    if (!Open()) {
        PrintRecord({CheckRecord::Kind::Fail, name, problem_});
        return 1;
    }
    Close();
    // Measured after the first opening and close, so that what the plug-in keeps from then on is
    // part of the start and not reported as left behind by the first round.
    start_ = Measure();

    std::string figures;
    if (check)
        figures = (this->*check)();
    else
        problem_ = "no such check";
    // A problem the check found itself goes first; the noted fault counts only when there is none.
    if (problem_.empty() && !firstPluginFault.empty()) problem_ = firstPluginFault + ", caught by the system";

    const std::size_t rounds = memoryAfterRound_.size();
    // With 10 rounds this is 4, leaving the 5 steps from round 4 to round 9. With no rounds the
    // unsigned subtraction wraps to a huge number, and the test below then skips the memory
    // entirely.
    const std::size_t from = (rounds - 1) / 2;  // the round, from 0, after which the later half starts
    if (problem_.empty() && rounds > from + 1 && memoryAfterRound_[from]) {
        const double perRoundKb = MedianGrowthKb(memoryAfterRound_, from);
        // The growth is judged only when the check asked for it through judgeMemory_, but the
        // figure is added either way.
        if (judgeMemory_ && perRoundKb > MemoryPerRoundLimitKb)
            problem_ = "the private memory grew by " + FormatFixed(perRoundKb, 1) + " kB a round over the last " +
                       std::to_string(rounds - 1 - from) + " of " + std::to_string(rounds) + " rounds";
        figures += ", private memory " + FormatFixed(perRoundKb, 1) + " kB a round";
    }
    if (!problem_.empty()) {
        PrintRecord({CheckRecord::Kind::Fail, name, problem_});
        return 1;
    }
    if (assertReports) figures += ", " + std::to_string(assertReports) + " assertion report(s)";
    PrintRecord({CheckRecord::Kind::Pass, name, figures});
    return 0;
}

}  // namespace simhost::checks
