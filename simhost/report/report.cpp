#include "text.h"
#include "report.h"

#include <algorithm>
#include <cmath>

#include "hostsdk/controls.h"
#include "panel_controls.h"
#include "scene_file.h"
#include "values.h"
#include "window_text.h"

namespace simhost {

namespace {

std::string KeysText(const NodeSnapshot& n) {
    std::string text;
    for (std::uint32_t i = 0; i < n.keyCount; ++i) text += (text.empty() ? "" : ", ") + std::to_string(n.keys[i]);
    return text;
}

bool SameKeys(const NodeSnapshot& x, const NodeSnapshot& y) {
    return std::equal(x.keys, x.keys + x.keyCount, y.keys, y.keys + y.keyCount);
}

std::string ParametersText(const NodeSnapshot& n) { return ParametersText(n.facts, n.parameters, n.parameterCount); }

// Whether the line would show other parameters: the values first, the words
// only where the values differ (a change below the printed digits is none).
bool Resized(const NodeSnapshot& x, const NodeSnapshot& y) {
    const bool sameValues = x.facts.hasObject == y.facts.hasObject && x.facts.shownKind == y.facts.shownKind &&
                            x.facts.meshPoints == y.facts.meshPoints &&
                            std::equal(x.parameters, x.parameters + x.parameterCount, y.parameters,
                                       y.parameters + y.parameterCount);
    return !sameValues && ParametersText(x) != ParametersText(y);
}

std::string JoinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// 99980 as "99,980".
std::string GroupedDigits(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

// A long selection by its first names: a person reads the count, not a
// hundred thousand names.
std::string SelectionText(const SelectionSnapshot* selection) {
    const std::size_t count = selection ? selection->size() : 0;
    if (count == 0) return "none";
    std::string text;
    for (std::size_t i = 0; i < count && i < SelectionNamesShown; ++i) {
        if (i) text += ", ";
        text += selection->Name(i);
    }
    if (count > SelectionNamesShown) text += ", ... and " + GroupedDigits(count - SelectionNamesShown) + " more";
    return text;
}

bool SameSelection(const HostSnapshot& a, const HostSnapshot& b) {
    if (a.selection == b.selection) return true;
    const SelectionSnapshot none;
    return (a.selection ? *a.selection : none).SameNames(b.selection ? *b.selection : none);
}

// The controls whose changes the report tells: labels, spinners and check buttons.
std::vector<PanelControlSnapshot> PanelState(Host& host) {
    std::vector<PanelControlSnapshot> controls;
    for (const PanelControl& c : PanelControls(host))
        if (c.kind == "label" || c.kind == "spinner" || c.kind == "check button")
            controls.push_back({c.id, c.kind, c.state, ControlName(c)});
    return controls;
}

// Snapshots ----------------------------------------------------------------------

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
bool BlockStillSo(const NodeBlock& block, const std::vector<std::unique_ptr<SimNode>>& nodes, std::size_t first,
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

// Steps through a node list's entries, block by block.
struct ListCursor {
    const NodeList::Blocks& blocks;
    std::size_t block = 0, node = 0;

    bool AtEnd() const { return block == blocks.size(); }
    const NodeSnapshot& Entry() const { return blocks[block]->nodes[node]; }
    void Next() {
        if (++node == blocks[block]->nodes.size()) {
            node = 0;
            ++block;
        }
    }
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
    ListCursor old{before.blocks()};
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

// How a message box was answered, from what it returned.
std::string AnswerText(int result) {
    switch (result) {
    case IDOK: return "answered with OK";
    case IDCANCEL: return "answered with Cancel";
    case IDABORT: return "answered with Abort";
    case IDRETRY: return "answered with Retry";
    case IDIGNORE: return "answered with Ignore";
    case IDYES: return "answered with Yes";
    case IDNO: return "answered with No";
    case IDTRYAGAIN: return "answered with Try Again";
    case IDCONTINUE: return "answered with Continue";
    case 0: return "closed without an answer";
    default: return "answered with button " + std::to_string(result);
    }
}

// What the host saw of a pick mode that was active before and after: entered
// again, or a click it kept going through. Whether the mode takes another
// click is the plug-in's to know, not the host's.
std::string PickModeSeen(const std::vector<Call>& calls, std::size_t from) {
    bool tested = false, accepting = false;
    for (std::size_t i = std::min(from, calls.size()); i < calls.size(); ++i) {
        if (calls[i].direction != Call::ToPlugin) continue;
        if (calls[i].name == "OnEnter") return "pick mode started again";
        tested = tested || calls[i].name == "TestHit";
        accepting = accepting || calls[i].name == "AcceptPick";
    }
    if (accepting) return "AcceptPick returned false: the pick mode stays active";
    if (tested) return "TestHit found nothing to pick: the pick mode stays active";
    return "";
}

}  // namespace

std::string LinkText(const LinkRecord& link) {
    const bool open = link.verb.empty() || link.verb == "open";
    return "link (recorded, not opened): " + link.url + (open ? "" : " (verb " + link.verb + ")");
}

std::string OwnerText(Host& host, HWND owner) {
    if (!owner) return "no owner";
    if (owner == host.PanelPage()) return "the panel";
    if (owner == host.MainWindowHandle()) return "the main window";
    if (owner == host.CommandPanel()) return "the command panel";
    return "another window";
}

std::string ViewText(Host& host, int index) {
    SimViewport& view = host.ViewportAt(index);
    std::string text = std::to_string(index) + " " + view.Label();
    if (view.Kind() == ViewKind::Camera && view.Camera()) text += " (through camera " + view.Camera()->Name() + ")";
    if (view.Kind() == ViewKind::Grid && view.GridNode()) text += " (grid " + view.GridNode()->Name() + ")";
    return text;
}

std::string DescribeNode(const HostSnapshot&, const NodeSnapshot& node) {
    return DescribeNode(node.name, node.facts, node.parameters, node.parameterCount);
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
    Scene& scene = host.GetScene();
    LastSnapshot& last = Last();
    const std::uint64_t now = ChangeClock();
    s.time = scene.Time();
    s.nodes = SnapshotNodes(scene, last, now);
    s.selection = SnapshotSelection(scene, last, now);
    last = {s.nodes, s.selection, now, s.time};
    s.activeViewport = host.ActiveViewportIndex();
    for (int i = 0; i < host.ViewportCount(); ++i) s.views.push_back(ViewText(host, i));
    s.grid = host.ActiveGrid() ? host.ActiveGrid()->Name() : "";
    s.pickActive = host.ActivePickMode() != nullptr;
    if (host.PanelPage()) s.utility = WindowText(host.PanelPage());
    s.panel = PanelState(host);
    s.messageBoxes = host.Modal().MessageBoxes().size();
    s.dialogs = host.Modal().Dialogs().size();
    s.links = host.Modal().Links().size();
    s.calls = host.Log().Calls().size();
    return s;
}

std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after) {
    std::vector<std::string> lines;
    const ModalRecorder& modal = host.Modal();

    for (std::size_t i = before.messageBoxes; i < modal.MessageBoxes().size(); ++i) {
        const MessageBoxRecord& box = modal.MessageBoxes()[i];
        lines.push_back("message box owned by " + OwnerText(host, box.owner) + ", caption " + QuotedText(box.caption) +
                        ": " + QuotedText(box.text) + " (" + AnswerText(box.result) + ")");
    }
    for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i) {
        const DialogRecord& d = modal.Dialogs()[i];
        std::string line = "dialog " + std::to_string(d.templateId) + " " + QuotedText(d.caption) + " owned by " +
                           OwnerText(host, d.owner);
        if (d.shown) {
            line += d.centredOverOwner ? ", centred over it" : ", not centred over it";
            line += ", closed by " + d.closedBy;
        } else {
            line += ", never shown";
        }
        lines.push_back(line + ", returned " + std::to_string(static_cast<long long>(d.result)));
    }
    for (std::size_t i = before.links; i < modal.Links().size(); ++i) lines.push_back(LinkText(modal.Links()[i]));

    if (before.utility != after.utility) {
        if (!before.utility.empty()) lines.push_back("panel page " + QuotedText(before.utility) + " closed");
        if (!after.utility.empty()) lines.push_back("panel page " + QuotedText(after.utility) + " opened");
    }

    // Nodes: made, removed, renamed, moved, turned, scaled, changed. Both
    // lists are in the order of the nodes' serials: one walk matches them,
    // and passes over the blocks they share, which hold nothing changed.
    std::vector<const NodeSnapshot*> removed;
    ListCursor old{before.nodes.blocks()};
    auto removedUpTo = [&](std::uint64_t serial) {
        for (; !old.AtEnd() && old.Entry().serial < serial; old.Next()) removed.push_back(&old.Entry());
    };
    for (const auto& block : after.nodes.blocks()) {
        removedUpTo(block->nodes.front().serial);
        if (!old.AtEnd() && old.node == 0 && old.blocks[old.block] == block) {
            ++old.block;
            continue;
        }
        for (const NodeSnapshot& n : block->nodes) {
            removedUpTo(n.serial);
            if (old.AtEnd() || old.Entry().serial != n.serial) {
                lines.push_back("made " + DescribeNode(after, n));
                for (const std::string& line : PickLines(host, n.node)) lines.push_back(line);
                continue;
            }
            const NodeSnapshot* was = &old.Entry();
            old.Next();
            if (was->name != n.name) lines.push_back("renamed " + was->name + " to " + n.name);
            std::vector<std::string> verbs;
            if (!(was->facts.transform == n.facts.transform)) {
                const TransformParts from = DecomposeTransform(was->facts.transform);
                const TransformParts to = DecomposeTransform(n.facts.transform);
                if (!Unchanged(from.position, to.position, 1e-4f)) verbs.push_back("moved");
                if (!Unchanged(from.rotationDegrees, to.rotationDegrees, 1e-3f)) verbs.push_back("turned");
                if (!Unchanged(from.scale, to.scale, 1e-5f)) verbs.push_back("scaled");
            }
            if (Resized(*was, n)) verbs.push_back("resized");
            if (!verbs.empty()) {
                std::string verb = verbs[0];
                for (std::size_t i = 1; i < verbs.size(); ++i) verb += (i + 1 == verbs.size() ? " and " : ", ") + verbs[i];
                lines.push_back(verb + " " + DescribeNode(after, n));
            }
            if (!SameKeys(*was, n)) lines.push_back(n.name + " has transform keys at " + KeysText(n));
        }
    }
    removedUpTo(UINT64_MAX);
    for (const NodeSnapshot* n : removed) lines.push_back("removed " + n->name);

    if (!SameSelection(before, after)) lines.push_back("selection: " + SelectionText(after.selection.get()));
    if (before.time != after.time) lines.push_back("time: " + std::to_string(after.time));
    if (before.grid != after.grid) lines.push_back("active grid: " + (after.grid.empty() ? "home grid" : after.grid));
    if (before.activeViewport != after.activeViewport)
        lines.push_back("active viewport: " + after.views[after.activeViewport]);
    for (std::size_t i = 0; i < after.views.size() && i < before.views.size(); ++i)
        if (before.views[i] != after.views[i]) {
            // A view's text starts with its index and a space.
            const std::size_t space = after.views[i].find(' ');
            lines.push_back("viewport " + after.views[i].substr(0, space) + " now shows " + after.views[i].substr(space + 1));
        }
    if (before.pickActive != after.pickActive) lines.push_back(after.pickActive ? "pick mode started" : "pick mode ended");
    if (before.pickActive && after.pickActive) {
        const std::string seen = PickModeSeen(host.Log().Calls(), before.calls);
        if (!seen.empty()) lines.push_back(seen);
    }

    for (const PanelControlSnapshot& c : after.panel) {
        bool same = false;
        for (const PanelControlSnapshot& o : before.panel)
            if (o.id == c.id && o.kind == c.kind) same = o.state == c.state;
        if (!same) lines.push_back(c.name + ": " + c.state);
    }

    // The host calls that show on screen.
    const auto& calls = host.Log().Calls();
    for (std::size_t i = before.calls; i < calls.size(); ++i) {
        const Call& call = calls[i];
        if (call.direction == Call::ToHost &&
            (call.name == "RedrawViewports" || call.name == "RedrawEverything" || call.name == "RunHostCommand"))
            lines.push_back("host call " + call.name + "(" + call.arguments + ")");
    }
    if (host.ViewportsOut() != 0)
        lines.push_back("warning: " + std::to_string(host.ViewportsOut()) + " viewport(s) acquired and not returned");
    return lines;
}

std::vector<std::string> PickLines(Host& host, const SimNode* node) {
    std::vector<std::string> lines;
    const Host::MadePick* pick = host.LastPick();
    if (!pick || pick->marker != node) return lines;
    lines.push_back("pick: " + DescribePickQuality(pick->quality));
    for (const std::string& callout : PickQualityCallouts(pick->quality)) lines.push_back("warning: " + callout);
    return lines;
}

std::vector<std::string> DescribeScene(Host& host) {
    std::vector<std::string> lines;
    Scene& scene = host.GetScene();
    lines.push_back("scene at time " + std::to_string(scene.Time()) + ", " + std::to_string(scene.Nodes().size()) +
                    " node(s):");
    const SimNode* marker = host.LastPick() ? host.LastPick()->marker : nullptr;
    for (const auto& node : scene.Nodes()) {
        lines.push_back("  " + DescribeNode(*node, scene.Time()));
        if (node.get() == marker)
            for (const std::string& line : PickLines(host, marker)) lines.push_back("    " + line);
    }
    std::vector<std::string> selected;
    for (SimNode* node : scene.Selection()) selected.push_back(node->Name());
    lines.push_back("selection: " + JoinNames(selected));
    lines.push_back("active grid: " + (host.ActiveGrid() ? host.ActiveGrid()->Name() : std::string("home grid")));
    for (int i = 0; i < host.ViewportCount(); ++i)
        lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + "viewport " + ViewText(host, i));
    return lines;
}

std::vector<std::string> DescribePanel(Host& host) {
    std::vector<std::string> lines;
    HWND page = host.PanelPage();
    if (!page) {
        lines.push_back("no panel page open");
        return lines;
    }
    lines.push_back("panel page " + QuotedText(WindowText(page)) + ":");
    for (const PanelControl& c : PanelControls(host)) lines.push_back("  " + ControlName(c) + ": " + c.state);
    return lines;
}

}  // namespace simhost
