#include "scene.h"

#include <algorithm>
#include <cstdio>

#include "call_log.h"
#include "node_names.h"
#include "undo.h"

namespace simhost {

namespace {

// "Sphere" for a sphere's nodes: "Sphere01", "Sphere02", ...
std::string NamePrefix(ObjectKind kind) {
    std::string prefix = SimObject::KindName(kind);
    // Works only because KindName gives lower-case ASCII words: 's' - 'a' + 'A' is 'S'. A kind
    // without a word of its own gives "Object".
    prefix[0] = char(prefix[0] - 'a' + 'A');
    return prefix;
}

}  // namespace

Scene::Scene(CallLog* log)
    : log_(log),
      names_(std::make_unique<NodeNameIndex>()),
      history_(std::make_unique<UndoHistory>()),
      home_(std::make_unique<SceneHome>(SceneHome{names_.get(), history_.get(), log})) {}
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

    SimObject* object = objects_.Make(kind, code, key, home_.get()).release();
    SimParams& p = object->Params();
    history_->Adopt(p);
    switch (kind) {
    case ObjectKind::Sphere:
        p.Reserve(2);
        p.Put(0, 0, 10.0f);
        p.PutInt(1, 0, 16);
        break;
    case ObjectKind::Grid:
        p.Reserve(2);
        p.Put(0, 0, 100.0f);
        p.Put(1, 0, 100.0f);
        break;
    case ObjectKind::Box:
        p.Reserve(3);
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
    SimObject* object =
        objects_.Make(ObjectKind::Derived, DerivedObjectSuperClass, DerivedClassKey, home_.get()).release();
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
    nodes_.push_back(nodePool_.Make(nodeName, object, home_.get()));
    SimNode* node = nodes_.back().get();
    node->inScene_ = true;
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
    names_->Reserve(nodes_.size() + nodes);
}

namespace {
// Each pass of a scene over many nodes marks those it takes with a number of
// its own, so that one named again, or each node of the scene's list, is
// known without a search.
std::uint32_t NextPass() {
    static std::uint32_t last = 0;  // the host's one UI thread; marks are 32 bits, and 4 billion passes a session are far off
    return ++last;
}

bool BySerial(const Pooled<SimNode>& a, const Pooled<SimNode>& b) {
    return a->Serial() < b->Serial();
}
}  // namespace

void Scene::Select(std::vector<SimNode*> nodes) {
    // The list given becomes the selection: a selection of every node is
    // neither copied nor made again.
    const std::uint32_t pass = NextPass();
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
    const std::uint32_t pass = NextPass();
    std::size_t count = 0;
    for (SimNode* node : doomed)
        if (Contains(node) && node->mark_ != pass) ++count, node->mark_ = pass;
    if (!count) return;
    deleted_.reserve(deleted_.size() + count);
    history_->NodesRemoving(count);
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
        node->inScene_ = false;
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
    const std::vector<SimNode*> children = node.Children();  // SetParent takes them off the list
    for (SimNode* child : children) {
        if (!Contains(child)) continue;  // deleted already
        // At its own keys and the deleted node's, so that at each of them it
        // stands where it stood: its key then comes before the deleted node's.
        std::vector<TimeTick> times;
        for (const SimNode* n : {child, &node}) n->Transform().AppendTimes(times);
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
    const std::uint32_t pass = NextPass();
    for (SimNode* node : nodes)
        if (node && node->home_ == home_.get() && !node->inScene_) node->mark_ = pass;
    NodeList back;
    auto kept = deleted_.begin();
    for (auto& node : deleted_) {
        if (node->mark_ == pass) back.push_back(std::move(node));
        else *kept++ = std::move(node);
    }
    deleted_.erase(kept, deleted_.end());
    if (back.empty()) return;
    // Only those found among this scene's deleted nodes come back.
    const std::uint32_t found = NextPass();
    for (const auto& node : back) node->mark_ = found;
    changed_.Touch();
    names_->Reserve(nodes_.size() + back.size());
    // In the order given, as their names were taken.
    for (SimNode* node : nodes) {
        if (!node || node->mark_ != found || node->inScene_) continue;
        node->inScene_ = true;
        names_->Add(node);
    }
    // Taken out in the order they were deleted: most often in order already.
    if (!std::is_sorted(back.begin(), back.end(), BySerial)) std::sort(back.begin(), back.end(), BySerial);
    const auto middle = nodes_.size();
    for (auto& node : back) nodes_.push_back(std::move(node));
    std::inplace_merge(nodes_.begin(), nodes_.begin() + std::ptrdiff_t(middle), nodes_.end(), BySerial);
}

bool Scene::Contains(const SimNode* node) const { return node && node->inScene_ && node->home_ == home_.get(); }

void Scene::Clear() {
    history_->Forget();
    changed_.Touch();
    for (auto& node : nodes_) {
        node->inScene_ = false;
        deleted_.push_back(std::move(node));
    }
    nodes_.clear();
    names_->Clear();
    selection_.clear();
    time_ = 0;
}

void Scene::Adopt(Scene&& other) {
    Clear();
    // What was made there belongs here from now on: this scene's undo hears of its changes.
    other.objects_.ForEach([this](SimObject& object) {
        object.Params().home_ = home_.get();
        history_->Adopt(object.Params());
    });
    objects_.Take(std::move(other.objects_));
    nodePool_.Take(std::move(other.nodePool_));
    nodes_ = std::move(other.nodes_);
    other.nodes_.clear();
    for (auto& node : nodes_) node->home_ = home_.get();
    // The names come with the nodes.
    names_.swap(other.names_);
    home_->names = names_.get();
    other.home_->names = other.names_.get();
    other.names_->Clear();
    selection_ = std::move(other.selection_);
    other.selection_.clear();
    time_ = other.time_;
    other.time_ = 0;
    for (auto& node : other.deleted_) {
        node->home_ = home_.get();
        deleted_.push_back(std::move(node));
    }
    other.deleted_.clear();
}

}  // namespace simhost
