// The checks of the validator, run in a child oculahost: the host with the
// plug-ins, one utility put through one check, what it borrowed balanced
// after every round.

#include "validation_checks.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "faults.h"
#include "gui_resources.h"
#include "host.h"

namespace simhost {

namespace {

// What each level asks. Rounds grow with the level; the kinds of check come
// in at the level named.
constexpr int SelectionLevel = 2;
constexpr int PickLevel = 3;
constexpr int AllocationLevel = 4;
constexpr int FaultLevel = 5;
constexpr int PictureLevel = 6;    // images left by picture controls, memory per round judged
constexpr int ExtremeLevel = 7;    // overflowing distances and scales, eyes equal up to rounding
constexpr int NeverNoneLevel = 8;  // none from services no host leaves empty

// Growth of the resident set per round, over the later half of a check's
// rounds, above which a check fails from PictureLevel on. The first rounds
// are left out: Wine's own heap and caches settle over the first few dialogs
// a process shows (about 360 kB over the first four about boxes, the host's
// own as much as the plug-in's) and then grow no more.
constexpr double MemoryPerRoundLimitKb = 16.0;

// Rounds to the given number of decimals, one by default, so 17.26 becomes "17.3". snprintf cuts
// off text that would not fit the 32 bytes.
std::string Figure(double value, int decimals = 1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Flushed at once, because a crash would take buffered output with it and leave the last step
// begun unreported. For the same reason a step is announced before it is started.
void Doing(const std::string& what) {
    std::printf("doing %s\n", what.c_str());
    std::fflush(stdout);
}

// Faults of the processor inside a plug-in's code, seen as they are raised:
// the system catches some of them itself (in DllMain, for one), and a plug-in
// that faults there has failed all the same.
struct PluginImage {
    std::string file;
    // A half-open range of addresses: begin is the first byte of the loaded module and end the
    // first byte past it.
    ULONG_PTR begin = 0, end = 0;
};
std::vector<PluginImage> pluginImages;
// Both stay empty until the first fault. The text goes into the failure message, and the bare file
// name lets RunLoadCheck find the plug-in to blame.
std::string firstPluginFault, faultingPlugin;

// Only errors of the machine code count. A C++ exception, a breakpoint or debug output also
// reaches a vectored handler, and falls to the default here, since a plug-in may raise those in
// normal running.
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

// Runs before the ordinary exception handlers of the thread. It only takes a note, and lets the
// search for a handler go on in each case, so the program behaves as it would without the watch.
LONG CALLBACK NotePluginFault(EXCEPTION_POINTERS* e) {
    const DWORD code = e->ExceptionRecord->ExceptionCode;
    const auto at = reinterpret_cast<ULONG_PTR>(e->ExceptionRecord->ExceptionAddress);
    // Only the first fault is kept, as later ones are often its consequences.
    if (!IsProcessorFault(code) || !firstPluginFault.empty()) return EXCEPTION_CONTINUE_SEARCH;
    for (const auto& image : pluginImages) {
        // Faults outside the listed modules, in the host or in a system library, match no range
        // and leave no note.
        if (at < image.begin || at >= image.end) continue;
        char text[160];
        // The address is given relative to the module, so it stays comparable between runs that
        // load the plug-in elsewhere: with a base of 0x10000000, a fault at 0x10001A20 reads
        // +0x1A20.
        std::snprintf(text, sizeof text, "exception 0x%08lX in %s at +0x%llX", static_cast<unsigned long>(code),
                      image.file.c_str(), static_cast<unsigned long long>(at - image.begin));
        firstPluginFault = text;
        faultingPlugin = image.file;
        // Printed and flushed here, as the process may not live to print its verdict.
        std::printf("fault %s\n", text);
        std::fflush(stdout);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Adds to pluginImages without removing what is there; a caller that loads again clears the list
// itself. The modules must be loaded, since their headers are read from memory.
void WatchPluginImages(const PluginLoader& loader) {
    for (const auto& plugin : loader.Loaded()) {
        auto* base = reinterpret_cast<BYTE*>(plugin.module);
        // A module handle is the address the file is mapped at. The DOS header stands there, and
        // its e_lfanew gives the offset of the NT headers, which hold the size of the mapped
        // image.
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const auto begin = reinterpret_cast<ULONG_PTR>(base);
        pluginImages.push_back({plugin.file, begin, begin + nt->OptionalHeader.SizeOfImage});
    }
}

// Assertions do not fail a check. Their number is added to the PASS line when it is not zero.
int assertReports = 0;
void CountAssert(int, const char*, const char*, const char*) { ++assertReports; }

// What must come back to where it was once a utility has closed.
struct Balance {
    int viewportsOut = 0;
    int controlInterfaces = 0;
    std::size_t heapBlocks = 0;
    // Taken as a difference, so it may be any number at the start; only a change from there
    // counts.
    int objectStates = 0;  // beyond the one each node of the scene keeps
    // Only what the watched plug-in modules made, whereas `windows` below counts the windows of
    // the thread whoever made them.
    GuiCounts gui;
    int windows = 0;
};


// Everything a check needs: the host with the plug-ins, the counter of what
// they make, a seeded random source (a run is the same every time).
class Checker {
public:
    // The seed depends on the level alone, 1237 at level 3 for example, so a failure can be
    // repeated by running the same check at the same level. The assertion handler goes in before
    // the plug-ins load, so that assertions raised while loading count too.
    explicit Checker(const ValidationOptions& options) : options_(options), random_(1234u + options.level) {
        SetAssertHandler(CountAssert);
        host_.LoadPlugins(options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder);
        // Done after loading because the module handles are known only then.
        for (const auto& plugin : host_.Plugins().Loaded()) gui_.Watch(plugin.module);
        WatchPluginImages(host_.Plugins());
    }
    ~Checker() { SetAssertHandler(nullptr); }

    // Returns the exit code, 0 for passed and 1 for failed, after printing one PASS or FAIL line.
    int Run();

private:
    // The scene every check starts from: the default one, a derived node and
    // a grid, a box of no size, cameras at the far ends of the field of view
    // and a copy of one. The extreme checks add nodes far beyond float range
    // of the cameras, huge scales, and cameras sharing an eye with another
    // but aimed elsewhere.
    void BuildScene(bool extreme);
    // The field of view is given in degrees and stored in radians.
    SimNode* AddCamera(const std::string& name, float fovDegrees, Point3 eye, Point3 target);
    SimNode* AddNode(ObjectKind kind, const std::string& name, const TransformParts& placed);

    // Meaningful only while the utility is closed, since an open page rightly holds controls and
    // windows.
    Balance Measure();
    // The first thing out of balance against the start, or "".
    std::string Unbalanced(const Balance& start);
    std::string NonFinite();
    // A node that stands on a camera's eye, among those made since `before`
    // or, with none given, among all.
    std::string OnAnEye(const std::set<const SimNode*>* before);
    std::set<const SimNode*> NodesNow();

    // On failure it sets problem_ and returns false. Callers in the middle of a round use it to
    // get the page back after a press has closed the utility.
    bool Open();
    void Close() { host_.CloseUtility(); }
    HWND Page() const { return host_.PanelPage(); }
    // Ids rather than window handles, because the ids still hold after the page is closed and
    // opened again, while the handles do not.
    std::vector<int> ControlIds() const;
    std::vector<int> SpinnerIds() const;
    std::vector<int> PickControls();
    // Returns the clicks really made, which may be fewer than `count` when the utility closes on
    // the way.
    int Pick(int count);
    void RandomViews();
    void RandomSelection(bool removing);
    // Gives 0 to n - 1. n must be at least 1, as the distribution has no meaning for an empty
    // range.
    int RandomInt(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    void PressRandomControl();
    void ExerciseSpinner(int id, bool programmatic);

    // A round: opens, runs the body, closes, then checks the balance; a round
    // of picks also that no node it made stands on a camera's eye, a round
    // of sliding that no node was put there.
    enum RoundKind { Plain, Picking, Sliding };
    // False means that problem_ is set and the check should stop. The body reports its own trouble
    // through Fail, not through a return value.
    bool Round(const std::string& what, const std::function<void()>& body, RoundKind kind = Plain);
    bool Fail(const std::string& problem) {
        // The first problem wins, as those found after it may only follow from it. The result is
        // false in both cases, so that a caller can write `return Fail(...)`.
        if (problem_.empty()) problem_ = problem;
        return false;
    }

    // With 6 per level, level 3 gives 18 rounds.
    int Rounds(int perLevel) const { return perLevel * options_.level; }

    // The checks; each returns its figures for the PASS line.
    std::string OpenClose();
    std::string Controls();
    std::string Dialogs();
    std::string Selection();
    std::string Picks();
    std::string Allocations();
    std::string Faults();
    std::string ExtremeNodes(const std::vector<std::string>& names);
    std::string HostValues();
    std::string TripodEyes();
    void Scenario();  // a short use of every tool, for the allocation and fault checks

    // A reference, so the options must outlive the Checker.
    const ValidationOptions& options_;
    GuiResourceCounter gui_;  // before the host: it watches the host's windows go
    Host host_;
    std::mt19937 random_;
    // Measured once, after the first opening has been closed again. Each later round is compared
    // with this and not with the round before, so a slow leak cannot move the mark.
    Balance start_;
    // Keeps the count of object states steady when the validator itself deletes nodes; see
    // Measure.
    int removedNodes_ = 0;
    // In bytes, one entry for each round whose body ran without a problem, taken after the utility
    // was closed.
    std::vector<std::size_t> residentAfterRound_;
    // Empty means nothing has failed so far. The checks, Round and Run all test it.
    std::string problem_;
    bool judgePictures_ = false;  // only the check of dialogs: elsewhere it would hide every other finding
    // When false, the growth is still printed on the PASS line but does not fail the check.
    bool judgeMemory_ = false;
};

SimNode* Checker::AddNode(ObjectKind kind, const std::string& name, const TransformParts& placed) {
    Scene& scene = host_.GetScene();
    SimObject* object = nullptr;
    switch (kind) {
    case ObjectKind::Box: object = scene.MakeObject(GeometrySuperClass, BoxClassKey); break;
    case ObjectKind::Sphere: object = scene.MakeObject(GeometrySuperClass, SphereClassKey); break;
    case ObjectKind::Grid: object = scene.MakeObject(HelperSuperClass, GridHelperClassKey); break;
    // Any kind other than the three above gives a camera.
    default: object = scene.MakeObject(CameraSuperClass, CameraClassKey); break;
    }
    SimNode* node = scene.MakeNode(object, name);
    // Set at time 0 only. AddCamera passes empty parts and then puts its own transform over this
    // one at the same time.
    node->Transform().Set(0, ComposeTransform(placed));
    return node;
}

SimNode* Checker::AddCamera(const std::string& name, float fovDegrees, Point3 eye, Point3 target) {
    SimNode* camera = AddNode(ObjectKind::Camera, name, {});
    // Parameter 0 takes the angle in radians: 50 degrees is stored as about 0.873.
    camera->Object()->Params().Put(0, 0, fovDegrees * 3.14159265f / 180.0f);
    camera->Transform().Set(0, LookAtTransform(eye, target));
    return camera;
}

void Checker::BuildScene(bool extreme) {
    host_.UseDefaultScene();
    Scene& scene = host_.GetScene();
    SimNode* sphere = scene.Find("Sphere01");
    if (sphere) {
        // The derived object is built on the very object of the sphere, so two nodes lead to one
        // base object, and a plug-in has to look through the derivation to find it.
        SimNode* wrapped = scene.MakeNode(scene.MakeDerived(sphere->Object()), "Wrapped01");
        wrapped->Transform().Set(0, ComposeTransform({{-60, -60, 10}, {}, {1, 1, 1}}));
    }
    AddNode(ObjectKind::Grid, "Floor01", {{0, 0, -5}, {90, 0, 0}, {1, 1, 1}});
    SimNode* flat = AddNode(ObjectKind::Box, "Flat01", {{30, -40, 0}, {}, {1, 1, 1}});
    // These three parameters at zero leave the box without extent, so its bounds collapse to a
    // point and any division by its size is put to the test.
    for (int i = 0; i < 3; ++i) flat->Object()->Params().Put(i, 0, 0.0f);
    const Point3 target{0, -10, 15};
    // In radians the two fields of view are about 0.00017 and 3.124. The first has a half-angle
    // whose tangent is nearly zero, the second one whose tangent is over 100.
    AddCamera("Narrow01", 0.01f, {400, 300, 200}, target);
    AddCamera("Wide01", 179.0f, {-30, 120, 60}, target);
    // The default scene's first camera once more: the same eye, the same view.
    AddCamera("Copy01", 50.0f, {170, -190, 100}, target);
    // The nodes below make ordinary float arithmetic overflow, so they stay out of the checks that
    // are about something else.
    if (!extreme) return;
    // A second aim from the first camera's spot.
    AddCamera("Tripod01", 50.0f, {170, -190, 100}, {40, 35, 15});
    // The coordinate itself fits a float, but its square, 4e38, is above the largest one, about
    // 3.403e38. A length worked out in floats from the sum of squares becomes infinite.
    AddNode(ObjectKind::Sphere, "Far01", {{2e19f, 0, 0}, {}, {1, 1, 1}});
    AddNode(ObjectKind::Sphere, "Farther01", {{-3e25f, 1e25f, 0}, {}, {1, 1, 1}});
    // Chosen just past the edge: 1.85e19 squared is about 3.42e38, slightly more than a float
    // holds, while a single scale factor is still an ordinary number.
    AddNode(ObjectKind::Box, "Huge01", {{0, 60, 0}, {0, 0, 20}, {1.85e19f, 1.85e19f, 1.85e19f}});
    AddNode(ObjectKind::Box, "Huger01", {{0, -60, 0}, {10, 0, 0}, {1e30f, 1e30f, 1e30f}});
    // Two aims from one tripod whose eyes differ only by rounding.
    AddCamera("Twin01", 45.0f, {120.0f, -80.0f, 60.0f}, target);
    // Near 120 neighbouring floats lie about 0.0000076 apart, so 120.00001 is stored as the very
    // next float after 120. The eyes differ, but a difference of that size carries no usable
    // direction.
    AddCamera("Twin02", 45.0f, {120.00001f, -80.0f, 60.0f}, {40, 35, 15});
}

// The pointers serve only as identities, to tell later which nodes are new. They are not followed.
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
    // Nodes deleted by RandomSelection are counted along with those still in the scene. With 15
    // nodes of which 2 are deleted, 13 + 2 is still 15, so the deletion does not show up as a
    // change. A node made by a tool raises both the states and this count.
    const int nodesAlive = static_cast<int>(host_.GetScene().Nodes().size()) + removedNodes_;
    b.objectStates = ObjectState::LiveCount() - nodesAlive;
    b.gui = gui_.Live();
    b.windows = GuiResourceCounter::ThreadWindows();
    return b;
}

std::string Checker::Unbalanced(const Balance& start) {
    // Measured once, so that all the comparisons below speak of the same moment. They ask for
    // equality, so giving back too much is reported as well, as a negative number.
    const Balance now = Measure();
    if (now.viewportsOut != start.viewportsOut)
        return std::to_string(now.viewportsOut - start.viewportsOut) + " viewport(s) acquired and not returned";
    if (now.controlInterfaces != start.controlInterfaces)
        return std::to_string(now.controlInterfaces - start.controlInterfaces) +
               " control interface(s) got and not released";
    // The counts are unsigned; they are converted before subtracting so that a drop reads as -2
    // and not as a huge number.
    if (now.heapBlocks != start.heapBlocks)
        return std::to_string(long(now.heapBlocks) - long(start.heapBlocks)) + " host-heap block(s) not freed";
    if (now.objectStates != start.objectStates)
        return std::to_string(now.objectStates - start.objectStates) + " object state(s) kept";
    // Compared in this order, and the first difference is the one reported. When pictures are not
    // judged both their sides are 0, which makes the row pass.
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
    for (const auto& m : made)
        if (m.now != m.start) return std::to_string(m.now - m.start) + m.what;
    if (now.windows != start.windows)
        return std::to_string(now.windows - start.windows) + " window(s) left behind";
    if (host_.ActivePickMode()) return "a pick mode still active after the utility closed";
    if (host_.PanelPageCount() != 0) return "a page left in the command panel after the utility closed";
    return {};
}

// Looks at each key of each node's transform and then at the keyed parameters of its object, so a
// bad value at a time other than the current one is found too.
std::string Checker::NonFinite() {
    for (const auto& node : host_.GetScene().Nodes()) {
        for (const auto& [t, tm] : node->Transform().Keys()) {
            if (IsFinite(tm)) continue;
            // Finds the first row that is not finite. The loop stops at 3 when the first three are
            // in order; then the trouble must be in row 3, the position.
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

// `before` also chooses the strictness. With a set, only new nodes are examined and being near an
// eye is enough; without one, every node that is not a camera is examined and only the exact spot
// counts.
std::string Checker::OnAnEye(const std::set<const SimNode*>* before) {
    Scene& scene = host_.GetScene();
    const TimeTick t = scene.Time();
    for (const auto& node : scene.Nodes()) {
        // Cameras are left out because each would be found on its own eye, and some of the scene's
        // cameras share one on purpose.
        if ((before && before->count(node.get())) || IsCameraNode(node.get())) continue;
        const Point3 p = node->TransformAt(t).Translation();
        for (const auto& camera : scene.Nodes()) {
            if (!IsCameraNode(camera.get())) continue;
            const Point3 eye = camera->TransformAt(t).Translation();
            // A pick's point near an eye is the rubble of a degenerate pair;
            // a slide may put a node as close as the distance typed, but never
            // on the eye itself.
            const float tolerance = before ? 1e-4f * std::max(1.0f, Length(eye)) : 0.0f;
            // For the eye at (170, -190, 100), some 274 from the origin, the tolerance for a pick
            // is about 0.027. It grows with the distance because the rounding of floats does;
            // closer than 1 to the origin it stays at 0.0001. With a tolerance of 0 the test holds
            // only at equality.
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

std::vector<int> Checker::ControlIds() const {
    std::vector<int> ids;
    // Walks the direct children of the page in their window order. With no page the list is empty.
    for (HWND child = Page() ? GetWindow(Page(), GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // Static texts and frames usually carry the id -1, which may also come back as 0xFFFF.
        // Such an id is shared by many controls and would not lead back to this one.
        if (id > 0 && id != 0xFFFF) ids.push_back(id);
    }
    return ids;
}

std::vector<int> Checker::SpinnerIds() const {
    std::vector<int> ids;
    for (int id : ControlIds()) {
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        // Window class names are compared without regard to case, as Windows does itself.
        if (lstrcmpiA(cls, SpinnerControlClass) == 0) ids.push_back(id);
    }
    return ids;
}

// The controls whose press starts a pick mode.
std::vector<int> Checker::PickControls() {
    std::vector<int> found;
    for (int id : ControlIds()) {
        // The page is missing here only if the last attempt to open it failed, so there is nothing
        // left to press.
        if (!Page()) break;
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, CustButtonClass) != 0) continue;
        // There is no way to ask a button whether it starts a pick, so each custom button is
        // pressed and the host is asked afterwards. The list therefore costs one press of every
        // such button, with whatever that does.
        host_.PressControl(id);
        if (host_.ActivePickMode()) {
            found.push_back(id);
            // The right click ends the pick mode, so that the next button is tried from a neutral
            // state.
            host_.RightClickViewport(0);
        }
        if (!Page()) Open();
    }
    return found;
}

bool Checker::Round(const std::string& what, const std::function<void()>& body, RoundKind kind) {
    // Announced before anything else, so a crash anywhere in the round is put down to this round.
    Doing(what);
    // The host keeps every call, box, dialog and link for a session's report;
    // a round needs only its own, and the rest would count as the plug-in's memory.
    host_.Log().Clear();
    host_.Modal().Clear();
    // Taken before the body runs, so that the nodes made by picks can be told from those already
    // there.
    const auto before = NodesNow();
    body();
    // A body that failed ends the round here, without closing or measuring, as the whole check
    // stops at its first problem.
    if (!problem_.empty()) return false;
    // The utility must be closed before anything is measured; what it holds while open is no leak.
    Close();
    residentAfterRound_.push_back(ResidentBytes());
    const std::string onEye = kind == Plain ? "" : OnAnEye(kind == Picking ? &before : nullptr);
    // All three texts are worked out before the loop starts, and the first that is not empty is
    // reported. Bad numbers come first, then a node on an eye, then the balance.
    for (const std::string& problem : {NonFinite(), onEye, Unbalanced(start_)})
        if (!problem.empty()) return Fail(what + ": " + problem);
    return true;
}

void Checker::RandomViews() {
    std::vector<SimNode*> cameras;
    for (const auto& node : host_.GetScene().Nodes())
        if (IsCameraNode(node.get())) cameras.push_back(node.get());
    for (int i = 0; i < host_.ViewportCount(); ++i) {
        // One draw covers the cameras and four standard views. With 5 cameras it gives 0 to 8: 0
        // to 4 choose a camera, 5 to 8 become the view kinds 0 to 3.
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
    // Only about one step in six tries a deletion, and not once three nodes or fewer are left, so
    // there is still something to select. A camera drawn as the victim is spared, since the
    // viewports may be looking through it.
    if (removing && nodes.size() > 3 && RandomInt(6) == 0) {
        SimNode* victim = nodes[RandomInt(static_cast<int>(nodes.size()))].get();
        if (!IsCameraNode(victim)) {
            scene.Delete(victim);
            // Must go with each deletion, or Measure would take the change in the node count for a
            // change in the object states.
            ++removedNodes_;
        }
    }
    std::vector<SimNode*> chosen;
    // Four cases, equally likely: nothing, one node, the same node twice, and one to four nodes
    // that may also repeat. A tool has to cope with duplicates and with an empty selection.
    switch (RandomInt(4)) {
    case 0: break;  // none
    case 1: chosen.push_back(nodes[RandomInt(static_cast<int>(nodes.size()))].get()); break;
    case 2: {
        SimNode* twice = nodes[RandomInt(static_cast<int>(nodes.size()))].get();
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
    // The control pressed may have been the one that closes the utility; the next step expects a
    // page.
    if (!Page()) Open();
}

// Types, drags and, if asked, sets extreme values. It returns quietly once the page is gone, so
// the caller decides whether to open it again.
void Checker::ExerciseSpinner(int id, bool programmatic) {
    HWND spinner = GetDlgItem(Page(), id);
    float minimum = 0, maximum = 0;
    {
        // The interface is held only for this block and released before any text is typed, because
        // typing may close the page and destroy the control.
        Host::QuietLibrary quiet(host_);
        ISpinnerControl* s = GetISpinner(spinner);
        if (!s) return;
        minimum = s->SpinnerMinimum();
        maximum = s->SpinnerMaximum();
        ReleaseISpinner(s);
    }
    // The added 1 keeps the values outside the range even when both ends are equal. For a range
    // from 0 to 100 the span is 101, so -101 and 201 are typed.
    const float span = std::fabs(maximum - minimum) + 1.0f;
    // Includes values near the largest float, about 3.403e38, one above it (1e39), one tiny enough
    // to vanish beside ordinary numbers, a negative zero, names of special values, no text and
    // text that is only partly a number.
    const std::string texts[] = {FormatFloat(minimum), FormatFloat(maximum), FormatFloat(minimum - span),
                                 FormatFloat(maximum + span), "0", "-0", "1e-30", "-1e30", "1e30", "3.4e38", "-3.4e38",
                                 "1e39", "nan", "inf", "-inf", "", "12abc"};
    for (const auto& text : texts) {
        if (!Page()) return;
        host_.SetSpinnerText(id, text);
    }
    // Dragged far beyond either end, as a hand on the mouse would.
    for (int dy : {-30000, 30000}) {
        // The handle was taken at the start. If the page was closed and opened again, a page
        // exists but this window does not, so both are tested.
        if (!Page() || !IsWindow(spinner)) return;
        SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        // The vertical position travels as a signed 16-bit number. dy / 10 is 3000 either way, and
        // the sweep below reaches 3000 * 9 = 27000, within the limit of 32767. The casts through
        // short and WORD keep the sign without spilling into the horizontal half.
        SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, static_cast<WORD>(short(dy / 10))));
        // Tested at each step, since a move can make the page react and close in the middle of the
        // drag.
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
        // Fetched and released for each value, because the message sent with one value may close
        // the page before the next.
        ISpinnerControl* s = GetISpinner(spinner);
        if (!s) return;
        s->SetSpinnerValue(v, 1);
        ReleaseISpinner(s);
    }
}

int Checker::Pick(int count) {
    const auto controls = PickControls();
    // A utility without pick tools gives no clicks, and the round still passes.
    if (controls.empty()) return 0;
    int clicks = 0;
    for (int i = 0; i < count && Page(); ++i) {
        // The mode may have ended because the last pick was complete or a right click cancelled
        // it. Only then is a tool started again and the views changed, so a sequence of several
        // clicks is not broken up.
        if (!host_.ActivePickMode()) {
            host_.PressControl(controls[RandomInt(static_cast<int>(controls.size()))]);
            if (!Page()) break;
            RandomViews();
        }
        const int vp = RandomInt(host_.ViewportCount());
        SimViewport& viewport = host_.ViewportAt(vp);
        // The fallback: a random pixel anywhere in the window, kept when the point chosen below
        // cannot be projected in this view.
        ScreenPoint pixel{RandomInt(viewport.Window().Width()), RandomInt(viewport.Window().Height())};
        // Mostly where something of the scene shows, so that picks are accepted.
        const auto& nodes = host_.GetScene().Nodes();
        // Three clicks in four aim at something: half of them at the default apex, half at the
        // position of a random node.
        if (RandomInt(4) != 0) {
            Point3 world = Scene::DefaultApex();
            if (RandomInt(2)) world = nodes[RandomInt(static_cast<int>(nodes.size()))]->TransformAt(0).Translation();
            float depth;
            ScreenPoint shown;
            if (viewport.Project(world, host_.GetScene().Time(), shown, depth)) pixel = shown;
        }
        // About one click in twelve cancels instead of picking, so that tools are also left
        // half-way.
        if (RandomInt(12) == 0)
            host_.RightClickViewport(vp);
        else
            host_.ClickViewport(vp, pixel);
        ++clicks;
    }
    return clicks;
}

std::string Checker::OpenClose() {
    // Below that level the growth is only shown.
    judgeMemory_ = options_.level >= PictureLevel;
    const int rounds = Rounds(6);
    for (int i = 0; i < rounds; ++i)
        if (!Round("opening " + std::to_string(i + 1), [&] { Open(); })) return {};
    return std::to_string(rounds) + " openings";
}

// The page opened, and every button that shows a dialog of the plug-in's
// pressed, again and again: what their picture controls held must go with them.
std::string Checker::Dialogs() {
    // No test of the level is needed here, as UtilityChecks brings this check in only from
    // PictureLevel on.
    judgePictures_ = true;
    judgeMemory_ = true;
    const int rounds = Rounds(4);
    int dialogs = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("dialogs, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                for (int id : ControlIds()) {
                    // Round emptied the list of dialogs, and it grows as they are shown; the
                    // difference after the press is what this control brought up, which may be
                    // none or several.
                    const std::size_t before = host_.Modal().Dialogs().size();
                    // An earlier press may have closed the utility, in which case a new page is
                    // needed to reach the remaining ids.
                    if (!Page() && !Open()) return;
                    host_.PressControl(id);
                    if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    dialogs += static_cast<int>(host_.Modal().Dialogs().size() - before);
                }
            }))
            return {};
    }
    return std::to_string(rounds) + " openings of the page, " + std::to_string(dialogs) + " dialog(s) shown";
}

std::string Checker::Controls() {
    // Every notification a button, an edit field or a picture sends.
    const WORD codes[] = {BN_CLICKED,  BN_PAINT,     BN_HILITE,     BN_UNHILITE, BN_DISABLE, BN_DOUBLECLICKED,
                          BN_SETFOCUS, BN_KILLFOCUS, EN_SETFOCUS,   EN_KILLFOCUS, EN_CHANGE, EN_UPDATE,
                          EN_ERRSPACE, EN_MAXTEXT,   EN_HSCROLL,    EN_VSCROLL,   0xFFFF};
    // Counts the messages sent straight to the page, 18 for each control in a round: 17 command
    // codes and one spinner message. The full press in between is not counted.
    int sent = 0;
    // One round up to level 3, two from level 4, three from level 8. The selected node alternates
    // between rounds.
    const int rounds = 1 + options_.level / 4;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("pressing every control, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                host_.Select({host_.GetScene().Find(round % 2 ? "Sphere01" : "Box01")});
                for (int id : ControlIds()) {
                    for (WORD code : codes) {
                        // Asked before each message, since the one before may have closed the
                        // utility. The control's handle is looked up again for the same reason.
                        if (!Page()) Open();
                        HWND control = GetDlgItem(Page(), id);
                        // Sent without regard to the kind of control, so the page also gets codes
                        // its control would not send, and must tell them apart by the high word.
                        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
                        ++sent;
                        // A pick mode left running would change what the next messages do and
                        // could outlive the round.
                        if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    }
                    if (!Page()) Open();
                    host_.PressControl(id);
                    if (!Page()) Open();
                    // Sent for every id, not only for spinners, so the page is told of a spinner
                    // change by controls that are none.
                    SendMessageA(Page(), SpinnerChangeMessage, MAKEWPARAM(id, 0), 0);
                    ++sent;
                }
                for (int id : SpinnerIds()) {
                    host_.ActivateViewport(round % 2 ? 3 : 0);
                    host_.ViewportAt(host_.ActiveViewportIndex()).LookThrough(host_.GetScene().Find("Camera01"));
                    ExerciseSpinner(id, false);
                    if (!Page()) Open();
                }
            }))
            return {};
    }
    return std::to_string(rounds) + " round(s), " + std::to_string(sent) + " notifications";
}

std::string Checker::Selection() {
    const int rounds = 1 + options_.level / 2;
    // At level 2 this makes 30 steps in each of 2 rounds, 60 selection changes in all.
    const int steps = Rounds(15);
    for (int round = 0; round < rounds; ++round) {
        if (!Round("selection storm " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                for (int step = 0; step < steps; ++step) {
                    // The selection changes while the page is open and before any control is
                    // pressed, so a tool that remembers a node from an earlier step is caught
                    // holding one that has since been deleted.
                    RandomSelection(true);
                    if (RandomInt(3) == 0) RandomViews();
                    if (RandomInt(2) == 0) PressRandomControl();
                    if (host_.ActivePickMode()) host_.RightClickViewport(0);
                }
            }))
            return {};
    }
    return std::to_string(rounds * steps) + " selection changes, " + std::to_string(removedNodes_) +
           " node(s) removed between them";
}

std::string Checker::Picks() {
    // At level 3 there are 3 sequences of up to 36 clicks each.
    const int rounds = 2 + options_.level / 2;
    int clicks = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!Round("pick sequence " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                RandomViews();
                clicks += Pick(Rounds(12));
            }, Picking))
            return {};
    }
    return std::to_string(clicks) + " clicks in " + std::to_string(rounds) + " pick sequence(s)";
}

// Nothing here is drawn at random, because Allocations and Faults count the calls of one run and
// then make them fail by number in later runs. A random step would make the numbers point
// elsewhere.
void Checker::Scenario() {
    if (!Open()) return;
    Scene& scene = host_.GetScene();
    host_.Select({scene.Find("Box01")});
    for (int id : ControlIds()) {
        char cls[32] = {0};
        GetClassNameA(GetDlgItem(Page(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, CustButtonClass) == 0 || lstrcmpiA(cls, "Button") == 0) {
            host_.PressControl(id);
            // Only the press is of interest here; the picks themselves come at the end.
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
    // Typed with a camera view active and a node selected, the conditions a tool that moves things
    // along a line of sight needs to get to work.
    for (int id : SpinnerIds()) host_.SetSpinnerText(id, "120");
    host_.Select({scene.Find("Sphere01"), scene.Find("Box01")});
    const auto controls = PickControls();
    if (!controls.empty()) {
        host_.ViewportAt(2).LookThrough(scene.Find("Camera02"));
        host_.PressControl(controls[0]);
        // The same point is clicked through two different cameras, so the two lines of sight meet
        // there and a tool that needs two clicks can finish. A view that cannot show the point is
        // skipped.
        for (int vp : {3, 2}) {
            float depth;
            ScreenPoint pixel;
            if (host_.ViewportAt(vp).Project(Scene::DefaultApex(), scene.Time(), pixel, depth))
                host_.ClickViewport(vp, pixel);
        }
    }
}

// Allocations are counted as the library reports them; the one after the
// counted ones is made to fail.
struct AllocationCounter {
    static Host* host;
    static int seen;
    static int failAt;  // -1: none
    // Static, and so are the fields it uses, because the library takes a plain function and the
    // context pointer is left null. Each call is also written into the host's log.
    static void Observe(void*, const char* call, const char* arguments, CallEffect effect) {
        if (host) host->Log().Record(Call::ToHost, call ? call : "", arguments ? arguments : "", effect);
        // Only allocations that succeeded are counted. With failAt at 2, the second success arms
        // the failure and the third request gets nothing.
        if (lstrcmpA(call, "HeapAllocate") == 0 && effect == CallEffect::HandedOut && ++seen == failAt)
            FailNextHeapAllocations(1);
    }
};
Host* AllocationCounter::host = nullptr;
int AllocationCounter::seen = 0;
int AllocationCounter::failAt = -1;

std::string Checker::Allocations() {
    AllocationCounter::host = &host_;
    SetLibraryCallObserver(&AllocationCounter::Observe, nullptr);
    AllocationCounter::seen = 0;
    AllocationCounter::failAt = -1;
    if (!Round("the scenario with every allocation given", [&] { Scenario(); })) return {};
    // Read before the counter is set back; this number is the length of the loop below.
    const int allocations = AllocationCounter::seen;
    for (int k = 0; k < allocations; ++k) {
        AllocationCounter::seen = 0;
        AllocationCounter::failAt = k;
        // The very first allocation has none before it for the observer to react to, so its
        // failure is armed directly.
        if (k == 0) FailNextHeapAllocations(1);
        const bool passed =
            Round("allocation " + std::to_string(k + 1) + " of " + std::to_string(allocations) + " failed",
                  [&] { Scenario(); });
        // Takes back a failure that was armed but not used, in case the scenario ended before
        // another allocation, so it cannot strike in the next round.
        FailNextHeapAllocations(0);
        if (!passed) return {};
    }
    // 1 << 20 is 1048576 failures in a row, meant to outlast the scenario; the call with 0
    // afterwards ends them.
    FailNextHeapAllocations(1 << 20);
    const bool passed = Round("every allocation failed", [&] { Scenario(); });
    FailNextHeapAllocations(0);
    if (!passed) return {};
    return "each of " + std::to_string(allocations) + " allocation(s) failed in turn, then all of them";
}

std::string Checker::Faults() {
    // Services a real host may give none from; from NeverNoneLevel on also
    // those it never leaves empty (a selected node in range, a viewport's window).
    std::vector<std::string> services = {"AcquireActiveViewport", "MainWindow",     "AddPanelPage",
                                         "MakeObject",            "MakeObjectNode", "FindNodeByName",
                                         "Parameters",            "ParameterBlock", "BaseObject",
                                         "EvaluateAtTime",        "ObjectReference", "CameraNode"};
    // A plug-in may reasonably rely on these two, so they are put to the test only at the highest
    // kinds of check.
    if (options_.level >= NeverNoneLevel) {
        services.push_back("SelectedNode");
        services.push_back("ViewWindowOf");
    }
    host_.Log().Clear();
    if (!Round("the scenario with every service giving", [&] { Scenario(); })) return {};
    // A copy, and it has to be one: every following Round clears the log, while this list is
    // needed until the last service is done.
    const auto calls = host_.Log().Calls();
    // Keeps the run short for services called very often. At level 5, of 30 calls only the first
    // 10 are made to fail, each in a round of its own.
    const int cap = 2 * options_.level;
    int injected = 0;
    for (const auto& service : services) {
        int made = 0;
        // Only calls from the plug-in to the host count; a call of the same name in the other
        // direction is not one that could be refused.
        for (const auto& call : calls)
            if (call.direction == Call::ToHost && call.name == service) ++made;
        for (int k = 0; k < made && k < cap; ++k) {
            ArmFault(service, k);
            const bool passed = Round(service + " giving none at call " + std::to_string(k + 1) + " of " +
                                          std::to_string(made),
                                      [&] { Scenario(); });
            // Cleared after every round, for the fault stays armed if the scenario took another
            // path and did not reach call k.
            ClearFaults();
            if (!passed) return {};
            ++injected;
        }
    }
    return std::to_string(injected) + " faults of " + std::to_string(services.size()) + " services";
}

// One extreme node at a time: distances typed for it through a camera, then
// every control pressed with it selected.
std::string Checker::ExtremeNodes(const std::vector<std::string>& names) {
    Scene& scene = host_.GetScene();
    for (const auto& name : names) {
        // Two rounds from level 4 and three from level 8, the camera alternating between Camera01
        // and Camera02.
        for (int round = 0; round < 1 + options_.level / 4; ++round) {
            const char* camera = round % 2 ? "Camera02" : "Camera01";
            // Called after the page is opened, so that the tool sees the selection change and the
            // view through the camera as a person would cause them.
            auto select = [&] {
                host_.ActivateViewport(3);
                host_.ViewportAt(3).LookThrough(scene.Find(camera));
                host_.Select({scene.Find(name)});
            };
            if (!Round(name + " selected, distances typed through " + camera, [&] {
                    if (!Open()) return;
                    select();
                    for (int id : SpinnerIds()) {
                        // Ordinary and large distances first. They are applied to a node whose own
                        // coordinates or scale may already overflow when squared, so even "100" is
                        // a hard case here.
                        for (const char* text : {"100", "0.001", "1e6", "999999"}) host_.SetSpinnerText(id, text);
                        ExerciseSpinner(id, false);
                        if (!Page()) return;
                    }
                }, Sliding))
                return {};
            // A plain round, since buttons may do things other than slide a node; it is still
            // checked for finite values and for balance.
            if (!Round(name + " selected, every control pressed", [&] {
                    if (!Open()) return;
                    select();
                    for (int id : ControlIds()) {
                        if (!Page() && !Open()) return;
                        host_.PressControl(id);
                        if (host_.ActivePickMode()) host_.RightClickViewport(0);
                    }
                }))
                return {};
        }
    }
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list + " selected, distances typed and every control pressed";
}

std::string Checker::HostValues() {
    Scene& scene = host_.GetScene();
    for (const char* name : {"Sphere01", "Box01"}) {
        if (!Round(std::string("spinners set to nan and infinity by the host, ") + name + " selected", [&] {
                if (!Open()) return;
                host_.ActivateViewport(3);
                host_.ViewportAt(3).LookThrough(scene.Find("Camera01"));
                host_.Select({scene.Find(name)});
                for (int id : SpinnerIds()) {
                    // The only check that asks for the values set by the host; the others stay
                    // with what can be typed or dragged.
                    ExerciseSpinner(id, true);
                    if (!Page()) return;
                }
            }))
            return {};
    }
    return "every spinner set to nan, +-inf and +-3.4e38 and told to the page";
}

std::string Checker::TripodEyes() {
    Scene& scene = host_.GetScene();
    int pairs = 0;
    for (int round = 0; round < 1 + options_.level / 3; ++round) {
        if (!Round("two aims from one tripod, round " + std::to_string(round + 1), [&] {
                if (!Open()) return;
                const auto controls = PickControls();
                // At level 7 this is 28 pairs in each of 3 rounds. `pairs` goes on across the
                // rounds, for the report.
                for (int pair = 0; pair < 4 * options_.level && Page() && !controls.empty(); ++pair, ++pairs) {
                    // Eyes exactly equal, then equal only up to rounding.
                    host_.ViewportAt(2).LookThrough(scene.Find(pair % 2 ? "Twin01" : "Tripod01"));
                    // Tripod01 shares its eye with Camera01, and Twin02 stands one float step from
                    // Twin01. Two lines of sight from one eye meet only in the eye itself, so a
                    // tool that simply intersects them would put its node there. The Picking round
                    // looks for that.
                    host_.ViewportAt(3).LookThrough(scene.Find(pair % 2 ? "Twin02" : "Camera01"));
                    // Pressing again while the mode is active could switch it off, so it is
                    // pressed only when the last pair has ended it.
                    if (!host_.ActivePickMode()) host_.PressControl(controls[0]);
                    for (int vp : {2, 3}) {
                        SimViewport& viewport = host_.ViewportAt(vp);
                        // Random pixels, so the two directions differ from pair to pair and some
                        // lie almost parallel.
                        host_.ClickViewport(vp, {RandomInt(viewport.Window().Width()),
                                                 RandomInt(viewport.Window().Height())});
                    }
                }
            }, Picking))
            return {};
    }
    return std::to_string(pairs) + " pairs of clicks from eyes equal and equal up to rounding";
}

int Checker::Run() {
    const std::string& check = options_.check;
    const std::string name = check + " " + options_.utility;
    // Looked up before the scene is built, so a misspelt name gets a clear message and is not
    // taken for a utility that fails to open.
    if (!host_.Plugins().FindClass(options_.utility)) {
        std::printf("FAIL %s: no utility of that name among the plug-ins\n", name.c_str());
        return 1;
    }
    // These four checks need the nodes with extreme places and scales; the others start without
    // them.
    BuildScene(check == "far-nodes" || check == "huge-scales" || check == "tripod-eyes" || check == "host-values");
    // The first opening makes what a plug-in keeps for as long as it is loaded.
    Doing("the first opening");
    if (!Open()) {
        std::printf("FAIL %s: %s\n", name.c_str(), problem_.c_str());
        return 1;
    }
    Close();
    // Must follow Close and come before the check. What the plug-in made on its first opening and
    // keeps is thereby part of the start and does not count as a leak in each round.
    start_ = Measure();

    std::string figures;
    if (check == "open-close") figures = OpenClose();
    else if (check == "controls") figures = Controls();
    else if (check == "dialogs") figures = Dialogs();
    else if (check == "selection") figures = Selection();
    else if (check == "picks") figures = Picks();
    else if (check == "alloc") figures = Allocations();
    else if (check == "faults") figures = Faults();
    else if (check == "far-nodes") figures = ExtremeNodes({"Far01", "Farther01"});
    else if (check == "huge-scales") figures = ExtremeNodes({"Huge01", "Huger01", "Flat01"});
    else if (check == "host-values") figures = HostValues();
    else if (check == "tripod-eyes") figures = TripodEyes();
    else problem_ = "no such check";
    // A fault swallowed by the system leaves no other trace, so a check that seemed to pass fails
    // here. A problem already found is kept, as it names the round.
    if (problem_.empty() && !firstPluginFault.empty()) problem_ = firstPluginFault + ", caught by the system";

    const std::size_t rounds = residentAfterRound_.size();
    // With 36 rounds this is 17, so the last entry, 35, is compared with entry 17 and the growth
    // divided by the 18 rounds between them.
    const std::size_t from = (rounds - 1) / 2;  // the round, from 0, after which the later half starts
    // Needs at least two rounds to compare. With no rounds at all the unsigned subtraction above
    // wraps to a huge number, and this test then fails, so the empty list is not read.
    if (problem_.empty() && rounds > from + 1 && residentAfterRound_[from]) {
        const double perRoundKb = (double(residentAfterRound_.back()) - double(residentAfterRound_[from])) / 1024.0 /
                                  double(rounds - 1 - from);
        if (judgeMemory_ && perRoundKb > MemoryPerRoundLimitKb)
            problem_ = "the resident set grew by " + Figure(perRoundKb) + " kB a round over the last " +
                       std::to_string(rounds - 1 - from) + " of " + std::to_string(rounds) + " rounds";
        figures += ", resident set " + Figure(perRoundKb) + " kB a round";
    }
    if (!problem_.empty()) {
        std::printf("FAIL %s: %s\n", name.c_str(), problem_.c_str());
        return 1;
    }
    if (assertReports) figures += ", " + std::to_string(assertReports) + " assertion report(s)";
    std::printf("PASS %s: %s\n", name.c_str(), figures.c_str());
    return 0;
}

// Every plug-in file loaded and unloaded again and again; each refused one
// fails with the loader's reason.
int RunLoadCheck(const ValidationOptions& options) {
    const std::string folder = options.pluginFolder.empty() ? DefaultPluginFolder() : options.pluginFolder;
    // 4 loads at level 1, 14 at level 6. At least three are needed for a figure of growth.
    const int rounds = 2 + 2 * options.level;
    // Copies without the module handle, which is worthless once the loader has let the plug-in go.
    std::vector<LoadedPlugin> first;
    std::vector<RefusedPlugin> refused;
    std::size_t memoryAfterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        Doing("loading the plug-ins, round " + std::to_string(round + 1));
        // Local to the loop body, so the plug-ins are released at the end of each pass.
        PluginLoader loader;
        loader.LoadFolder(folder);
        // Cleared only after loading. The ranges of the pass before still stand while the plug-ins
        // load again, so a fault during loading can be matched if a module returns to its old
        // address.
        pluginImages.clear();
        WatchPluginImages(loader);
        if (round == 0) {
            refused = loader.Refused();
            for (const auto& plugin : loader.Loaded()) first.push_back({plugin.file, nullptr, plugin.description,
                                                                         plugin.classes});
        }
        // The base is taken in the second pass, which keeps what the first load sets up for good
        // out of the figure. At level 6 the growth is spread over the 12 passes after it.
        if (round == 1) memoryAfterFirst = ResidentBytes();
    }
    const double perRoundKb =
        rounds > 2 && memoryAfterFirst ? (double(ResidentBytes()) - double(memoryAfterFirst)) / 1024.0 / (rounds - 2) : 0;
    int failed = 0;
    for (const auto& r : refused) {
        std::printf("FAIL load %s: refused: %s\n", r.file.c_str(), r.reason.c_str());
        ++failed;
    }
    for (const auto& plugin : first) {
        // Asks only whether the module is still in the process; it neither loads it nor adds a
        // reference. The full path keeps a module of the same name from another folder from being
        // taken for it.
        HMODULE still = GetModuleHandleA((folder + "\\" + plugin.file).c_str());
        int utilities = 0;
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) ++utilities;
        // Each plug-in gets one verdict, the gravest first: a fault, then a module that stays
        // loaded, then memory.
        if (plugin.file == faultingPlugin) {
            std::printf("FAIL load %s: %s, caught by the system as it loaded or unloaded the plug-in\n",
                        plugin.file.c_str(), firstPluginFault.c_str());
            ++failed;
        } else if (still) {
            std::printf("FAIL load %s: still loaded after the host let it go\n", plugin.file.c_str());
            // The growth is measured for the folder as a whole, so when it is over the limit each
            // plug-in that passed the earlier tests is reported with the same figure.
            ++failed;
        } else if (options.level >= PictureLevel && perRoundKb > MemoryPerRoundLimitKb) {
            std::printf("FAIL load %s: the resident set grew by %s kB a load\n", plugin.file.c_str(),
                        Figure(perRoundKb).c_str());
            ++failed;
        } else {
            std::printf("PASS load %s: loaded and unloaded %d times, %d utilit%s, resident set %s kB a load\n",
                        plugin.file.c_str(), rounds, utilities, utilities == 1 ? "y" : "ies", Figure(perRoundKb).c_str());
        }
    }
    // An empty folder is a failure, because a run that tested nothing should not look like a pass.
    if (first.empty() && refused.empty()) {
        std::printf("FAIL load: no plug-ins (*.dlu) in %s\n", folder.c_str());
        ++failed;
    }
    // Listed after the verdicts, one line for each utility class, including those of plug-ins that
    // failed.
    for (const auto& plugin : first)
        for (const auto& c : plugin.classes)
            if (c.superClass == UtilitySuperClass) std::printf("utility %s\n", c.displayName.c_str());
    return failed ? 1 : 0;
}


}  // namespace

// The names must match those compared in Checker::Run; one that is listed here but unknown there
// ends as "no such check". The number is the level from which the check is asked for.
const std::vector<UtilityCheck>& UtilityChecks() {
    static const std::vector<UtilityCheck> checks = {
        {"open-close", 1},          {"controls", 1},        {"selection", SelectionLevel}, {"picks", PickLevel},
        {"alloc", AllocationLevel}, {"faults", FaultLevel}, {"dialogs", PictureLevel},     {"far-nodes", ExtremeLevel},
        {"huge-scales", ExtremeLevel}, {"tripod-eyes", ExtremeLevel}, {"host-values", ExtremeLevel},
    };
    return checks;
}

std::string DefaultPluginFolder() {
    char path[MAX_PATH];
    // Built from the length the call returns, so it does not depend on a closing zero. If the call
    // fails the length is 0, and the folder becomes ".\plugins".
    const std::string exe(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    const auto slash = exe.find_last_of("\\/");
    // For C:\host\run.exe this gives C:\host\plugins.
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "\\plugins";
}

int RunCheckHere(const ValidationOptions& options) {
    // The 1 puts the handler at the front of the list. It is installed before any plug-in is
    // loaded, so that faults in their start-up code pass through it.
    AddVectoredExceptionHandler(1, NotePluginFault);
    // Decided before a Checker exists, because a Checker loads the plug-ins itself, and
    // RunLoadCheck would then find them still loaded after its own loader had let them go.
    if (options.check == LoadCheckName) return RunLoadCheck(options);
    Checker checker(options);
    return checker.Run();
}

}  // namespace simhost
