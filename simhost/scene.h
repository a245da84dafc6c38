#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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
bool SameNodeName(const std::string& a, const std::string& b);

// The scene's nodes by name, kept as nodes are made, renamed and removed.
class NodeNameIndex {
public:
    void Add(SimNode* node);
    void Remove(SimNode* node);
    void Renamed(SimNode* node, const std::string& oldName);
    SimNode* Find(const std::string& name) const;
    void Clear() { byFoldedName_.clear(); }
    void Reserve(std::size_t nodes) { byFoldedName_.reserve(nodes); }

private:
    // Names that differ only in case share a key; such runs are short.
    std::unordered_multimap<std::string, SimNode*> byFoldedName_;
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

// A value kept per time. Setting at t writes a key at t; reading at t gives
// the key at t, else the latest key before t, else the first key.
template <typename T>
class Keyed {
public:
    void Set(TimeTick t, const T& value) {
        keys_[t] = value;
        if (keys_.size() == 1) {
            onlyTime_ = t;
            only_ = value;
        }
    }
    bool Empty() const { return keys_.empty(); }
    T Get(TimeTick t, const T& fallback = T{}) const {
        if (keys_.size() == 1) return only_;
        if (keys_.empty()) return fallback;
        auto it = keys_.upper_bound(t);
        if (it == keys_.begin()) return it->second;
        return std::prev(it)->second;
    }
    const std::map<TimeTick, T>& Keys() const { return keys_; }
    // Most values have one key: it is kept beside the map too, to be read
    // without a walk through the map's nodes (a report reads every node's).
    bool Single() const { return keys_.size() == 1; }
    TimeTick OnlyTime() const { return onlyTime_; }
    const T& Only() const { return only_; }

private:
    std::map<TimeTick, T> keys_;
    TimeTick onlyTime_ = 0;
    T only_{};
};

// An object's parameters, each kept per time.
class SimParams : public ParamArray {
public:
    explicit SimParams(CallLog* log = nullptr) : log_(log) {}
    SimParams(const SimParams&) = delete;  // its slots point into its own maps
    SimParams& operator=(const SimParams&) = delete;
    void SetFloat(int index, TimeTick t, float value) override;
    void SetInt(int index, TimeTick t, int value) override;

    bool Has(int index) const;
    float Float(int index, TimeTick t) const;
    int Int(int index, TimeTick t) const;
    // Host-side writes, which the call log does not see.
    void Put(int index, TimeTick t, float value);
    void PutInt(int index, TimeTick t, int value);
    const std::map<int, Keyed<float>>& All() const { return values_; }
    bool IsInt(int index) const;
    // What All and IsInt tell, in one short list by index, with a parameter
    // of one key read from its slot.
    struct Slot {
        int index = 0;
        bool whole = false;
        bool single = false;
        float value = 0;  // the only key's, when single
        const Keyed<float>* keys = nullptr;
    };
    const std::vector<Slot>& Slots() const { return slots_; }
    // Every value, as the host's undo keeps it: Swap trades the parameters'
    // values with the kept ones.
    struct Kept {
        std::map<int, Keyed<float>> values;
        std::map<int, bool> isInt;
    };
    void Swap(Kept& kept);

private:
    friend class UndoHistory;
    void Store(int index, TimeTick t, float value, bool whole);
    void RebuildSlots();

    CallLog* log_;
    UndoHistory* history_ = nullptr;
    std::uint64_t keptInStep_ = 0;  // the undo step that has its values already
    std::map<int, Keyed<float>> values_;
    std::map<int, bool> isInt_;
    std::vector<Slot> slots_;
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
    std::vector<Point3>& MeshPoints() { return meshPoints_; }
    const std::vector<Point3>& MeshPoints() const { return meshPoints_; }
    void SetBase(SimObject* base) { base_ = base; }
    SimObject* Base() const { return base_; }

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
    void SetParent(SimNode* parent) { parent_ = parent; }
    // Writes the key at t so that the node's world transform becomes `world`.
    void SetWorldTransform(TimeTick t, const Matrix3& world);
    // Writes the key at t in the parent's frame; the host's undo hears of it.
    void SetLocalTransform(TimeTick t, const Matrix3& local);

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

    SimNode* Find(const std::string& name) const;  // by the rule of FoldNodeName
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
};

}  // namespace simhost
