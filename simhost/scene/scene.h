#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostsdk/services.h"

namespace simhost {

class CallLog;
class SimNode;
class UndoHistory;

// Node names are matched without regard to case (ASCII letters), as the
// usual 3D hosts match them: the scene's lookup, scene files, session scripts
// and FindNodeByName all follow this one rule. A scene may still hold names
// that differ only in case (a plug-in may rename a node so); then the node of
// exactly that name is found first, else the earliest made.
std::string FoldNodeName(const std::string& name);
bool SameNodeName(std::string_view a, std::string_view b);

// The scene's nodes by name, kept as nodes are made, renamed and removed.
// An open table of slots, each a node, the hash of its folded name and, when
// short, the folded name itself, probed one after another from where the
// hash points. A lookup of a short name that one node has reads a slot or
// two and not the node (in a large scene, each node read is a wait on
// memory); adding a node allocates nothing.
class NodeNameIndex {
public:
    void Add(SimNode* node);
    void Remove(SimNode* node);
    void Renamed(SimNode* node, const std::string& oldName);
    SimNode* Find(std::string_view name) const;
    void Clear();
    void Reserve(std::size_t nodes);

private:
    struct Slot {
        std::uint64_t hash = 0;
        SimNode* node = nullptr;  // none: the slot is free
        static constexpr std::uint8_t Long = 0xFF;
        std::uint8_t length = Long;  // of the folded name held here, or Long when it is not
        char folded[15];
    };
    static Slot SlotOf(SimNode* node);
    static bool Names(const Slot& slot, std::uint64_t hash, std::string_view name);
    std::size_t Home(std::uint64_t hash) const { return std::size_t(hash) & (slots_.size() - 1); }
    void Place(const Slot& slot);
    void Resize(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two of them, at most half taken
    std::size_t count_ = 0;
};

// Text for the call log and the reports: "1.5", "(1, 2, 3)".
std::string FormatFloat(float value);
std::string FormatPoint(const Point3& p);

// A transform as a person writes it: scale first, then rotations about the
// world x, y and z axes in that order (degrees), then the position:
// M = S * Rx * Ry * Rz * T for row vectors.
struct TransformParts {
    Point3 position;
    Point3 rotationDegrees;
    Point3 scale{1, 1, 1};
};
Matrix3 ComposeTransform(const TransformParts& parts);
TransformParts DecomposeTransform(const Matrix3& tm);
// "pos (1, 2, 3)", followed by ", rot (...)" and ", scale (...)" only where
// they are not the identity's.
std::string FormatTransform(const Matrix3& tm);
// The frame of an eye at `eye` looking at `target` along its local -Z, local Y
// as near world +Z as it can be (world +Y when looking straight up or down).
Matrix3 LookAtTransform(const Point3& eye, const Point3& target);

// The host's clock of changes: every change to what a report shows of a
// node (its transform keys, parameters, name, object, existence) takes the
// next tick, so that whoever noted the clock can tell what changed since by
// comparing ticks. One clock for the host's one UI thread.
std::uint64_t ChangeClock();  // the last tick given
// The tick at which a node was last made or renamed, anywhere: names the
// host noted stay so while this is no later.
std::uint64_t LastNaming();

// When a thing last changed. A copy is a change too: whatever it is copied
// into now holds other values than before.
class ChangeStamp {
public:
    ChangeStamp() { Touch(); }
    ChangeStamp(const ChangeStamp&) { Touch(); }
    ChangeStamp& operator=(const ChangeStamp&) {
        Touch();
        return *this;
    }
    void Touch();
    std::uint64_t Tick() const { return tick_; }

private:
    std::uint64_t tick_ = 0;
};

// A value kept per time. Setting at t writes a key at t; reading at t gives
// the key at t, else the latest key before t, else the first key.
template <typename T>
class Keyed {
public:
    void Set(TimeTick t, const T& value) {
        changed_.Touch();
        if (count_ == 0 || (count_ == 1 && t == onlyTime_)) {
            onlyTime_ = t;
            only_ = value;
            count_ = 1;
            if (!keys_.empty()) keys_.begin()->second = value;
            return;
        }
        if (keys_.empty()) keys_.emplace(onlyTime_, only_);
        keys_[t] = value;
        count_ = keys_.size();
    }
    bool Empty() const { return count_ == 0; }
    T Get(TimeTick t, const T& fallback = T{}) const {
        if (count_ == 1) return only_;
        if (count_ == 0) return fallback;
        auto it = keys_.upper_bound(t);
        if (it == keys_.begin()) return it->second;
        return std::prev(it)->second;
    }
    const std::map<TimeTick, T>& Keys() const {
        if (count_ == 1 && keys_.empty()) keys_.emplace(onlyTime_, only_);
        return keys_;
    }
    // Most values have one key: it is kept here alone, read without a walk
    // through a map and made without one (a scene file of a hundred thousand
    // nodes sets some four hundred thousand); the map is made when a second
    // key comes or someone asks for the keys.
    bool Single() const { return count_ == 1; }
    TimeTick OnlyTime() const { return onlyTime_; }
    const T& Only() const { return only_; }
    std::uint64_t LastChange() const { return changed_.Tick(); }

private:
    mutable std::map<TimeTick, T> keys_;  // every key once there are two; empty or the one key before
    std::size_t count_ = 0;
    TimeTick onlyTime_ = 0;
    T only_{};
    ChangeStamp changed_;
};

// An object's parameters by index, read as a map of them reads: in the
// order of their indexes, `count` and `at` by index. A short sorted list:
// an object has a few parameters, and a scene a great many objects.
class ParamTable {
public:
    using value_type = std::pair<int, Keyed<float>>;
    using const_iterator = std::vector<value_type>::const_iterator;
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    std::size_t count(int index) const { return Find(index) ? 1 : 0; }
    const Keyed<float>& at(int index) const;  // std::out_of_range when there is none
    const Keyed<float>* Find(int index) const;
    Keyed<float>& Add(int index);  // the one of that index, made when there is none

private:
    std::vector<value_type> values_;
};

// An object's parameters, each kept per time.
class SimParams : public ParamArray {
public:
    explicit SimParams(CallLog* log = nullptr) : log_(log) {}
    SimParams(const SimParams&) = delete;
    SimParams& operator=(const SimParams&) = delete;
    void SetFloat(int index, TimeTick t, float value) override;
    void SetInt(int index, TimeTick t, int value) override;

    bool Has(int index) const;
    float Float(int index, TimeTick t) const;
    int Int(int index, TimeTick t) const;
    // Host-side writes, which the call log does not see.
    void Put(int index, TimeTick t, float value);
    void PutInt(int index, TimeTick t, int value);
    // Set as whole numbers or not, as IsInt tells.
    const ParamTable& All() const { return values_; }
    bool IsInt(int index) const;
    std::uint64_t LastChange() const { return changed_.Tick(); }
    // Every value, as the host's undo keeps it: Swap trades the parameters'
    // values with the kept ones, a change as any other.
    struct Kept {
        ParamTable values;
        std::vector<int> wholes;
    };
    void Swap(Kept& kept);

private:
    friend class UndoHistory;
    void Store(int index, TimeTick t, float value, bool whole);

    CallLog* log_;
    UndoHistory* history_ = nullptr;
    std::uint64_t keptInStep_ = 0;  // the undo step that has its values already
    ParamTable values_;
    std::vector<int> wholes_;  // the indexes set as whole numbers, by index
    ChangeStamp changed_;
};

// The host's own classes beyond those the SDK surface names.
constexpr ClassKey MeshClassKey{0x20, 0};
constexpr ClassKey CameraClassKey{0x1001, 0};
constexpr ClassKey DerivedClassKey{0x0dee, 0};

enum class ObjectKind { Sphere, Grid, Box, Mesh, Camera, Derived, Other };

// An object of the scene. The host's classes:
//   sphere  0x10, (0x11, 0):   parameter 0 radius, 1 segments
//   grid    0x50, (0x2010, 0): parameter 0 length along y, 1 width along x
//   box     0x10, (0x10, 0):   parameters 0 length (y), 1 width (x), 2 height (z)
//   mesh    0x10, (0x20, 0):   a list of points
//   camera  0x20, (0x1001, 0): parameter 0 field of view in radians
//   derived 2:                 wraps a base object
class SimObject : public SceneObject {
public:
    SimObject(ObjectKind kind, SuperClassCode superClass, ClassKey key, CallLog* log);

    // The kind's name in lower case, as scene files and reports write it:
    // "sphere", "grid", "box", "mesh", "camera", "derived", "object".
    static const char* KindName(ObjectKind kind);

    ObjectKind Kind() const { return kind_; }
    SimParams& Params() { return params_; }
    const SimParams& Params() const { return params_; }
    std::vector<Point3>& MeshPoints() {
        changed_.Touch();  // what is handed out to be written is taken as written
        return meshPoints_;
    }
    const std::vector<Point3>& MeshPoints() const { return meshPoints_; }
    void SetBase(SimObject* base) {
        changed_.Touch();
        base_ = base;
    }
    SimObject* Base() const { return base_; }
    // The last tick of the change clock at which its points, base or parameters changed.
    std::uint64_t LastChange() const { return std::max(changed_.Tick(), params_.LastChange()); }

    // The object's own points at time t, in object space (a derived object
    // has its base's). Sphere: poles, rings and the six axis extremes. Box:
    // its 8 corners, centred on the origin in x and y, z from 0 to height.
    // Grid: the 4 corners of length (y) by width (x) in its XY plane. Mesh:
    // its points. Camera: its origin. Other: none.
    std::vector<Point3> PointsAt(TimeTick t) const;
    // The object under any derived wrappers.
    const SimObject* Innermost() const;

    // SceneObject, as a plug-in sees it (logged)
    SuperClassCode SuperClassOf() override;
    ClassKey ClassOf() override;
    ParamArray* Parameters() override;
    ParamArray* ParameterBlock(int index) override;
    SceneObject* BaseObject() override;
    void BoundsInFrame(TimeTick t, Box3& box, const Matrix3* tm, int selectionOnly) override;

    SuperClassCode SuperClassCodeOf() const { return superClass_; }
    ClassKey Key() const { return key_; }

private:
    ObjectKind kind_;
    SuperClassCode superClass_;
    ClassKey key_;
    SimParams params_;
    std::vector<Point3> meshPoints_;
    SimObject* base_ = nullptr;
    CallLog* log_;
    ChangeStamp changed_;  // of its points and base; the parameters keep their own
};

class SimNode : public SceneNode {
public:
    SimNode(std::string name, SimObject* object, CallLog* log);

    const std::string& Name() const { return name_; }
    void Rename(const std::string& name);  // the host's own rename: the call log does not see it
    // Who the node is, across scenes: numbers grow in the order nodes are
    // made, so a scene's nodes are in the order of their serials.
    std::uint64_t Serial() const { return serial_; }
    SimObject* Object() const { return object_; }
    // The keys hold the transform in the parent's frame (the world's without
    // a parent); TransformAt and what a plug-in reads and writes are world
    // transforms, as the tools work in world space.
    Keyed<Matrix3>& Transform() { return transform_; }
    const Keyed<Matrix3>& Transform() const { return transform_; }
    Matrix3 TransformAt(TimeTick t) const;       // world; identity when it has no key
    Matrix3 LocalTransformAt(TimeTick t) const;  // in the parent's frame
    SimNode* Parent() const { return parent_; }
    // The node keeps its keys as they are, now read in the new parent's frame.
    void SetParent(SimNode* parent);
    // Writes the key at t so that the node's world transform becomes `world`.
    void SetWorldTransform(TimeTick t, const Matrix3& world);
    // Writes the key at t in the parent's frame; the host's undo hears of it.
    void SetLocalTransform(TimeTick t, const Matrix3& local);
    // The last tick of the change clock at which anything a report shows of
    // the node changed: its name, its parent, its transform keys, its
    // object's (or the objects under it) points, base and parameters, and
    // the transforms and parents of its ancestors, as its world transform
    // follows theirs. A new node is a change.
    std::uint64_t LastChange() const;

    // SceneNode, as a plug-in sees it (logged)
    const char* NodeName() override;
    void SetNodeName(const char* name) override;
    Matrix3 NodeTransform(TimeTick t) override;
    void SetNodeTransform(TimeTick t, const Matrix3& tm) override;
    const ObjectState& EvaluateAtTime(TimeTick t, int flags) override;
    SceneObject* ObjectReference() override;

private:
    friend class Scene;
    friend class UndoHistory;
    std::string name_;
    std::uint64_t serial_;
    NodeNameIndex* names_ = nullptr;  // the scene's, while the node is in one
    UndoHistory* history_ = nullptr;  // its scene's, which records its changes
    std::uint64_t transformKeptInStep_ = 0, nameKeptInStep_ = 0;
    SimObject* object_;
    Keyed<Matrix3> transform_;
    SimNode* parent_ = nullptr;
    ObjectState evaluated_;
    CallLog* log_;
    ChangeStamp changed_;  // of its name and parent
    std::uint64_t selectionRound_ = 0;  // the last Scene::Select that took it
};

// Nodes and objects, the ordered selection and the current time. The scene
// owns everything in it.
class Scene {
public:
    explicit Scene(CallLog* log = nullptr);
    Scene(Scene&&) noexcept;
    Scene& operator=(Scene&&) noexcept;
    ~Scene();

    // MakeObject's classes; an unknown class makes an object of kind Other.
    SimObject* MakeObject(SuperClassCode code, ClassKey key);
    SimObject* MakeDerived(SimObject* base);
    SimNode* MakeNode(SimObject* object, const std::string& name = {});  // a new unique name when empty

    SimNode* Find(std::string_view name) const;  // by the rule of FoldNodeName
    void Reserve(std::size_t nodes);  // room for that many nodes, as a scene file knows
    // Leaves the selection too; its children go to its parent and keep
    // their world transforms at their keys and at the deleted node's.
    void Delete(SimNode* node);
    // A node deleted from this scene back in its place (the host's undo).
    void Restore(SimNode* node);
    bool Contains(const SimNode* node) const;
    // What changes while an action runs, to be undone; a new scene has none.
    UndoHistory& History() { return *history_; }
    const std::vector<std::unique_ptr<SimNode>>& Nodes() const { return nodes_; }

    std::vector<SimNode*>& Selection() { return selection_; }
    const std::vector<SimNode*>& Selection() const { return selection_; }
    // A set: the first of each node, in order.
    void Select(const std::vector<SimNode*>& nodes);
    TimeTick Time() const { return time_; }
    void SetTime(TimeTick t) { time_ = t; }

    // A few objects of different sizes and rotations and two cameras looking
    // at them from different sides (default_scene.cpp lists them).
    void BuildDefault();
    // Takes every node out of the scene and empties the selection; the time
    // goes back to 0. Like Delete, it keeps them alive for pointers held.
    void Clear();
    // Clears this scene and takes over all that `other` holds: its nodes,
    // objects, selection and time. `other` is left empty.
    void Adopt(Scene&& other);
    CallLog* Log() const { return log_; }

    // Where the default scene's pyramid apex lies at time 0: the feature the
    // two camera views are clicked at.
    static Point3 DefaultApex();

private:
    CallLog* log_;
    std::vector<std::unique_ptr<SimObject>> objects_;
    std::vector<std::unique_ptr<SimNode>> nodes_;
    // On the heap, so that the nodes' pointer to it survives a move of the scene.
    std::unique_ptr<NodeNameIndex> names_;
    std::vector<SimNode*> selection_;
    // Deleted nodes stay alive, out of the scene, so that a pointer someone
    // still holds (a viewport's camera, the active grid) never dangles.
    std::vector<std::unique_ptr<SimNode>> deleted_;
    std::unique_ptr<UndoHistory> history_;  // on the heap for the nodes' pointer, as the names
    TimeTick time_ = 0;
    ChangeStamp changed_;  // of the list of nodes
};

}  // namespace simhost
