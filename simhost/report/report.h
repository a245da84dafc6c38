#pragma once

// What a session report says: the host's state taken before and after an
// action, and the differences told in plain words.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "node_words.h"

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

struct PanelControlSnapshot {
    int id = 0;
    std::string kind;   // "label", "spinner", "check button"
    std::string state;  // "\"Box01\"", "250 (disabled)", "checked"
    std::string name;   // "distance spinner (1036)"
};

struct HostSnapshot {
    NodeList nodes;
    std::shared_ptr<const SelectionSnapshot> selection;
    TimeTick time = 0;
    int activeViewport = 0;
    std::vector<std::string> views;  // one per viewport, as ViewText gives it
    std::string grid;                 // the active grid's name, "" for the home grid
    bool pickActive = false;
    std::string utility;              // the open utility's page title, "" when closed
    std::vector<PanelControlSnapshot> panel;
    std::size_t messageBoxes = 0, dialogs = 0, links = 0, calls = 0;
};

HostSnapshot TakeSnapshot(Host& host);
// The report's line about a node as the snapshot holds it (DescribeNode's words).
std::string DescribeNode(const HostSnapshot& snapshot, const NodeSnapshot& node);

// The report lines for what changed from `before` to `after`, in the order
// a reader wants them: boxes and links first, then the scene, views, panel.
// A selection of more than SelectionNamesShown nodes is told by its first
// names and how many more.
std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after);
constexpr std::size_t SelectionNamesShown = 20;

// "0 Top", "3 Camera01 (through camera Camera01)", "1 Grid (grid OculaportGrid)".
std::string ViewText(Host& host, int index);
// Who owns a box, in words: "the panel", "the main window", "no owner".
std::string OwnerText(Host& host, HWND owner);
// "link (recorded, not opened): URL": a link is never handed to a browser.
std::string LinkText(const LinkRecord& link);

// The lines about the last pick when `node` is the node it made, none
// otherwise: "pick: lines of sight miss by ...", then any warnings.
std::vector<std::string> PickLines(Host& host, const SimNode* node);

// The lines of `print scene`: every node, the selection, the time, the views.
std::vector<std::string> DescribeScene(Host& host);
// The lines of `print panel`: every control of the open page, by name, and its state.
std::vector<std::string> DescribePanel(Host& host);

}  // namespace simhost
