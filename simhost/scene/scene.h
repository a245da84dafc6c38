#pragma once

// The scene: nodes and objects, the selection and the time. The parts it
// is made of have headers of their own; this one brings them all.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostsdk/services.h"
#include "change_clock.h"
#include "keyed.h"
#include "node_names.h"
#include "parameters.h"
#include "pool.h"
#include "scene_node.h"
#include "scene_object.h"
#include "transforms.h"
#include "value_text.h"
#include "values.h"

namespace simhost {

class CallLog;
class UndoHistory;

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
    // Find of each name, faster than one by one for a long list.
    std::vector<SimNode*> FindEach(const std::string* names, std::size_t count) const;
    void Reserve(std::size_t nodes);  // room for that many nodes, as a scene file knows
    // Leaves the selection too; its children go to its parent and keep
    // their world transforms at their keys and at the deleted node's.
    void Delete(SimNode* node) { Delete(std::vector<SimNode*>{node}); }
    // The same for each, in order, at a cost in the number of nodes and not
    // its square: the scene's list is closed up once.
    void Delete(const std::vector<SimNode*>& nodes);
    // Nodes deleted from this scene back in their places (the host's undo).
    void Restore(SimNode* node) { Restore(std::vector<SimNode*>{node}); }
    void Restore(const std::vector<SimNode*>& nodes);
    bool Contains(const SimNode* node) const;
    // What changes while an action runs, to be undone; a new scene has none.
    UndoHistory& History() { return *history_; }
    using NodeList = std::vector<Pooled<SimNode>>;
    const NodeList& Nodes() const { return nodes_; }

    std::vector<SimNode*>& Selection() { return selection_; }
    const std::vector<SimNode*>& Selection() const { return selection_; }
    // A set: the first of each node, in order.
    void Select(std::vector<SimNode*> nodes);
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
    void HandChildrenOn(SimNode& node);

    CallLog* log_;
    // Where the nodes and objects are made and kept, to go with the scene.
    Pool<SimObject> objects_;
    Pool<SimNode> nodePool_;
    NodeList nodes_;
    // On the heap, so that the nodes' pointers to them survive a move of the scene.
    std::unique_ptr<NodeNameIndex> names_;
    std::vector<SimNode*> selection_;
    // Deleted nodes stay alive, out of the scene, so that a pointer someone
    // still holds (a viewport's camera, the active grid) never dangles.
    NodeList deleted_;
    std::unique_ptr<UndoHistory> history_;
    std::unique_ptr<SceneHome> home_;  // the three, as nodes and objects reach them
    TimeTick time_ = 0;
    ChangeStamp changed_;  // of the list of nodes
};

}  // namespace simhost
