#pragma once

// What the families of checks share inside the validator: the levels, the
// watch on faults inside a plug-in's code, and the Checker, the host with
// the plug-ins that puts one utility through one check. Each family is a
// file of its own: load_checks.cpp (the plug-in files), panel_checks.cpp
// (the page, its controls and dialogs, the selection), tool_checks.cpp (picks
// and extreme input to the tools), resource_checks.cpp (host-heap
// allocations and services that give none). validation_checks.cpp lists them.

#include <windows.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gui_resources.h"
#include "host.h"
#include "validation_options.h"

namespace simhost::checks {

// What each level asks. Rounds grow with the level; the kinds of check come
// in at the level named.
constexpr int SelectionLevel = 2;
constexpr int PickLevel = 3;
constexpr int AllocationLevel = 4;
constexpr int FaultLevel = 5;
constexpr int PictureLevel = 6;    // images left by picture controls, memory per round judged
constexpr int ExtremeLevel = 7;    // overflowing distances and scales, eyes equal up to rounding
constexpr int NeverNoneLevel = 8;  // none from services no host leaves empty

// Growth of the private memory per round, over the later half of a check's
// rounds, above which a check fails from PictureLevel on. The first rounds
// are left out: Wine's own heap and caches settle over the first few dialogs
// a process shows (about 360 kB over the first four about boxes, the host's
// own as much as the plug-in's) and then grow no more.
constexpr double MemoryPerRoundLimitKb = 16.0;

// The median growth in kB from one value of `memory` to the next, from index
// `from` on: what a plug-in keeps at every round shows at every round, while
// Wine's heap taking or giving back a block of megabytes at one round, as
// the process's timing goes, does not move a median of single steps.
double MedianGrowthKb(const std::vector<std::size_t>& memory, std::size_t from);

// A doing record, for the parent to tell where a crash happened.
void Doing(const std::string& what);

// Faults of the processor inside a plug-in's code, seen as they are raised:
// the system catches some of them itself (in DllMain, for one), and a plug-in
// that faults there has failed all the same.
struct PluginImage {
    std::string file;
    ULONG_PTR begin = 0, end = 0;
};
extern std::vector<PluginImage> pluginImages;
extern std::string firstPluginFault, faultingPlugin;
LONG CALLBACK NotePluginFault(EXCEPTION_POINTERS* e);
void WatchPluginImages(const PluginLoader& loader);

// What must come back to where it was once a utility has closed.
struct Balance {
    int viewportsOut = 0;
    int controlInterfaces = 0;
    std::size_t heapBlocks = 0;
    int objectStates = 0;  // beyond the one each node of the scene keeps
    GuiCounts gui;
    int windows = 0;
};

// Everything a check needs: the host with the plug-ins, the counter of what
// they make, a seeded random source (a run is the same every time).
class Checker {
public:
    explicit Checker(const ValidationOptions& options);
    ~Checker();

    // A check: its figures for the PASS line, or "" with problem_ set.
    using Check = std::string (Checker::*)();
    // Puts options.utility through `check` (none: there is no such check) in
    // the scene every check starts from, the extreme one or not. 0 passed, 1 failed.
    int Run(Check check, bool extremeScene);

    // The checks, by family.
    std::string OpenClose();  // panel_checks.cpp
    std::string Controls();
    std::string Dialogs();
    std::string Selection();
    std::string Picks();  // tool_checks.cpp
    std::string FarNodes();
    std::string HugeScales();
    std::string HostValues();
    std::string TripodEyes();
    std::string Allocations();  // resource_checks.cpp
    std::string Faults();

private:
    // The scene every check starts from: the default one, a derived node and
    // a grid, a box of no size, cameras at the far ends of the field of view
    // and a copy of one. The extreme checks add nodes far beyond float range
    // of the cameras, huge scales, and cameras sharing an eye with another
    // but aimed elsewhere.
    void BuildScene(bool extreme);
    SimNode* AddCamera(const std::string& name, float fovDegrees, Point3 eye, Point3 target);
    SimNode* AddNode(ObjectKind kind, const std::string& name, const TransformParts& placed);

    Balance Measure();
    // The first thing out of balance against the start, or "".
    std::string Unbalanced(const Balance& start);
    std::string NonFinite();
    // A node that stands on a camera's eye, among those made since `before`
    // or, with none given, among all.
    std::string OnAnEye(const std::set<const SimNode*>* before);
    std::set<const SimNode*> NodesNow();

    bool Open();
    void Close() { host_.CloseUtility(); }
    HWND Page() const { return host_.PanelPage(); }
    std::vector<int> ControlIds() const;
    std::vector<int> SpinnerIds() const;
    std::vector<int> PickControls();
    int Pick(int count);
    void RandomViews();
    void RandomSelection(bool removing);
    int RandomInt(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    void PressRandomControl();
    void ExerciseSpinner(int id, bool programmatic);

    // A round: opens, runs the body, closes, then checks the balance; a round
    // of picks also that no node it made stands on a camera's eye, a round
    // of sliding that no node was put there.
    enum RoundKind { Plain, Picking, Sliding };
    bool Round(const std::string& what, const std::function<void()>& body, RoundKind kind = Plain);
    bool Fail(const std::string& problem) {
        if (problem_.empty()) problem_ = problem;
        return false;
    }

    int Rounds(int perLevel) const { return perLevel * options_.level; }

    std::string ExtremeNodes(const std::vector<std::string>& names);
    void Scenario();  // a short use of every tool, for the allocation and fault checks

    const ValidationOptions& options_;
    GuiResourceCounter gui_;  // before the host: it watches the host's windows go
    Host host_;
    std::mt19937 random_;
    Balance start_;
    int removedNodes_ = 0;
    std::vector<std::size_t> memoryAfterRound_;
    std::string problem_;
    bool judgePictures_ = false;  // only the check of dialogs: elsewhere it would hide every other finding
    bool judgeMemory_ = false;
};

// load_checks.cpp: every plug-in file of the folder loaded and unloaded.
int RunLoadCheck(const ValidationOptions& options);
int ListUtilities(const ValidationOptions& options);

}  // namespace simhost::checks
