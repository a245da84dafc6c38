#pragma once

// A node of the scene: its name, object, parent and transform keys.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostsdk/services.h"
#include "change_clock.h"
#include "change_recorder.h"
#include "keyed.h"
#include "scene_home.h"
#include "scene_object.h"

namespace simhost {

class CallLog;
class NodeNameIndex;
class UndoHistory;

// A node's transform keys: the node keeps when they changed.
using TransformKeys = Keyed<Matrix3, NoStamp>;

class SimNode : public SceneNode {
public:
    SimNode(std::string name, SimObject* object, const SceneHome* home);

    const std::string& Name() const { return name_; }
    void Rename(const std::string& name);  // the host's own rename: the call log does not see it
    // Who the node is, across scenes: numbers grow in the order nodes are
    // made, so a scene's nodes are in the order of their serials.
    std::uint64_t Serial() const { return serial_; }
    SimObject* Object() const { return object_; }
    // The keys hold the transform in the parent's frame (the world's without
    // a parent); TransformAt and what a plug-in reads and writes are world
    // transforms, as the tools work in world space.
    // What is handed out to be written is taken as written, as the node
    // keeps when its transform changed.
    TransformKeys& Transform() {
        changed_.Touch();
        return transform_;
    }
    const TransformKeys& Transform() const { return transform_; }
    // World; identity when it has no key. Worked out down from the nearest
    // ancestor that has it already, without recursion: a chain of parents
    // may be a million deep. Each node keeps the last it worked out, while
    // the change clock stands still.
    Matrix3 TransformAt(TimeTick t) const;
    Matrix3 LocalTransformAt(TimeTick t) const;  // in the parent's frame
    SimNode* Parent() const { return family_ ? family_->parent : nullptr; }
    bool HasChildren() const { return family_ && !family_->children.empty(); }  // deleted ones too
    // The node keeps its keys as they are, now read in the new parent's
    // frame; the host's undo hears of it.
    void SetParent(SimNode* parent);
    // Writes the key at t so that the node's world transform becomes
    // `world`. A world the node cannot hold under its parent (not finite, a
    // singular parent, a key out of a float's range) is refused: reported
    // through assert1, as the host reports what must not happen, and the
    // node is left as it was. False then.
    bool SetWorldTransform(TimeTick t, const Matrix3& world);
    // Writes the key at t in the parent's frame; the host's undo hears of it.
    void SetLocalTransform(TimeTick t, const Matrix3& local);
    // The first of this node and the nodes under it whose world transform,
    // at a time its keys or its ancestors' keys name, is beyond a float or
    // a matrix no transform's parts can be read from; none when all stand
    // somewhere. What a write of a parent must leave true.
    const SimNode* FirstOutOfRangeUnder() const;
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
    // What only a node in a hierarchy needs, made when it first takes a
    // parent or a child: most nodes of a large scene stand alone.
    struct Family {
        SimNode* parent = nullptr;
        // Nodes whose parent this is, in no order; a deleted one stays listed
        // (out of its scene, it is passed over). Each knows its place here.
        std::vector<SimNode*> children;
        std::uint32_t childSlot = 0;
        // What TransformAt and LastChange last worked out, each at the change
        // clock's tick then (0: never).
        TimeTick worldTime = 0;
        std::uint64_t worldClock = 0, aboveClock = 0;
        std::uint64_t aboveChange = 0;  // the latest change of the ancestors' transforms, names and parents
        Matrix3 world;
    };
    Family& OwnFamily();
    const std::vector<SimNode*>& Children() const;
    std::uint64_t AncestorsChange() const;

    // What a pass over every node reads (its name, family and marks) lies
    // together at the start; then what drawing, loading and the reports read.
    std::string name_;
    std::unique_ptr<Family> family_;
    std::uint32_t mark_ = 0;  // the last pass of a scene over many nodes (select, delete, restore) that took it
    bool inScene_ = false;    // false once deleted from it
    std::uint8_t keptWhat_ = 0;
    std::uint64_t serial_;
    SimObject* object_;
    TransformKeys transform_;
    ChangeStamp changed_;  // of its name, parent and transform
    const SceneHome* home_;  // of the scene it was made in, or taken into
    ObjectState evaluated_;
    // The undo step that kept its transform, name or parent (the bits of
    // keptWhat_), and the time of the first key kept.
    std::uint32_t keptStep_ = 0;
    TimeTick keptAt_ = 0;
};

}  // namespace simhost
