/*
 * Records what one action changes in the scene and trades it back on undo or redo. Between Begin
 * and End the recording calls store old values in current_, and End drops what ended up unchanged
 * and puts the rest on the undo list. To replay, a step is taken off with TakeUndo or TakeRedo,
 * swapped with the scene, and handed to Undone or Redone, which put it on the other list. The
 * step's serial, stamped on nodes and parameters, tells what is already kept. keptBytes_ has to
 * follow both lists through each move.
 */
#include "undo.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace simhost {

namespace {

// The key a node's transform has at the kept one's time, put in its place.
void SwapKey(UndoStep::KeptTransform& kept) {
    TransformKeys& keys = kept.node->Transform();
    const Matrix3* now = keys.KeyAt(kept.time);
    const bool had = now != nullptr;
    // Copied before the key is set or erased, as the pointer leads into the keys about to change.
    // Without a key the matrix is mere filler, and a false had makes the next swap erase instead
    // of set.
    const Matrix3 value = had ? *now : Matrix3();
    if (kept.had) keys.Set(kept.time, kept.value);
    else keys.Erase(kept.time);
    kept.had = had;
    kept.value = value;
}

bool KeyIsAsKept(const UndoStep::KeptTransform& kept) {
    const Matrix3* now = std::as_const(*kept.node).Transform().KeyAt(kept.time);
    return now ? kept.had && SameBits(*now, kept.value) : !kept.had;
}

template <typename T>
std::size_t HeapBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

std::size_t ParamTableBytes(const ParamTable& table) {
    std::size_t bytes = table.size() * sizeof(ParamTable::value_type);
    for (const auto& [index, keys] : table)
        if (!keys.Single()) bytes += keys.Keys().size() * 64;  // a map's node, roughly
    return bytes;
}

}  // namespace

void UndoStep::SwapWithScene(Scene& scene) {
    for (KeptTransform& kept : transforms) SwapKey(kept);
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

std::size_t UndoStep::Bytes() const {
    std::size_t total = sizeof(UndoStep) + HeapBytes(made) + HeapBytes(removed) + HeapBytes(transforms) +
                        HeapBytes(parameters) + HeapBytes(names) + HeapBytes(parents) + HeapBytes(views);
    for (const KeptParameters& kept : parameters)
        total += ParamTableBytes(kept.values.values) + HeapBytes(kept.values.wholeBeyond);
    // Up to 15 characters are counted as lying inside the string object, which HeapBytes(names)
    // has covered; a capacity of 30 adds 31 with the terminator.
    for (const KeptName& kept : names)
        if (kept.name.capacity() > 15) total += kept.name.capacity() + 1;
    if (selection) total += HeapBytes(*selection);
    return total;
}

// Recording -------------------------------------------------------------------------

void UndoHistory::Begin() {
    if (depth_++ == 0) {
        current_ = UndoStep();
        // A new serial makes the stamps left on nodes and parameters by earlier steps stale at
        // once, with no need to visit them.
        ++stepSerial_;
        moreKeysKept_.clear();
    }
}

void UndoHistory::End(Scene& scene, SimNode* activeGrid) {
    // Inner End calls just lower the depth, and an End without a Begin does nothing.
    if (depth_ == 0 || --depth_ > 0) return;
    UndoStep step = std::move(current_);
    current_ = UndoStep();
    auto& t = step.transforms;
    // Values equal to the scene's go before ChangesScene is asked: an action that merely set
    // things back leaves no step, and the redo list survives it.
    t.erase(std::remove_if(t.begin(), t.end(), KeyIsAsKept), t.end());
    auto& p = step.parameters;
    p.erase(std::remove_if(p.begin(), p.end(), [](const auto& k) { return k.params->Holds(k.values); }), p.end());
    auto& n = step.names;
    n.erase(std::remove_if(n.begin(), n.end(), [](const auto& k) { return k.name == k.node->Name(); }), n.end());
    auto& up = step.parents;
    up.erase(std::remove_if(up.begin(), up.end(), [](const auto& k) { return k.parent == k.node->Parent(); }), up.end());
    if (step.selection && *step.selection == scene.Selection()) step.selection.reset();
    if (step.grid && *step.grid == activeGrid) step.grid.reset();
    moreKeysKept_.clear();
    if (!step.ChangesScene()) return;
    // Kept for long: no room beyond what it holds.
    step.made.shrink_to_fit();
    step.removed.shrink_to_fit();
    t.shrink_to_fit();
    p.shrink_to_fit();
    n.shrink_to_fit();
    up.shrink_to_fit();
    if (step.selection) step.selection->shrink_to_fit();
    step.bytes = step.Bytes();
    step.serial = stepSerial_;
    // Subtracted before the clear, while the steps are still there to give their sizes.
    for (const UndoStep& undone : redo_) keptBytes_ -= undone.bytes;
    redo_.clear();
    PushUndo(std::move(step));
}

void UndoHistory::Adopt(SimParams& params) {
    // Parameters made during the step go with their node: nothing to keep.
    if (Recording()) params.keptInStep_ = stepSerial_;
}

namespace {
// MadeInStep: the node came in the step, and goes with its undo whole.
constexpr std::uint8_t KeptTransform = 1, KeptName = 2, KeptParent = 4, MadeInStep = 8;
}  // namespace

bool UndoHistory::FirstInStep(SimNode& node, std::uint8_t what) const {
    if (node.keptStep_ != stepSerial_) {
        node.keptStep_ = stepSerial_;
        node.keptWhat_ = 0;
    }
    if (node.keptWhat_ & what) return false;
    node.keptWhat_ |= what;
    return true;
}

void UndoHistory::NodeMade(SimNode* node) {
    if (!Recording()) return;
    node->keptStep_ = stepSerial_;
    // With these bits set, NameChanging and ParentChanging skip the node. MadeInStep is tested
    // apart in TransformChanging, because KeptTransform alone would still let keys at further
    // times be kept.
    node->keptWhat_ = KeptTransform | KeptName | KeptParent | MadeInStep;
    current_.made.push_back(node);
}

void UndoHistory::NodesRemoving(std::size_t count) {
    if (Recording()) current_.removed.reserve(current_.removed.size() + count);
}

void UndoHistory::NodeRemoving(SimNode* node) {
    if (Recording()) current_.removed.push_back(node);
}

void UndoHistory::TransformChanging(SimNode& node, TimeTick t) {
    if (!Recording() || (node.keptStep_ == stepSerial_ && (node.keptWhat_ & MadeInStep))) return;
    // The first time kept sits in the node's stamp, further ones in the set. With writes at times
    // 0, 0, 160 and 160, the first keeps a key, the second returns on keptAt_, the third is
    // inserted and kept, and the fourth fails to insert.
    if (FirstInStep(node, KeptTransform)) node.keptAt_ = t;
    else if (node.keptAt_ == t || !moreKeysKept_.insert({node.Serial(), t}).second) return;
    const Matrix3* key = node.Transform().KeyAt(t);
    current_.transforms.push_back({&node, key ? *key : Matrix3(), t, key != nullptr});
}

void UndoHistory::NameChanging(SimNode& node) {
    if (!Recording() || !FirstInStep(node, KeptName)) return;
    current_.names.push_back({&node, node.Name()});
}

void UndoHistory::ParentChanging(SimNode& node) {
    if (!Recording() || !FirstInStep(node, KeptParent)) return;
    current_.parents.push_back({&node, node.Parent()});
}

void UndoHistory::ParametersChanging(SimParams& params) {
    if (!Recording() || params.keptInStep_ == stepSerial_) return;
    params.keptInStep_ = stepSerial_;
    current_.parameters.push_back({&params, params.Keep()});
}

void UndoHistory::SelectionChanging(const std::vector<SimNode*>& selection) {
    if (Recording() && !current_.selection) current_.selection = selection;
}

void UndoHistory::SelectionReplaced(std::vector<SimNode*>&& before) {
    // Moved only when no earlier selection is kept: the one from before the step's first change
    // must stay.
    if (Recording() && !current_.selection) current_.selection = std::move(before);
}

void UndoHistory::GridChanging(SimNode* grid) {
    // Tests whether a grid was recorded, not whether it is null: a null grid is a value to
    // restore.
    if (Recording() && !current_.grid) current_.grid = grid;
}

// Replaying -------------------------------------------------------------------------

std::optional<UndoStep> UndoHistory::TakeUndo() {
    if (undo_.empty()) return std::nullopt;
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    keptBytes_ -= step.bytes;
    return step;
}

std::optional<UndoStep> UndoHistory::TakeRedo() {
    if (redo_.empty()) return std::nullopt;
    UndoStep step = std::move(redo_.back());
    redo_.pop_back();
    keptBytes_ -= step.bytes;
    return step;
}

const UndoStep& UndoHistory::Undone(UndoStep&& step) {
    // Undoing trades values: what the step holds may have grown or shrunk.
    step.bytes = step.Bytes();
    keptBytes_ += step.bytes;
    return redo_.emplace_back(std::move(step));
}

const UndoStep& UndoHistory::Redone(UndoStep&& step) {
    step.bytes = step.Bytes();
    return PushUndo(std::move(step));
}

// The newest step survives both limits: a 200 MiB step under a 128 MiB budget pushes out the
// others and stays alone, over budget.
const UndoStep& UndoHistory::PushUndo(UndoStep&& step) {
    keptBytes_ += step.bytes;
    undo_.push_back(std::move(step));
    while (undo_.size() > Depth || (keptBytes_ > budget_ && undo_.size() + redo_.size() > 1)) DropOldest();
    return undo_.back();
}

void UndoHistory::DropOldest() {
    // The oldest undo first; redo steps come after every undo step in time.
    std::deque<UndoStep>& list = undo_.size() > 1 || redo_.empty() ? undo_ : redo_;
    // The front of redo_ is the step undone first, so the last to be redone. After undoing step 3
    // and then step 2, redo_ holds 3, 2; dropping 3 still lets 2 be redone in order.
    keptBytes_ -= list.front().bytes;
    list.pop_front();
}

// depth_ is left as it is, so the End calls of a step still open keep their pairing.
void UndoHistory::Forget() {
    undo_.clear();
    redo_.clear();
    keptBytes_ = 0;
    current_ = UndoStep();
    moreKeysKept_.clear();
}

}  // namespace simhost
