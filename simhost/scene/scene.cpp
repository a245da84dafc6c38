#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "angles.h"
#include "call_log.h"
#include "faults.h"
#include "scene_log.h"
#include "undo.h"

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

// "Sphere" for a sphere's nodes: "Sphere01", "Sphere02", ...
std::string NamePrefix(ObjectKind kind) {
    std::string prefix = SimObject::KindName(kind);
    prefix[0] = char(prefix[0] - 'a' + 'A');
    return prefix;
}

}  // namespace

// Changes -------------------------------------------------------------------------

namespace {
std::uint64_t clockOfChanges = 0;
std::uint64_t lastNaming = 0;
}  // namespace

std::uint64_t ChangeClock() { return clockOfChanges; }

std::uint64_t LastNaming() { return lastNaming; }

void ChangeStamp::Touch() noexcept { tick_ = ++clockOfChanges; }

// Parameters ----------------------------------------------------------------------

void SimParams::SetFloat(int index, TimeTick t, float value) {
    Log(log_, "SetFloat", std::to_string(index) + ", " + TimeText(t) + ", " + FormatFloat(value));
    Put(index, t, value);
}

void SimParams::SetInt(int index, TimeTick t, int value) {
    Log(log_, "SetInt", std::to_string(index) + ", " + TimeText(t) + ", " + std::to_string(value));
    PutInt(index, t, value);
}

namespace {
template <typename Values>
auto FindIndex(Values& values, int index) {
    return std::lower_bound(values.begin(), values.end(), index,
                            [](const auto& value, int i) { return value.first < i; });
}
}  // namespace

const Keyed<float>* ParamTable::Find(int index) const {
    const auto it = FindIndex(values_, index);
    return it == values_.end() || it->first != index ? nullptr : &it->second;
}

const Keyed<float>& ParamTable::at(int index) const {
    const Keyed<float>* keys = Find(index);
    if (!keys) throw std::out_of_range("no parameter " + std::to_string(index));
    return *keys;
}

Keyed<float>& ParamTable::Add(int index) {
    auto it = FindIndex(values_, index);
    if (it == values_.end() || it->first != index) it = values_.insert(it, {index, Keyed<float>()});
    return it->second;
}

bool SimParams::Has(int index) const { return values_.Find(index) != nullptr; }

float SimParams::Float(int index, TimeTick t) const {
    const Keyed<float>* keys = values_.Find(index);
    return keys ? keys->Get(t) : 0.0f;
}

int SimParams::Int(int index, TimeTick t) const { return static_cast<int>(std::lround(Float(index, t))); }

void SimParams::Put(int index, TimeTick t, float value) { Store(index, t, value, false); }

void SimParams::PutInt(int index, TimeTick t, int value) { Store(index, t, static_cast<float>(value), true); }

void SimParams::Store(int index, TimeTick t, float value, bool whole) {
    if (history_) history_->ParametersChanging(*this);
    changed_.Touch();
    values_.Add(index).Set(t, value);
    const auto w = std::lower_bound(wholes_.begin(), wholes_.end(), index);
    const bool marked = w != wholes_.end() && *w == index;
    if (whole && !marked) wholes_.insert(w, index);
    if (!whole && marked) wholes_.erase(w);
}

void SimParams::Swap(Kept& kept) {
    changed_.Touch();
    std::swap(values_, kept.values);
    wholes_.swap(kept.wholes);
}

bool SimParams::IsInt(int index) const { return std::binary_search(wholes_.begin(), wholes_.end(), index); }

// Nodes ---------------------------------------------------------------------------

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t last = 0;  // the host's one UI thread makes every node
    return ++last;
}
}  // namespace

SimNode::SimNode(std::string name, SimObject* object, CallLog* log)
    : name_(std::move(name)), serial_(NextSerial()), object_(object), evaluated_(object), log_(log) {
    lastNaming = changed_.Tick();
}

void SimNode::Rename(const std::string& name) {
    if (history_) history_->NameChanging(*this);
    changed_.Touch();
    lastNaming = changed_.Tick();
    const std::string oldName = name_;
    name_ = name;
    if (names_) {
        names_->Renamed(this, oldName);
        names_->Add(this);
    }
}

std::uint64_t SimNode::LastChange() const {
    std::uint64_t last = std::max(changed_.Tick(), transform_.LastChange());
    // Down the wrappers, as Innermost goes.
    const SimObject* object = object_;
    for (int depth = 0; object && depth < 64; ++depth) {
        last = std::max(last, object->LastChange());
        object = object->Kind() == ObjectKind::Derived ? object->Base() : nullptr;
    }
    // Up the parents: the world transform follows theirs.
    return std::max(last, AncestorsChange());
}

std::uint64_t SimNode::AncestorsChange() const {
    if (!parent_) return 0;
    const std::uint64_t now = ChangeClock();
    if (aboveClock_ == now) return aboveChange_;
    // Up to the nearest ancestor that knows it, then down again; one list
    // for the host's one thread, kept so that a walk allocates nothing.
    static std::vector<const SimNode*> below;
    below.clear();
    const SimNode* known = this;
    for (; known->parent_ && known->aboveClock_ != now; known = known->parent_) below.push_back(known);
    std::uint64_t above = known->parent_ ? known->aboveChange_ : 0;
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        const SimNode* up = (*it)->parent_;
        above = std::max({above, up->changed_.Tick(), up->transform_.LastChange()});
        (*it)->aboveClock_ = now;
        (*it)->aboveChange_ = above;
    }
    return above;
}

void SimNode::SetParent(SimNode* parent) {
    if (history_) history_->ParentChanging(*this);
    changed_.Touch();
    if (parent_) {
        std::vector<SimNode*>& siblings = parent_->children_;
        siblings[childSlot_] = siblings.back();
        siblings[childSlot_]->childSlot_ = childSlot_;
        siblings.pop_back();
    }
    parent_ = parent;
    if (parent_) {
        childSlot_ = parent_->children_.size();
        parent_->children_.push_back(this);
    }
}

const SimNode* SimNode::FirstOutOfRangeUnder() const {
    // A node's world changes only at its keys and its ancestors': it is
    // checked at those times, worked out from its parent's world at each,
    // which is the parent's at the latest of the parent's times not after it.
    using Worlds = std::vector<std::pair<TimeTick, Matrix3>>;
    auto outOfRange = [](const Matrix3& world) { return !IsHeldTransform(world); };
    auto keyTimes = [](const SimNode& node, std::vector<TimeTick>& times) {
        if (node.transform_.Single()) times.push_back(node.transform_.OnlyTime());
        else
            for (const auto& key : node.transform_.Keys()) times.push_back(key.first);
    };
    std::vector<TimeTick> times;
    for (const SimNode* n = this; n; n = n->parent_) keyTimes(*n, times);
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
        for (const SimNode* child : node->children_) {
            if (!child->names_) continue;  // deleted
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
    if (!parent_) return LocalTransformAt(t);
    const std::uint64_t now = ChangeClock();
    auto known = [now, t](const SimNode* n) { return n->worldClock_ == now && n->worldTime_ == t; };
    if (known(this)) return world_;
    static std::vector<const SimNode*> below;  // as in AncestorsChange
    below.clear();
    const SimNode* top = this;
    for (; top->parent_ && !known(top); top = top->parent_) below.push_back(top);
    Matrix3 world = top->parent_ ? top->world_ : top->LocalTransformAt(t);
    // Row vectors: the local transform first, then the parent's.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        world = (*it)->LocalTransformAt(t) * world;
        (*it)->worldClock_ = now;
        (*it)->worldTime_ = t;
        (*it)->world_ = world;
    }
    return world;
}

bool SimNode::SetWorldTransform(TimeTick t, const Matrix3& world) {
    Matrix3 local = world;
    const bool held =
        IsHeldTransform(world) && (!parent_ || (LocalUnder(parent_->TransformAt(t), world, local) && IsHeldTransform(local)));
    if (!held) {
        assert1(__LINE__, "scene.cpp", "SimNode::SetWorldTransform",
                parent_ ? "a world transform the node's parent can hold" : "a transform whose parts a float can hold");
        return false;
    }
    const Keyed<Matrix3> before = children_.empty() ? Keyed<Matrix3>() : transform_;
    SetLocalTransform(t, local);
    // The nodes under it follow: none of them may be taken beyond a float.
    if (!children_.empty() && FirstOutOfRangeUnder()) {
        transform_ = before;
        assert1(__LINE__, "scene.cpp", "SimNode::SetWorldTransform", "a world transform the nodes under it can hold");
        return false;
    }
    return true;
}

void SimNode::SetLocalTransform(TimeTick t, const Matrix3& local) {
    if (history_) history_->TransformChanging(*this, t);
    transform_.Set(t, local);
}

const char* SimNode::NodeName() {
    Log(log_, "NodeName", name_);
    return name_.c_str();
}

void SimNode::SetNodeName(const char* name) {
    const std::string newName = name ? name : "";
    Log(log_, "SetNodeName", name_ + ", " + newName);
    Rename(newName);
}

Matrix3 SimNode::NodeTransform(TimeTick t) {
    if (log_) log_->Record(Call::ToHost, "NodeTransform", NameAndTimeWords, name_, {double(t)});
    return TransformAt(t);
}

void SimNode::SetNodeTransform(TimeTick t, const Matrix3& tm) {
    if (log_) {
        double numbers[13] = {double(t)};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) numbers[1 + 3 * r + c] = tm.m[r][c];
        log_->Record(Call::ToHost, "SetNodeTransform", NameTimeAndTransformWords, name_, numbers, 13);
    }
    SetWorldTransform(t, tm);
}

const ObjectState& SimNode::EvaluateAtTime(TimeTick t, int flags) {
    if (TakeFault(log_, Service::EvaluateAtTime)) return evaluated_ = ObjectState();
    if (log_) log_->Record(Call::ToHost, "EvaluateAtTime", NameTimeAndFlagsWords, name_, {double(t), double(flags)});
    evaluated_ = ObjectState(object_);
    return evaluated_;
}

SceneObject* SimNode::ObjectReference() {
    if (TakeFault(log_, Service::ObjectReference)) return nullptr;
    Log(log_, "ObjectReference", name_);
    return object_;
}

// Scene ---------------------------------------------------------------------------

Scene::Scene(CallLog* log)
    : log_(log), names_(std::make_unique<NodeNameIndex>()), history_(std::make_unique<UndoHistory>()) {}
Scene::Scene(Scene&&) noexcept = default;
Scene& Scene::operator=(Scene&&) noexcept = default;
Scene::~Scene() = default;

SimObject* Scene::MakeObject(SuperClassCode code, ClassKey key) {
    struct KnownClass {
        SuperClassCode code;
        ClassKey key;
        ObjectKind kind;
    };
    static const KnownClass known[] = {
        {GeometrySuperClass, SphereClassKey, ObjectKind::Sphere},
        {HelperSuperClass, GridHelperClassKey, ObjectKind::Grid},
        {GeometrySuperClass, BoxClassKey, ObjectKind::Box},
        {GeometrySuperClass, MeshClassKey, ObjectKind::Mesh},
        {CameraSuperClass, CameraClassKey, ObjectKind::Camera},
    };
    ObjectKind kind = ObjectKind::Other;
    for (const KnownClass& c : known)
        if (c.code == code && c.key == key) kind = c.kind;

    objects_.push_back(std::make_unique<SimObject>(kind, code, key, log_));
    SimObject* object = objects_.back().get();
    SimParams& p = object->Params();
    history_->Adopt(p);
    switch (kind) {
    case ObjectKind::Sphere:
        p.Put(0, 0, 10.0f);
        p.PutInt(1, 0, 16);
        break;
    case ObjectKind::Grid:
        p.Put(0, 0, 100.0f);
        p.Put(1, 0, 100.0f);
        break;
    case ObjectKind::Box:
        p.Put(0, 0, 25.0f);
        p.Put(1, 0, 25.0f);
        p.Put(2, 0, 25.0f);
        break;
    case ObjectKind::Camera:
        p.Put(0, 0, 0.7853981634f);  // 45 degrees
        break;
    default:
        break;
    }
    return object;
}

SimObject* Scene::MakeDerived(SimObject* base) {
    objects_.push_back(
        std::make_unique<SimObject>(ObjectKind::Derived, DerivedObjectSuperClass, DerivedClassKey, log_));
    SimObject* object = objects_.back().get();
    history_->Adopt(object->Params());
    object->SetBase(base);
    return object;
}

SimNode* Scene::MakeNode(SimObject* object, const std::string& name) {
    std::string nodeName = name;
    if (nodeName.empty()) {
        const SimObject* named = object ? object->Innermost() : nullptr;
        const std::string prefix = NamePrefix(named ? named->Kind() : ObjectKind::Other);
        for (int n = 1; nodeName.empty() || Find(nodeName); ++n) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d", n);
            nodeName = prefix + number;
        }
    }
    nodes_.push_back(std::make_unique<SimNode>(nodeName, object, log_));
    SimNode* node = nodes_.back().get();
    node->names_ = names_.get();
    node->history_ = history_.get();
    names_->Add(node);
    history_->NodeMade(node);
    return node;
}

SimNode* Scene::Find(std::string_view name) const { return names_->Find(name); }

std::vector<SimNode*> Scene::FindEach(const std::string* names, std::size_t count) const {
    return names_->FindEach(names, count);
}

void Scene::Reserve(std::size_t nodes) {
    nodes_.reserve(nodes_.size() + nodes);
    objects_.reserve(objects_.size() + nodes);
    names_->Reserve(nodes_.size() + nodes);
}

namespace {
// Each pass of a scene over many nodes marks those it takes with a number of
// its own, so that one named again, or each node of the scene's list, is
// known without a search.
std::uint64_t NextPass() {
    static std::uint64_t last = 0;  // the host's one UI thread
    return ++last;
}

bool BySerial(const std::unique_ptr<SimNode>& a, const std::unique_ptr<SimNode>& b) {
    return a->Serial() < b->Serial();
}
}  // namespace

void Scene::Select(std::vector<SimNode*> nodes) {
    // The list given becomes the selection: a selection of every node is
    // neither copied nor made again.
    const std::uint64_t pass = NextPass();
    std::size_t kept = 0;
    bool none = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SimNode* node = nodes[i];
        if (!node) {
            if (none) continue;
            none = true;
        } else if (node->mark_ != pass) {
            node->mark_ = pass;
        } else {
            continue;
        }
        nodes[kept++] = node;
    }
    nodes.resize(kept);
    std::swap(selection_, nodes);
    history_->SelectionReplaced(std::move(nodes));
}

void Scene::Delete(const std::vector<SimNode*>& doomed) {
    const std::uint64_t pass = NextPass();
    bool any = false;
    for (SimNode* node : doomed)
        if (Contains(node)) any = true, node->mark_ = pass;
    if (!any) return;
    auto marked = [pass](const SimNode* n) { return n && n->mark_ == pass; };
    if (std::any_of(selection_.begin(), selection_.end(), marked)) {
        history_->SelectionChanging(selection_);
        selection_.erase(std::remove_if(selection_.begin(), selection_.end(), marked), selection_.end());
    }
    changed_.Touch();
    // One by one, as if each were deleted alone: a child deleted after its
    // parent has gone to the grandparent first.
    for (SimNode* node : doomed) {
        if (!marked(node) || !Contains(node)) continue;
        history_->NodeRemoving(node);
        names_->Remove(node);
        node->names_ = nullptr;
        HandChildrenOn(*node);
    }
    auto kept = nodes_.begin();
    for (auto& node : nodes_) {
        if (marked(node.get())) deleted_.push_back(std::move(node));
        else *kept++ = std::move(node);
    }
    nodes_.erase(kept, nodes_.end());
}

void Scene::HandChildrenOn(SimNode& node) {
    const std::vector<SimNode*> children = node.children_;  // SetParent takes them off the list
    for (SimNode* child : children) {
        if (!Contains(child)) continue;  // deleted already
        // At its own keys and the deleted node's, so that at each of them it
        // stands where it stood: its key then comes before the deleted node's.
        std::vector<TimeTick> times;
        for (const SimNode* n : {child, &node}) {
            if (n->Transform().Single()) times.push_back(n->Transform().OnlyTime());
            else if (!n->Transform().Empty())
                for (const auto& key : n->Transform().Keys()) times.push_back(key.first);
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        std::vector<Matrix3> locals;
        bool held = true;
        for (TimeTick t : times) {
            locals.push_back(child->LocalTransformAt(t) * node.LocalTransformAt(t));
            held = held && IsHeldTransform(locals.back());
        }
        if (held) {
            child->SetParent(node.Parent());
            for (std::size_t i = 0; i < times.size(); ++i) child->SetLocalTransform(times[i], locals[i]);
            continue;
        }
        // Beyond a float in the grandparent's frame: its world written
        // there is refused as any such write is.
        std::vector<Matrix3> worlds;
        for (TimeTick t : times) worlds.push_back(child->TransformAt(t));
        child->SetParent(node.Parent());
        for (std::size_t i = 0; i < times.size(); ++i) child->SetWorldTransform(times[i], worlds[i]);
    }
}

void Scene::Restore(const std::vector<SimNode*>& nodes) {
    const std::uint64_t pass = NextPass();
    for (SimNode* node : nodes)
        if (node && !node->names_) node->mark_ = pass;
    std::vector<std::unique_ptr<SimNode>> back;
    auto kept = deleted_.begin();
    for (auto& node : deleted_) {
        if (node->mark_ == pass) back.push_back(std::move(node));
        else *kept++ = std::move(node);
    }
    deleted_.erase(kept, deleted_.end());
    if (back.empty()) return;
    // Only those found among this scene's deleted nodes come back.
    const std::uint64_t found = NextPass();
    for (const auto& node : back) node->mark_ = found;
    changed_.Touch();
    names_->Reserve(nodes_.size() + back.size());
    // In the order given, as their names were taken.
    for (SimNode* node : nodes) {
        if (!node || node->mark_ != found || node->names_) continue;
        node->names_ = names_.get();
        names_->Add(node);
    }
    // Taken out in the order they were deleted: most often in order already.
    if (!std::is_sorted(back.begin(), back.end(), BySerial)) std::sort(back.begin(), back.end(), BySerial);
    const auto middle = nodes_.size();
    for (auto& node : back) nodes_.push_back(std::move(node));
    std::inplace_merge(nodes_.begin(), nodes_.begin() + std::ptrdiff_t(middle), nodes_.end(), BySerial);
}

bool Scene::Contains(const SimNode* node) const { return node && node->names_ == names_.get(); }

void Scene::Clear() {
    history_->Forget();
    changed_.Touch();
    for (auto& node : nodes_) {
        node->names_ = nullptr;
        deleted_.push_back(std::move(node));
    }
    nodes_.clear();
    names_->Clear();
    selection_.clear();
    time_ = 0;
}

void Scene::Adopt(Scene&& other) {
    Clear();
    // What was made there tells this scene's undo of its changes from now on.
    for (auto& object : other.objects_) {
        history_->Adopt(object->Params());
        objects_.push_back(std::move(object));
    }
    other.objects_.clear();
    nodes_ = std::move(other.nodes_);
    other.nodes_.clear();
    for (auto& node : nodes_) node->history_ = history_.get();
    // The nodes point to their scene's index: it comes with them.
    names_.swap(other.names_);
    other.names_->Clear();
    selection_ = std::move(other.selection_);
    other.selection_.clear();
    time_ = other.time_;
    other.time_ = 0;
    for (auto& node : other.deleted_) deleted_.push_back(std::move(node));
    other.deleted_.clear();
}

}  // namespace simhost
