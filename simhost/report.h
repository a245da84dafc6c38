#pragma once

// What a session report says: the host's state taken before and after an
// action, and the differences told in plain words.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/host.h"
#include "simhost/scene_file.h"

namespace simhost {

// A node as values at the snapshot's time; its parameters and transform keys
// are runs of the snapshot's shared lists.
struct NodeSnapshot {
    const SimNode* node = nullptr;
    std::uint64_t serial = 0;  // who it is (SimNode::Serial)
    std::string name;
    NodeFacts facts;
    std::uint32_t firstParameter = 0, parameterCount = 0;
    std::uint32_t firstKey = 0, keyCount = 0;
};

struct PanelControlSnapshot {
    int id = 0;
    std::string kind;   // "label", "spinner", "check button"
    std::string state;  // "\"Box01\"", "250 (disabled)", "checked"
    std::string name;   // "distance spinner (1036)"
};

struct HostSnapshot {
    HostSnapshot() = default;
    HostSnapshot(const HostSnapshot&) = default;
    HostSnapshot(HostSnapshot&&) = default;
    HostSnapshot& operator=(const HostSnapshot&) = default;
    HostSnapshot& operator=(HostSnapshot&&) = default;
    ~HostSnapshot();  // hands its long lists on to the next snapshot

    std::vector<NodeSnapshot> nodes;  // in the scene's order, which is that of their serials
    std::vector<ParameterValue> parameters;
    std::vector<TimeTick> keys;
    std::vector<std::string> selection;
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
std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after);

// "0 Top", "3 Camera01 (through camera Camera01)", "1 Grid (grid OculaportGrid)".
std::string ViewText(Host& host, int index);
// Who owns a box, in words: "the panel", "the main window", "no owner".
std::string OwnerText(Host& host, HWND owner);
// "link (recorded, not opened): URL": a link is never handed to a browser.
std::string LinkText(const LinkRecord& link);
// A text with its line breaks written as \n, in double quotes.
std::string QuotedText(const std::string& text);

// The lines about the last pick when `node` is the node it made, none
// otherwise: "pick: lines of sight miss by ...", then any warnings.
std::vector<std::string> PickLines(Host& host, const SimNode* node);

// The lines of `print scene`: every node, the selection, the time, the views.
std::vector<std::string> DescribeScene(Host& host);
// The lines of `print panel`: every control of the open page, by name, and its state.
std::vector<std::string> DescribePanel(Host& host);

}  // namespace simhost
