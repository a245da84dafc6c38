/*
 * Records edits to a scene as steps and replays them by exchanging state. Between Begin and End
 * the Changing calls keep each value as it was before its first change; End drops whatever
 * finished equal to its start, pushes the rest on the undo list and clears redo. SwapWithScene
 * trades the kept state for the scene's, so the same step then holds the opposite direction.
 * DescribeReplay words a step by comparing it with the scene after that swap.
 */
#include "simhost/undo.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "simhost/scene_file.h"

namespace simhost {

namespace {

template <typename T>
bool SameKeys(const std::map<TimeTick, T>& a, const std::map<TimeTick, T>& b) {
    // The sizes are compared first because std::equal with one end iterator walks b as far as a
    // goes and would run past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second == y.second;
           });
}

bool SameValues(const ParamTable& a, const ParamTable& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && SameKeys(x.second.Keys(), y.second.Keys());
           });
}

std::string NamesText(const std::vector<SimNode*>& nodes) {
    std::string text;
    for (const SimNode* node : nodes) text += (text.empty() ? "" : ", ") + node->Name();
    return text.empty() ? "none" : text;
}

bool Differ(const Point3& a, const Point3& b, float tolerance) {
    return std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) > tolerance || std::fabs(a.z - b.z) > tolerance;
}

// "moved", "turned and scaled": what tells the two transforms apart.
std::string TransformVerb(const Matrix3& from, const Matrix3& to) {
    const TransformParts a = DecomposeTransform(from), b = DecomposeTransform(to);
    std::vector<const char*> verbs;
    if (Differ(a.position, b.position, 1e-4f)) verbs.push_back("moved");
    if (Differ(a.rotationDegrees, b.rotationDegrees, 1e-3f)) verbs.push_back("turned");
    if (Differ(a.scale, b.scale, 1e-5f)) verbs.push_back("scaled");
    if (verbs.empty()) return "keyed";  // the same at this time, other keys differ
    std::string text = verbs[0];
    // Three verbs give "moved, turned and scaled", two give "moved and scaled": only the last one
    // is joined by " and ".
    for (std::size_t i = 1; i < verbs.size(); ++i) text += std::string(i + 1 == verbs.size() ? " and " : ", ") + verbs[i];
    return text;
}

// A step that aligns a hundred thousand nodes is told by its first few.
constexpr std::size_t NodeLinesShown = 12;

}  // namespace

// Running this twice restores the first state, since each exchange leaves the replaced value in
// the step. Made and removed nodes, the grid and the views are not touched here.
void UndoStep::SwapWithScene(Scene& scene) {
    for (KeptTransform& kept : transforms) std::swap(kept.node->Transform(), kept.keys);
    for (KeptParameters& kept : parameters) kept.params->Swap(kept.values);
    for (KeptName& kept : names) {
        // The current name is copied before Rename overwrites it; it becomes the name for the
        // opposite replay.
        std::string now = kept.node->Name();
        kept.node->Rename(kept.name);
        kept.name = std::move(now);
    }
    if (selection) std::swap(scene.Selection(), *selection);
}

// Recording -------------------------------------------------------------------------

void UndoHistory::Begin() {
    // Only the outermost Begin starts a step. Raising the serial makes the marks on all nodes and
    // parameters stale at once, with no need to visit them.
    if (depth_++ == 0) {
        current_ = UndoStep();
        ++stepSerial_;
    }
}

void UndoHistory::End(Scene& scene, SimNode* activeGrid) {
    // An End without a Begin is ignored, and a nested one only lowers the depth: Begin, Begin,
    // End, End counts 1, 2, 1, 0 and records once, at the last.
    if (depth_ == 0 || --depth_ > 0) return;
    UndoStep step = std::move(current_);
    current_ = UndoStep();
    auto& t = step.transforms;
    // A node dragged away and put back leaves no entry. The comparison reads through the kept
    // pointers, so nodes removed during the step must still be alive here.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const auto& k) { return SameKeys(k.keys.Keys(), k.node->Transform().Keys()); }),
            t.end());
    auto& p = step.parameters;
    p.erase(std::remove_if(p.begin(), p.end(),
                           [](const auto& k) {
                               return SameValues(k.values.values, k.params->values_) && k.values.wholes == k.params->wholes_;
                           }),
            p.end());
    auto& n = step.names;
    n.erase(std::remove_if(n.begin(), n.end(), [](const auto& k) { return k.name == k.node->Name(); }), n.end());
    if (step.selection && *step.selection == scene.Selection()) step.selection.reset();
    if (step.grid && *step.grid == activeGrid) step.grid.reset();
    // Returning before the clear lets redo survive a step that changed nothing. After a real
    // change the redo steps must go, as they would swap against a state they were not recorded
    // from.
    if (!step.ChangesScene()) return;
    Push(undo_, std::move(step));
    redo_.clear();
}

void UndoHistory::Adopt(SimParams& params) {
    params.history_ = this;
    // Parameters made during the step go with their node: nothing to keep.
    if (Recording()) params.keptInStep_ = stepSerial_;
}

void UndoHistory::NodeMade(SimNode* node) {
    if (!Recording()) return;
    // Marking the new node as already kept makes TransformChanging and NameChanging pass over it
    // for the rest of this step.
    node->transformKeptInStep_ = node->nameKeptInStep_ = stepSerial_;
    current_.made.push_back(node);
}

void UndoHistory::NodeRemoving(SimNode* node) {
    if (Recording()) current_.removed.push_back(node);
}

// Must be called before the change, as it copies the present keys. Later calls in the same step
// find the serial already set and return, so a long drag keeps only its starting keys.
void UndoHistory::TransformChanging(SimNode& node) {
    if (!Recording() || node.transformKeptInStep_ == stepSerial_) return;
    node.transformKeptInStep_ = stepSerial_;
    current_.transforms.push_back({&node, node.Transform()});
}

void UndoHistory::NameChanging(SimNode& node) {
    if (!Recording() || node.nameKeptInStep_ == stepSerial_) return;
    node.nameKeptInStep_ = stepSerial_;
    current_.names.push_back({&node, node.Name()});
}

void UndoHistory::ParametersChanging(SimParams& params) {
    if (!Recording() || params.keptInStep_ == stepSerial_) return;
    params.keptInStep_ = stepSerial_;
    current_.parameters.push_back({&params, {params.values_, params.wholes_}});
}

void UndoHistory::SelectionChanging(const std::vector<SimNode*>& selection) {
    if (Recording() && !current_.selection) current_.selection = selection;
}

void UndoHistory::GridChanging(SimNode* grid) {
    // A null grid is still stored as a value, which keeps "no active grid before" distinct from
    // "grid not changed".
    if (Recording() && !current_.grid) current_.grid = grid;
}

// Replaying -------------------------------------------------------------------------

std::optional<UndoStep> UndoHistory::TakeUndo() {
    if (undo_.empty()) return std::nullopt;
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    return step;
}

std::optional<UndoStep> UndoHistory::TakeRedo() {
    if (redo_.empty()) return std::nullopt;
    UndoStep step = std::move(redo_.back());
    redo_.pop_back();
    return step;
}

void UndoHistory::Push(std::deque<UndoStep>& list, UndoStep&& step) {
    list.push_back(std::move(step));
    // The oldest step is dropped once the list exceeds Depth.
    if (list.size() > Depth) list.pop_front();
}

// The depth is left alone, so an End still to come matches its Begin.
void UndoHistory::Forget() {
    undo_.clear();
    redo_.clear();
    current_ = UndoStep();
}

// Call it after the swap: the scene is read as the state arrived at, the step as the state left
// behind.
std::vector<std::string> DescribeReplay(const UndoStep& step, bool undone, const Scene& scene, const SimNode* grid,
                                        const std::vector<std::string>& viewLabels) {
    const std::string word = undone ? "undo: " : "redo: ";
    const std::string back = undone ? " back to " : " to ";
    std::vector<std::string> lines;
    std::size_t nodeLines = 0, unsaid = 0;
    auto say = [&](const std::string& text) {
        // With 15 node changes, 12 get a line and the other 3 are counted in the closing "more
        // change(s)" line. Selection, grid and viewport lines bypass this limit.
        if (nodeLines++ < NodeLinesShown) lines.push_back(word + text);
        else ++unsaid;
    };
    for (const SimNode* node : step.made) say(node->Name() + (undone ? " removed" : " made again"));
    for (const SimNode* node : step.removed) say(node->Name() + (undone ? " restored" : " removed again"));
    const TimeTick t = scene.Time();
    for (const auto& kept : step.transforms) {
        if (!scene.Contains(kept.node)) continue;
        const Matrix3 now = kept.node->TransformAt(t);
        Matrix3 was = now;
        // Without kept keys there is nothing to compare with, so was stays equal to now and the
        // verb becomes "keyed".
        if (!kept.keys.Empty()) was = kept.keys.Get(t);
        say(kept.node->Name() + " " + TransformVerb(was, now) + back + FormatTransform(now));
    }
    if (!step.parameters.empty()) {
        // Parameters are told by the node whose object shows them.
        std::unordered_map<const SimParams*, const SimNode*> owners;
        // When several nodes share the same parameters, emplace keeps the first, so the change is
        // told once under that node's name.
        for (const auto& node : scene.Nodes())
            if (node->Object()) owners.emplace(&node->Object()->Innermost()->Params(), node.get());
        for (const auto& kept : step.parameters) {
            auto owner = owners.find(kept.params);
            // Parameters that no node in the scene shows are left out.
            if (owner == owners.end()) continue;
            std::vector<ParameterValue> values;
            const NodeFacts facts = FactsOf(*owner->second, t, values);
            say(owner->second->Name() + " resized" + back + ParametersText(facts, values.data(), values.size()));
        }
    }
    for (const auto& kept : step.names) say(kept.name + " renamed" + back + kept.node->Name());
    if (unsaid) lines.push_back(word + "and " + std::to_string(unsaid) + " more change(s) of nodes");
    if (step.selection) lines.push_back(word + "selection" + back + NamesText(scene.Selection()));
    if (step.grid) lines.push_back(word + "active grid" + back + (grid ? grid->Name() : std::string("home grid")));
    for (const auto& [index, shown] : step.views)
        if (index >= 0 && std::size_t(index) < viewLabels.size())
            lines.push_back(word + "viewport " + std::to_string(index) + back + viewLabels[index]);
    return lines;
}

}  // namespace simhost
