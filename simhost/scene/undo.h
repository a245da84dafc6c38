#pragma once

// The host's undo. Every change of the scene made while one action runs (a
// panel press, a spinner entry, a pick, a session's own edit) is one step,
// recorded where the scene changes: a node made or removed, a transform,
// its name or its parent set, a parameter set, the selection or the active grid set. A
// step keeps only what the action changed, each thing as it was before the
// action's first change of it; undoing trades those values with the scene's,
// so the same step, kept, is the redo.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "change_recorder.h"
#include "keyed.h"
#include "parameters.h"
#include "scene_node.h"
#include "viewport.h"

namespace simhost {

class Scene;  // by reference alone, so that scene.cpp's include of this header is no circle

struct UndoStep {
    std::vector<SimNode*> made, removed;
    // One key of a node's transform as it was: its value, or that there was
    // no key at that time. A turn of a node keeps the one key it wrote.
    struct KeptTransform {
        SimNode* node;
        Matrix3 value;
        TimeTick time;
        bool had;
    };
    std::vector<KeptTransform> transforms;
    struct KeptParameters {
        SimParams* params;
        SimParams::Kept values;
    };
    std::vector<KeptParameters> parameters;
    struct KeptName {
        SimNode* node;
        std::string name;
    };
    std::vector<KeptName> names;
    // A node's parent, as a delete hands the node's children to its own.
    struct KeptParent {
        SimNode* node;
        SimNode* parent;
    };
    std::vector<KeptParent> parents;
    std::optional<std::vector<SimNode*>> selection;
    std::optional<SimNode*> grid;  // the active grid; none is the home grid
    // Views changed with the scene (a grid's own view shown); a view changed
    // alone is no step.
    std::vector<std::pair<int, SimViewport::Shown>> views;

    bool ChangesScene() const {
        return !made.empty() || !removed.empty() || !transforms.empty() || !parameters.empty() || !names.empty() ||
               !parents.empty() || selection || grid;
    }
    // Trades the kept transforms, parameters, names, parents and selection with the scene's.
    void SwapWithScene(Scene& scene);
    // What the step holds on the heap and in itself, as the undo's budget counts it.
    std::size_t Bytes() const;
    std::size_t bytes = 0;  // Bytes() when the step was closed
    std::uint32_t serial = 0;  // which step it is: they grow in the order steps close
};

static_assert(std::is_nothrow_move_constructible_v<UndoStep::KeptTransform>);

class UndoHistory : public ChangeRecorder {
public:
    // Steps kept for undo, and the memory they may take together: past
    // either, the oldest go first. The step just closed always stays.
    static constexpr std::size_t Depth = 100;
    static constexpr std::size_t DefaultBudget = std::size_t(128) << 20;
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t Budget() const { return budget_; }
    // The bytes the undo and redo lists hold, and their steps.
    std::size_t KeptBytes() const { return keptBytes_; }
    std::size_t UndoCount() const { return undo_.size(); }
    const UndoStep* Newest() const { return undo_.empty() ? nullptr : &undo_.back(); }  // the step to undo
    std::size_t RedoCount() const { return redo_.size(); }

    // Opens a step, or goes one deeper into the one open.
    void Begin();
    bool Open() const { return depth_ > 0; }
    UndoStep& Current() { return current_; }
    // Closes the step at the outermost level. A step that changed the scene
    // goes on the undo list and clears the redo list; things set to what
    // they were are left out first.
    void End(Scene& scene, SimNode* activeGrid);

    // Parameters made by the scene: made in the step open, they have nothing to keep.
    void Adopt(SimParams& params);
    // The scene's mutation points tell of a change just before they make it.
    void NodeMade(SimNode* node);
    void NodeRemoving(SimNode* node);
    void NodesRemoving(std::size_t count);  // room for that many more, told before they come
    void TransformChanging(SimNode& node, TimeTick t) override;  // the key at t
    void NameChanging(SimNode& node) override;
    void ParentChanging(SimNode& node) override;
    void ParametersChanging(SimParams& params) override;
    void SelectionChanging(const std::vector<SimNode*>& selection);
    // The same, told after the selection was replaced whole: the one before
    // is handed over rather than copied.
    void SelectionReplaced(std::vector<SimNode*>&& before);
    void GridChanging(SimNode* grid);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The step to undo or redo, off its list; none when the list is empty.
    std::optional<UndoStep> TakeUndo();
    std::optional<UndoStep> TakeRedo();
    // A step undone goes on the redo list, a step redone back on the undo list.
    const UndoStep& Undone(UndoStep&& step);
    const UndoStep& Redone(UndoStep&& step);
    // Nothing is recorded while a step is put back.
    struct Paused {
        explicit Paused(UndoHistory& h) : history(h) { ++history.paused_; }
        ~Paused() { --history.paused_; }
        UndoHistory& history;
    };
    // Both lists emptied, as when the scene's nodes all go.
    void Forget();

private:
    bool Recording() const { return depth_ > 0 && paused_ == 0; }
    // Whether the open step keeps `what` of the node for the first time; it is marked as kept.
    bool FirstInStep(SimNode& node, std::uint8_t what) const;
    const UndoStep& PushUndo(UndoStep&& step);
    void DropOldest();

    int depth_ = 0;
    int paused_ = 0;
    std::uint32_t stepSerial_ = 0;  // stamps what a step has kept already
    UndoStep current_;
    // A node's keys at more than one time kept in the open step, beyond the
    // first, which the node's own stamp tells.
    std::set<std::pair<std::uint64_t, TimeTick>> moreKeysKept_;
    std::deque<UndoStep> undo_, redo_;
    std::size_t budget_ = DefaultBudget;
    std::size_t keptBytes_ = 0;  // of undo_ and redo_
};

}  // namespace simhost
