#include "undo.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace simhost {

namespace {

bool SameValues(const ParamTable& a, const ParamTable& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && x.second.SameKeys(y.second);
           });
}

}  // namespace

void UndoStep::SwapWithScene(Scene& scene) {
    for (KeptTransform& kept : transforms) std::swap(kept.node->Transform(), kept.keys);
    for (KeptParameters& kept : parameters) kept.params->Swap(kept.values);
    for (KeptName& kept : names) {
        std::string now = kept.node->Name();
        kept.node->Rename(kept.name);
        kept.name = std::move(now);
    }
    for (KeptParent& kept : parents) {
        SimNode* now = kept.node->Parent();
        kept.node->SetParent(kept.parent);
        kept.parent = now;
    }
    if (selection) std::swap(scene.Selection(), *selection);
}

// Recording -------------------------------------------------------------------------

void UndoHistory::Begin() {
    if (depth_++ == 0) {
        current_ = UndoStep();
        ++stepSerial_;
    }
}

void UndoHistory::End(Scene& scene, SimNode* activeGrid) {
    if (depth_ == 0 || --depth_ > 0) return;
    UndoStep step = std::move(current_);
    current_ = UndoStep();
    auto& t = step.transforms;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const auto& k) { return k.keys.SameKeys(k.node->Transform()); }),
            t.end());
    auto& p = step.parameters;
    p.erase(std::remove_if(p.begin(), p.end(),
                           [](const auto& k) {
                               return SameValues(k.values.values, k.params->values_) && k.values.wholes == k.params->wholes_;
                           }),
            p.end());
    auto& n = step.names;
    n.erase(std::remove_if(n.begin(), n.end(), [](const auto& k) { return k.name == k.node->Name(); }), n.end());
    auto& up = step.parents;
    up.erase(std::remove_if(up.begin(), up.end(), [](const auto& k) { return k.parent == k.node->Parent(); }), up.end());
    if (step.selection && *step.selection == scene.Selection()) step.selection.reset();
    if (step.grid && *step.grid == activeGrid) step.grid.reset();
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
    node->transformKeptInStep_ = node->nameKeptInStep_ = node->parentKeptInStep_ = stepSerial_;
    current_.made.push_back(node);
}

void UndoHistory::NodeRemoving(SimNode* node) {
    if (Recording()) current_.removed.push_back(node);
}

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

void UndoHistory::ParentChanging(SimNode& node) {
    if (!Recording() || node.parentKeptInStep_ == stepSerial_) return;
    node.parentKeptInStep_ = stepSerial_;
    current_.parents.push_back({&node, node.Parent()});
}

void UndoHistory::ParametersChanging(SimParams& params) {
    if (!Recording() || params.keptInStep_ == stepSerial_) return;
    params.keptInStep_ = stepSerial_;
    current_.parameters.push_back({&params, {params.values_, params.wholes_}});
}

void UndoHistory::SelectionChanging(const std::vector<SimNode*>& selection) {
    if (Recording() && !current_.selection) current_.selection = selection;
}

void UndoHistory::SelectionReplaced(std::vector<SimNode*>&& before) {
    if (Recording() && !current_.selection) current_.selection = std::move(before);
}

void UndoHistory::GridChanging(SimNode* grid) {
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

const UndoStep& UndoHistory::Push(std::deque<UndoStep>& list, UndoStep&& step) {
    list.push_back(std::move(step));
    if (list.size() > Depth) list.pop_front();
    return list.back();
}

void UndoHistory::Forget() {
    undo_.clear();
    redo_.clear();
    current_ = UndoStep();
}

}  // namespace simhost
