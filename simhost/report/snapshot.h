#pragma once

// The host's state as values at one moment, taken before and after an
// action so that the report can tell what changed. A snapshot shares with
// the one before it whatever is still so.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "node_words.h"
#include "panel_controls.h"

namespace simhost {

// A node as values at the snapshot's time; its parameters and transform keys
// lie in the lists of the block that holds it.
struct NodeSnapshot {
    const SimNode* node = nullptr;
    std::uint64_t serial = 0;  // who it is (SimNode::Serial)
    std::string name;
    NodeFacts facts;
    const ParameterValue* parameters = nullptr;
    const TimeTick* keys = nullptr;
    std::uint32_t parameterCount = 0, keyCount = 0;
    bool timed = false;  // its values at another time may differ: a transform or parameter has keys at two times
};

// Consecutive nodes of the scene as a snapshot took them. A block is made
// once and then shared, unchanged, by every later snapshot that finds its
// nodes as they were: a snapshot of a scene where little changed makes
// blocks only where it did.
struct NodeBlock {
    std::vector<NodeSnapshot> nodes;
    std::vector<ParameterValue> parameters;
    std::vector<TimeTick> keys;
    std::uint64_t tick = 0;  // the change clock when it was made
    TimeTick time = 0;       // the scene's time it holds the values at
};

// The nodes of a snapshot, in the scene's order, which is that of their serials.
class NodeList {
public:
    using Blocks = std::vector<std::shared_ptr<const NodeBlock>>;
    NodeList() = default;
    explicit NodeList(Blocks blocks);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const NodeSnapshot& operator[](std::size_t i) const;
    const Blocks& blocks() const { return blocks_; }

    class const_iterator {
    public:
        const_iterator(const Blocks* blocks, std::size_t block) : blocks_(blocks), block_(block) {}
        const NodeSnapshot& operator*() const { return (*blocks_)[block_]->nodes[node_]; }
        const NodeSnapshot* operator->() const { return &**this; }
        const_iterator& operator++();
        bool operator==(const const_iterator& o) const { return block_ == o.block_ && node_ == o.node_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const Blocks* blocks_;
        std::size_t block_, node_ = 0;
    };
    const_iterator begin() const { return {&blocks_, 0}; }
    const_iterator end() const { return {&blocks_, blocks_.size()}; }

private:
    Blocks blocks_;  // none empty
    std::vector<std::size_t> starts_;  // the index of each block's first node
    std::size_t size_ = 0;
};

// Steps through a node list's entries, block by block.
struct NodeCursor {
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

// The names of the selection, in order, shared by the snapshots that find
// the same nodes selected under the same names. The names lie end to end in
// one text: a selection of a hundred thousand is two lists, not a hundred
// thousand strings.
struct SelectionSnapshot {
    std::vector<const SimNode*> nodes;
    std::string text;                // every name, end to end
    std::vector<std::uint32_t> ends;  // where each name ends in the text
    std::uint64_t tick = 0;           // the change clock when it was made

    std::size_t size() const { return ends.size(); }
    std::string_view Name(std::size_t i) const {
        const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(start, ends[i] - start);
    }
    bool SameNames(const SelectionSnapshot& o) const { return ends == o.ends && text == o.text; }
};

// What a viewport shows: its kind and label, and the camera it looks
// through or the grid it looks along, by name.
struct ViewSnapshot {
    ViewKind kind = ViewKind::Perspective;
    std::string label;                   // "Top", "Camera01", "Grid"
    std::optional<std::string> through;  // none for a view of its own
    // Where it looks from and how much it shows: what a zoom, pan or orbit
    // moves, beside what the view shows (==).
    Matrix3 worldToView;
    float orthoWidth = 0, fov = 0;
    int width = 0, height = 0;
    bool SameGeometry(const ViewSnapshot& o) const {
        return worldToView == o.worldToView && orthoWidth == o.orthoWidth && fov == o.fov;
    }
    bool operator==(const ViewSnapshot& o) const {
        return kind == o.kind && label == o.label && through == o.through;
    }
    bool operator!=(const ViewSnapshot& o) const { return !(*this == o); }
};
ViewSnapshot ViewOf(Host& host, int index);

struct PanelControlSnapshot {
    int id = 0;
    ControlKind kind = ControlKind::Other;
    std::string state;  // "\"Box01\"", "250 (disabled)", "checked"
    std::string name;     // "distance spinner (1036)"
    std::string caption;  // "distance spinner"
    std::string label;    // what calls it alone: "distance", "Create Point from 2 Camera Views"
    bool checked = false;
};

struct HostSnapshot {
    NodeList nodes;
    std::shared_ptr<const SelectionSnapshot> selection;
    TimeTick time = 0;
    int activeViewport = 0;
    std::vector<ViewSnapshot> views;  // one per viewport
    std::string grid;                 // the active grid's name, "" for the home grid
    bool pickActive = false;
    std::string utility;              // the open utility's page title, "" when closed
    std::vector<PanelControlSnapshot> panel;
    std::size_t messageBoxes = 0, dialogs = 0, links = 0, calls = 0;
    bool valid = false;  // taken, rather than made empty
};

HostSnapshot TakeSnapshot(Host& host);

}  // namespace simhost
