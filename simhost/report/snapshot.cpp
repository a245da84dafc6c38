#include "snapshot.h"

#include <algorithm>

#include "window_text.h"

namespace simhost {

namespace {

// The controls whose changes the report tells: labels, spinners and check buttons.
std::vector<PanelControlSnapshot> PanelState(Host& host) {
    std::vector<PanelControlSnapshot> controls;
    for (const PanelControl& c : PanelControls(host))
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Spinner || c.kind == ControlKind::CheckButton)
            controls.push_back({c.id, c.kind, c.state, ControlName(c), ControlCaption(c), c.caption, c.checked});
    return controls;
}

constexpr std::size_t kBlockNodes = 512;

// What the last snapshot taken, by any host, holds: the next one shares what
// is still so. Nodes are known by serial and changes by the one change
// clock, so a block of another scene is never mistaken for one of this.
struct LastSnapshot {
    NodeList nodes;
    std::shared_ptr<const SelectionSnapshot> selection;
    std::uint64_t tick = 0;
    TimeTick time = 0;
};

LastSnapshot& Last() {
    static auto* last = new LastSnapshot;  // never destroyed: no order at exit to mind
    return *last;
}

bool AnyParameterTimed(const SimNode& node) {
    const SimObject* shown = node.Object() ? node.Object()->Innermost() : nullptr;
    if (!shown) return false;
    for (const auto& param : shown->Params().All())
        if (!param.second.Single() && !param.second.Empty()) return true;
    return false;
}

// Whether a block's entry still tells the node as it is at time t.
bool StillSo(const NodeSnapshot& entry, const NodeBlock& block, const SimNode& node, TimeTick t) {
    return node.LastChange() <= block.tick && (block.time == t || !entry.timed);
}

// Whether the scene's nodes from `first` on are those of the block, each as it was.
bool BlockStillSo(const NodeBlock& block, const Scene::NodeList& nodes, std::size_t first,
                  TimeTick t) {
    if (nodes.size() - first < block.nodes.size()) return false;
    for (std::size_t k = 0; k < block.nodes.size(); ++k) {
        const NodeSnapshot& entry = block.nodes[k];
        const SimNode& node = *nodes[first + k];
        if (&node != entry.node || node.Serial() != entry.serial || !StillSo(entry, block, node, t)) return false;
    }
    return true;
}

// A new block, node by node: each told afresh or copied from a block of before.
class BlockMaker {
public:
    BlockMaker(TimeTick t, std::uint64_t tick) : time_(t), tick_(tick) {}

    bool Empty() const { return !block_ || block_->nodes.empty(); }
    std::size_t Size() const { return block_ ? block_->nodes.size() : 0; }

    void Tell(const SimNode& node) {
        NodeSnapshot& n = Next();
        n.node = &node;
        n.serial = node.Serial();
        n.name = node.Name();
        n.facts = FactsOf(node, time_, block_->parameters, &block_->keys);
        Close(n);
        n.timed = n.keyCount > 1 || AnyParameterTimed(node);
    }
    void Copy(const NodeSnapshot& entry) {
        NodeSnapshot& n = Next();
        n = entry;
        block_->parameters.insert(block_->parameters.end(), entry.parameters, entry.parameters + entry.parameterCount);
        block_->keys.insert(block_->keys.end(), entry.keys, entry.keys + entry.keyCount);
        Close(n);
    }
    // The block made: its entries now point into its own lists, which stay as they are.
    std::shared_ptr<const NodeBlock> Finish() {
        for (std::size_t i = 0; i < block_->nodes.size(); ++i) {
            NodeSnapshot& n = block_->nodes[i];
            n.parameters = block_->parameters.data() + starts_[i].first;
            n.keys = block_->keys.data() + starts_[i].second;
        }
        starts_.clear();
        return std::move(block_);
    }

private:
    NodeSnapshot& Next() {
        if (!block_) {
            block_ = std::make_shared<NodeBlock>();
            block_->nodes.reserve(kBlockNodes);
            block_->parameters.reserve(kBlockNodes * 3);
            block_->keys.reserve(kBlockNodes);
            block_->tick = tick_;
            block_->time = time_;
        }
        starts_.push_back({block_->parameters.size(), block_->keys.size()});
        return block_->nodes.emplace_back();
    }
    void Close(NodeSnapshot& n) {
        n.parameterCount = std::uint32_t(block_->parameters.size() - starts_.back().first);
        n.keyCount = std::uint32_t(block_->keys.size() - starts_.back().second);
        n.parameters = nullptr;  // until Finish: the lists may move as they grow
        n.keys = nullptr;
    }

    TimeTick time_;
    std::uint64_t tick_;
    std::shared_ptr<NodeBlock> block_;
    std::vector<std::pair<std::size_t, std::size_t>> starts_;  // of each entry in the lists
};

NodeList SnapshotNodes(Scene& scene, const LastSnapshot& last, std::uint64_t now) {
    const auto& nodes = scene.Nodes();
    const TimeTick t = scene.Time();
    const NodeList& before = last.nodes;
    // Nothing changed anywhere since: the same nodes are as they were. Two
    // scenes never share a node, so the first and last tell the scene.
    const bool sameNodes = before.size() == nodes.size() &&
                           (nodes.empty() || (before[0].node == nodes.front().get() &&
                                              before[0].serial == nodes.front()->Serial() &&
                                              before[before.size() - 1].node == nodes.back().get() &&
                                              before[before.size() - 1].serial == nodes.back()->Serial()));
    if (now == last.tick && t == last.time && sameNodes) return before;

    NodeList::Blocks blocks;
    BlockMaker made(t, now);
    auto finish = [&] {
        if (!made.Empty()) blocks.push_back(made.Finish());
    };
    NodeCursor old{before.blocks()};
    for (std::size_t i = 0; i < nodes.size();) {
        const SimNode& node = *nodes[i];
        while (!old.AtEnd() && old.Entry().serial < node.Serial()) old.Next();  // nodes gone since
        const bool known = !old.AtEnd() && old.Entry().serial == node.Serial() && old.Entry().node == &node;
        if (known && old.node == 0) {
            finish();
            const auto& block = before.blocks()[old.block];
            if (BlockStillSo(*block, nodes, i, t)) {
                blocks.push_back(block);
                i += block->nodes.size();
                ++old.block;
                continue;
            }
        }
        if (known && StillSo(old.Entry(), *before.blocks()[old.block], node, t)) made.Copy(old.Entry());
        else made.Tell(node);
        if (known) old.Next();
        if (made.Size() == kBlockNodes) finish();
        ++i;
    }
    finish();
    return NodeList(std::move(blocks));
}

std::shared_ptr<const SelectionSnapshot> SnapshotSelection(Scene& scene, const LastSnapshot& last,
                                                           std::uint64_t now) {
    const std::vector<SimNode*>& selected = scene.Selection();
    const auto& before = last.selection;
    // No node made or renamed since: the same nodes have the same names.
    if (before && LastNaming() <= before->tick &&
        std::equal(before->nodes.begin(), before->nodes.end(), selected.begin(), selected.end()))
        return before;
    auto made = std::make_shared<SelectionSnapshot>();
    made->nodes.assign(selected.begin(), selected.end());
    made->ends.reserve(selected.size());
    made->text.reserve(selected.size() * 16);
    for (const SimNode* node : selected) {
        made->text += node->Name();
        made->ends.push_back(std::uint32_t(made->text.size()));
    }
    made->tick = now;
    return made;
}

}  // namespace

ViewSnapshot ViewOf(Host& host, int index) {
    SimViewport& view = host.ViewportAt(index);
    ViewSnapshot shown;
    shown.kind = view.Kind();
    shown.label = view.Label();
    const TimeTick t = host.GetScene().Time();
    shown.worldToView = view.WorldToView(t);
    shown.orthoWidth = view.OrthoWidth();
    shown.fov = view.Fov(t);
    shown.width = view.Window().Width();
    shown.height = view.Window().Height();
    if (view.Kind() == ViewKind::Camera && view.Camera()) shown.through = view.Camera()->Name();
    if (view.Kind() == ViewKind::Grid && view.GridNode()) shown.through = view.GridNode()->Name();
    return shown;
}

NodeList::NodeList(Blocks blocks) : blocks_(std::move(blocks)) {
    starts_.reserve(blocks_.size());
    for (const auto& block : blocks_) {
        starts_.push_back(size_);
        size_ += block->nodes.size();
    }
}

const NodeSnapshot& NodeList::operator[](std::size_t i) const {
    const std::size_t block = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
    return blocks_[block]->nodes[i - starts_[block]];
}

NodeList::const_iterator& NodeList::const_iterator::operator++() {
    if (++node_ == (*blocks_)[block_]->nodes.size()) {
        node_ = 0;
        ++block_;
    }
    return *this;
}

HostSnapshot TakeSnapshot(Host& host) {
    HostSnapshot s;
    s.valid = true;
    Scene& scene = host.GetScene();
    LastSnapshot& last = Last();
    const std::uint64_t now = ChangeClock();
    s.time = scene.Time();
    s.nodes = SnapshotNodes(scene, last, now);
    s.selection = SnapshotSelection(scene, last, now);
    last = {s.nodes, s.selection, now, s.time};
    s.activeViewport = host.ActiveViewportIndex();
    for (int i = 0; i < host.ViewportCount(); ++i) s.views.push_back(ViewOf(host, i));
    s.grid = host.ActiveGrid() ? host.ActiveGrid()->Name() : "";
    s.pickActive = host.ActivePickMode() != nullptr;
    if (host.PanelPage()) s.utility = WindowText(host.PanelPage());
    s.panel = PanelState(host);
    s.messageBoxes = host.Modal().MessageBoxes().size();
    s.dialogs = host.Modal().Dialogs().size();
    s.links = host.Modal().Links().size();
    s.calls = host.Log().Size();
    return s;
}

}  // namespace simhost
