#include "scene_node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "call_log.h"
#include "faults.h"
#include "node_names.h"
#include "scene_log.h"
#include "transforms.h"
#include "value_text.h"
#include "values.h"

namespace simhost {

namespace {

// A node's calls, kept as values and put in words only when the log is read:
// "Box01, t=0", "Box01, t=0, 4", "Box01, t=0, pos (1, 2, 3), rot (0, 0, 90)".
void NameAndTimeWords(std::string& out, std::string_view name, const double* numbers) {
    out.append(name) += ", " + TimeText(TimeTick(numbers[0]));
}

void NameTimeAndFlagsWords(std::string& out, std::string_view name, const double* numbers) {
    NameAndTimeWords(out, name, numbers);
    out += ", " + std::to_string(static_cast<long long>(numbers[1]));
}

void NameTimeAndTransformWords(std::string& out, std::string_view name, const double* numbers) {
    NameAndTimeWords(out, name, numbers);
    Matrix3 tm;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) tm.m[r][c] = float(numbers[1 + 3 * r + c]);
    out += ", " + FormatTransform(tm);
}


}  // namespace

// Nodes ---------------------------------------------------------------------------

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t last = 0;  // the host's one UI thread makes every node
    return ++last;
}
}  // namespace

SimNode::SimNode(std::string name, SimObject* object, const SceneHome* home)
    : name_(std::move(name)), serial_(NextSerial()), object_(object), home_(home), evaluated_(object) {
    NoteNaming(changed_.Tick());
}

void SimNode::Rename(const std::string& name) {
    if (home_->history) home_->history->NameChanging(*this);
    changed_.Touch();
    NoteNaming(changed_.Tick());
    const std::string oldName = name_;
    name_ = name;
    if (inScene_) {
        home_->names->Renamed(this, oldName);
        home_->names->Add(this);
    }
}

std::uint64_t SimNode::LastChange() const {
    std::uint64_t last = changed_.Tick();
    // Down the wrappers, as Innermost goes.
    const SimObject* object = object_;
    for (int depth = 0; object && depth < 64; ++depth) {
        last = std::max(last, object->LastChange());
        object = object->Kind() == ObjectKind::Derived ? object->Base() : nullptr;
    }
    // Up the parents: the world transform follows theirs.
    return std::max(last, AncestorsChange());
}

SimNode::Family& SimNode::OwnFamily() {
    if (!family_) family_ = std::make_unique<Family>();
    return *family_;
}

const std::vector<SimNode*>& SimNode::Children() const {
    static const std::vector<SimNode*> none;
    return family_ ? family_->children : none;
}

// A node with a parent has its family: the caches below are read only there.
std::uint64_t SimNode::AncestorsChange() const {
    if (!Parent()) return 0;
    const std::uint64_t now = ChangeClock();
    if (family_->aboveClock == now) return family_->aboveChange;
    // Up to the nearest ancestor that knows it, then down again; one list
    // for the host's one thread, kept so that a walk allocates nothing.
    static std::vector<const SimNode*> below;
    below.clear();
    const SimNode* known = this;
    for (; known->Parent() && known->family_->aboveClock != now; known = known->Parent()) below.push_back(known);
    std::uint64_t above = known->Parent() ? known->family_->aboveChange : 0;
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        const SimNode* up = (*it)->Parent();
        above = std::max(above, up->changed_.Tick());
        (*it)->family_->aboveClock = now;
        (*it)->family_->aboveChange = above;
    }
    return above;
}

void SimNode::SetParent(SimNode* parent) {
    if (home_->history) home_->history->ParentChanging(*this);
    changed_.Touch();
    if (SimNode* was = Parent()) {
        std::vector<SimNode*>& siblings = was->family_->children;
        const std::uint32_t slot = family_->childSlot;
        siblings[slot] = siblings.back();
        siblings[slot]->family_->childSlot = slot;
        siblings.pop_back();
    }
    if (!parent && !family_) return;
    OwnFamily().parent = parent;
    if (parent) {
        std::vector<SimNode*>& siblings = parent->OwnFamily().children;
        family_->childSlot = std::uint32_t(siblings.size());
        siblings.push_back(this);
    }
}

const SimNode* SimNode::FirstOutOfRangeUnder() const {
    // A node's world changes only at its keys and its ancestors': it is
    // checked at those times, worked out from its parent's world at each,
    // which is the parent's at the latest of the parent's times not after it.
    using Worlds = std::vector<std::pair<TimeTick, Matrix3>>;
    auto outOfRange = [](const Matrix3& world) { return !IsHeldTransform(world); };
    auto keyTimes = [](const SimNode& node, std::vector<TimeTick>& times) { node.transform_.AppendTimes(times); };
    std::vector<TimeTick> times;
    for (const SimNode* n = this; n; n = n->Parent()) keyTimes(*n, times);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    Worlds mine;
    for (TimeTick t : times) {
        mine.push_back({t, TransformAt(t)});
        if (outOfRange(mine.back().second)) return this;
    }
    std::vector<std::pair<const SimNode*, Worlds>> stack = {{this, std::move(mine)}};
    while (!stack.empty()) {
        const auto [node, worlds] = std::move(stack.back());
        stack.pop_back();
        for (const SimNode* child : node->Children()) {
            if (!child->inScene_) continue;  // deleted
            times.clear();
            for (const auto& w : worlds) times.push_back(w.first);
            keyTimes(*child, times);
            std::sort(times.begin(), times.end());
            times.erase(std::unique(times.begin(), times.end()), times.end());
            Worlds below;
            for (TimeTick t : times) {
                auto at = std::upper_bound(worlds.begin(), worlds.end(), t,
                                           [](TimeTick x, const auto& w) { return x < w.first; });
                // A parent with no keys above or at it stands at the identity, as TransformAt has it.
                const Matrix3 parent = worlds.empty()          ? node->TransformAt(t)
                                       : at == worlds.begin() ? at->second
                                                              : std::prev(at)->second;
                below.push_back({t, child->LocalTransformAt(t) * parent});
                if (outOfRange(below.back().second)) return child;
            }
            stack.push_back({child, std::move(below)});
        }
    }
    return nullptr;
}

Matrix3 SimNode::LocalTransformAt(TimeTick t) const {
    Matrix3 identity;
    identity.IdentityMatrix();
    return transform_.Get(t, identity);
}

Matrix3 SimNode::TransformAt(TimeTick t) const {
    if (!Parent()) return LocalTransformAt(t);
    const std::uint64_t now = ChangeClock();
    // Only a node with a parent keeps what it worked out: it has its family.
    auto known = [now, t](const SimNode* n) { return n->family_->worldClock == now && n->family_->worldTime == t; };
    if (known(this)) return family_->world;
    static std::vector<const SimNode*> below;  // as in AncestorsChange
    below.clear();
    const SimNode* top = this;
    for (; top->Parent() && !known(top); top = top->Parent()) below.push_back(top);
    Matrix3 world = top->Parent() ? top->family_->world : top->LocalTransformAt(t);
    // Row vectors: the local transform first, then the parent's.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        world = (*it)->LocalTransformAt(t) * world;
        Family& family = *(*it)->family_;
        family.worldClock = now;
        family.worldTime = t;
        family.world = world;
    }
    return world;
}

bool SimNode::SetWorldTransform(TimeTick t, const Matrix3& world) {
    Matrix3 local = world;
    const bool held =
        IsHeldTransform(world) && (!Parent() || (LocalUnder(Parent()->TransformAt(t), world, local) && IsHeldTransform(local)));
    if (!held) {
        assert1(__LINE__, "scene.cpp", "SimNode::SetWorldTransform",
                Parent() ? "a world transform the node's parent can hold" : "a transform whose parts a float can hold");
        return false;
    }
    const bool under = !Children().empty();
    const TransformKeys before = under ? transform_ : TransformKeys();
    SetLocalTransform(t, local);
    // The nodes under it follow: none of them may be taken beyond a float.
    if (under && FirstOutOfRangeUnder()) {
        transform_ = before;
        changed_.Touch();
        assert1(__LINE__, "scene.cpp", "SimNode::SetWorldTransform", "a world transform the nodes under it can hold");
        return false;
    }
    return true;
}

void SimNode::SetLocalTransform(TimeTick t, const Matrix3& local) {
    if (home_->history) home_->history->TransformChanging(*this, t);
    transform_.Set(t, local);
    changed_.Touch();
}

const char* SimNode::NodeName() {
    Log(home_->log, "NodeName", name_);
    return name_.c_str();
}

void SimNode::SetNodeName(const char* name) {
    const std::string newName = name ? name : "";
    Log(home_->log, "SetNodeName", name_ + ", " + newName);
    Rename(newName);
}

Matrix3 SimNode::NodeTransform(TimeTick t) {
    if (home_->log) home_->log->Record(Call::ToHost, "NodeTransform", NameAndTimeWords, name_, {double(t)});
    return TransformAt(t);
}

void SimNode::SetNodeTransform(TimeTick t, const Matrix3& tm) {
    if (home_->log) {
        double numbers[13] = {double(t)};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) numbers[1 + 3 * r + c] = tm.m[r][c];
        home_->log->Record(Call::ToHost, "SetNodeTransform", NameTimeAndTransformWords, name_, numbers, 13);
    }
    SetWorldTransform(t, tm);
}

const ObjectState& SimNode::EvaluateAtTime(TimeTick t, int flags) {
    if (TakeFault(home_->log, Service::EvaluateAtTime)) return evaluated_ = ObjectState();
    if (home_->log) home_->log->Record(Call::ToHost, "EvaluateAtTime", NameTimeAndFlagsWords, name_, {double(t), double(flags)});
    evaluated_ = ObjectState(object_);
    return evaluated_;
}

SceneObject* SimNode::ObjectReference() {
    if (TakeFault(home_->log, Service::ObjectReference)) return nullptr;
    Log(home_->log, "ObjectReference", name_);
    return object_;
}

}  // namespace simhost
