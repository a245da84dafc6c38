#pragma once

// The words for what changed between two snapshots of the host.

#include <cstddef>
#include <string>
#include <vector>

#include "host.h"
#include "snapshot.h"

namespace simhost {

// The report lines for what changed from `before` to `after`, in the order
// a reader wants them: boxes and links first, then the scene, views, panel.
// A selection of more than NamesShown nodes is told by its first names and
// how many more, and so is a change that many nodes share ("turned
// 100,000 nodes: ...").
std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after);
constexpr std::size_t NamesShown = 20;

// A line of those, with what it tells where a reader words some of them
// otherwise (the window speaks of a pick the plug-in did not take, and of
// the host commands it ran, in its own words).
struct ChangeLine {
    enum class Kind {
        Plain,
        PickClickNotTaken,  // the pick mode went on past a click the plug-in did not take
        PickNothingHit,     // the pick mode went on past a click that hit nothing
        PickStarted,        // a pick mode started, ended or started again: `detail` "started", "ended", "again"
        HostCall,           // a call the report lists: `call` and its `arguments`
        HostCommand,        // the plug-in ran host command `count`
        ActiveView,         // `view` became the active one
        ViewShown,          // `view` shows another view
        ViewMoved,          // `view` was zoomed, panned or orbited
        ViewResized,        // `view`'s window has another size
        Warning,            // something a person should look at twice: `detail`
        PickMeasure,        // how well the two clicks of a pick met
        Undone,             // what an undo or redo put back (said by the action)
        NodeMade,           // `subject` is the node's name
        NodeRemoved,
        NodeChanged,        // `detail`: "moved", "turned and resized", ...; `moved` when its position changed
        NodeRenamed,        // `subject` the new name, `detail` the old
        NodesGrouped,       // `count` nodes that one change befell, `detail` its verb
        Selection,          // `count` nodes selected, the first `subject`
        Time,
        ActiveGrid,         // `subject` the grid's name, "" for the home grid
        PanelPage,          // `subject` the page's title, `detail` "opened" or "closed"
        PanelControl,       // `control` of the page: `subject` its caption, `detail` its state
        MessageBox,         // `subject` its caption, `detail` its text
        Dialog,             // `subject` its caption
        Link,               // `subject` the address
    };
    ChangeLine(std::string text, Kind kind = Kind::Plain) : kind(kind), text(std::move(text)) {}

    Kind kind;
    std::string text;
    std::string call, arguments;
    int view = -1;                // the viewport a view line is about
    std::string subject, detail;  // what the kinds above say they hold
    std::size_t count = 0;
    ControlKind control = ControlKind::Other;
    bool on = false;     // a check button pressed in
    bool moved = false;  // a node's position changed
};
std::vector<ChangeLine> DescribeChangeLines(Host& host, const HostSnapshot& before, const HostSnapshot& after);
constexpr std::size_t SelectionNamesShown = NamesShown;

// The report's line about a node as the snapshot holds it (DescribeNode's words).
std::string DescribeNode(const HostSnapshot& snapshot, const NodeSnapshot& node);
// "Camera01 (through camera Camera01)", "Grid (grid OculaportGrid)", "Top".
std::string ViewWords(const ViewSnapshot& view);
// Who owns a box, in words: "the panel", "the main window", "no owner".
std::string OwnerText(Host& host, HWND owner);
// "link (recorded, not opened): URL": a link is never handed to a browser.
std::string LinkText(const LinkRecord& link);
// What the host saw of a pick mode that was active before an action and
// after it, from the calls into the plug-in since `from`.
enum class PickModeSeen {
    Nothing,
    StartedAgain,  // OnEnter: it was entered again
    ClickNotTaken, // AcceptPick returned false, and the mode goes on
    NothingHit,    // TestHit found nothing to pick
};
PickModeSeen PickModeSeenSince(const CallLog& log, std::size_t from);

// The lines about the last pick when `node` is the node it made, none
// otherwise: "pick: lines of sight miss by ...", then any warnings.
std::vector<std::string> PickLines(Host& host, const SimNode* node);
std::vector<ChangeLine> PickChangeLines(Host& host, const SimNode* node);

}  // namespace simhost
