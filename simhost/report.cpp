/*
 * Puts the host's state, and what changed in it, into lines of text. The main path takes one
 * HostSnapshot before a step and one after it, and DescribeChanges compares the two. For message
 * boxes, dialogs, links and calls a snapshot holds only how many there were, so their new records
 * are read from the live host, which must still be the one the snapshots came from. DescribeScene
 * and DescribePanel tell the present state without a snapshot. Large snapshots leave their emptied
 * lists in a shared store, from which TakeSnapshot takes them again.
 */
#include "simhost/report.h"

#include <algorithm>
#include <cmath>

#include "hostsdk/controls.h"
#include "simhost/panel_controls.h"
#include "simhost/scene_file.h"
#include "simhost/window_text.h"

namespace simhost {

namespace {

// Equal values are near, infinities and values that are no number included:
// a node that stays where it was is not told as moved.
bool Near(float a, float b, float tolerance) {
    // The tolerance test alone would miss these cases: infinity minus infinity is NaN, and no
    // comparison with NaN holds.
    return a == b || std::fabs(a - b) <= tolerance || (std::isnan(a) && std::isnan(b));
}

// Each coordinate is held to the tolerance by itself; the distance between the points is not
// measured.
bool Near(const Point3& a, const Point3& b, float tolerance) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance) && Near(a.z, b.z, tolerance);
}

// A node's keys are a run in the snapshot's one list: with firstKey 3 and keyCount 2 they are
// keys[3] and keys[4]. A node without keys gives an empty text.
std::string KeysText(const HostSnapshot& s, const NodeSnapshot& n) {
    std::string text;
    for (std::uint32_t i = 0; i < n.keyCount; ++i) text += (text.empty() ? "" : ", ") + std::to_string(s.keys[n.firstKey + i]);
    return text;
}

bool SameKeys(const HostSnapshot& a, const NodeSnapshot& x, const HostSnapshot& b, const NodeSnapshot& y) {
    // Each run is found through its own snapshot's offsets, as the same node may start elsewhere
    // once others before it gained or lost keys. With both ends given, runs of different length
    // compare as unequal.
    return std::equal(a.keys.begin() + x.firstKey, a.keys.begin() + x.firstKey + x.keyCount,
                      b.keys.begin() + y.firstKey, b.keys.begin() + y.firstKey + y.keyCount);
}

std::string ParametersText(const HostSnapshot& s, const NodeSnapshot& n) {
    // The address is made from data() and not from an element: for a node without parameters the
    // offset may equal the list's size, where no element exists.
    return ParametersText(n.facts, s.parameters.data() + n.firstParameter, n.parameterCount);
}

// Whether the line would show other parameters: the values first, the words
// only where the values differ (a change below the printed digits is none).
bool Resized(const HostSnapshot& a, const NodeSnapshot& x, const HostSnapshot& b, const NodeSnapshot& y) {
    const bool sameValues =
        x.facts.hasObject == y.facts.hasObject && x.facts.shownKind == y.facts.shownKind &&
        x.facts.meshPoints == y.facts.meshPoints &&
        std::equal(a.parameters.begin() + x.firstParameter, a.parameters.begin() + x.firstParameter + x.parameterCount,
                   b.parameters.begin() + y.firstParameter, b.parameters.begin() + y.firstParameter + y.parameterCount);
    // Texts are built for nodes whose values differ and for no others, which spares two strings
    // for each unchanged node of a large scene.
    return !sameValues && ParametersText(a, x) != ParametersText(b, y);
}

std::string JoinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// The controls whose changes the report tells: labels, spinners and check buttons.
std::vector<PanelControlSnapshot> PanelState(Host& host) {
    // The name is stored beside the state, so a change can be told later from the snapshot alone.
    // DescribePanel lists controls of every kind; this filter serves the comparison only.
    std::vector<PanelControlSnapshot> controls;
    for (const PanelControl& c : PanelControls(host))
        if (c.kind == "label" || c.kind == "spinner" || c.kind == "check button")
            controls.push_back({c.id, c.kind, c.state, ControlName(c)});
    return controls;
}

// The long lists of snapshots gone, for the next ones: at 100,000 nodes a
// snapshot's lists fill some 20 MB, which the system would otherwise find,
// clear and hand over page by page for every snapshot.
struct SpareLists {
    std::vector<NodeSnapshot> nodes;
    std::vector<ParameterValue> parameters;
    std::vector<TimeTick> keys;
    std::vector<std::string> selection;
};
constexpr std::size_t kSpareSets = 2;        // a report's before and after
constexpr std::size_t kWorthKeeping = 1024;  // nodes; smaller lists cost nothing to make

// Filled by the destructor of HostSnapshot and emptied by TakeSnapshot, one set at a time from the
// back.
std::vector<SpareLists>& Spares() {
    static auto* spares = new std::vector<SpareLists>;  // never destroyed: no order at exit to mind
    return *spares;
}

// How a message box was answered, from what it returned.
std::string AnswerText(int result) {
    // A value without a case of its own is still told by number: 8 gives "answered with button 8".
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
    // The log does not give the outcome here; it is inferred. The caller asks only when the mode
    // is active on both sides, so an AcceptPick call that did not end it is taken to have returned
    // false, and TestHit calls without an AcceptPick to have found nothing. AcceptPick is
    // therefore looked at first, and OnEnter outranks both.
    bool tested = false, accepting = false;
    // When the log is now shorter than `from`, the start is moved to its end and nothing is read.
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

// Keeps a text of several lines on one report line: a line feed becomes a backslash and an n, and
// a quote inside gets a backslash. Other characters, backslashes included, pass unchanged.
std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '\n') quoted += "\\n";
        else if (ch == '\r') quoted += "\\r";
        else if (ch == '"') quoted += "\\\"";
        else quoted += ch;
    }
    return quoted + "\"";
}

std::string LinkText(const LinkRecord& link) {
    // An empty verb counts as "open", and neither is mentioned; another verb, such as "print", is
    // added in brackets.
    const bool open = link.verb.empty() || link.verb == "open";
    return "link (recorded, not opened): " + link.url + (open ? "" : " (verb " + link.verb + ")");
}

std::string OwnerText(Host& host, HWND owner) {
    // This test has to come first: with no page open, PanelPage may be null too, and a missing
    // owner would then be reported as the panel.
    if (!owner) return "no owner";
    if (owner == host.PanelPage()) return "the panel";
    if (owner == host.MainWindowHandle()) return "the main window";
    if (owner == host.CommandPanel()) return "the command panel";
    return "another window";
}

std::string ViewText(Host& host, int index) {
    SimViewport& view = host.ViewportAt(index);
    // The index and one space must stay at the front, as DescribeChanges cuts the text at its
    // first space. The camera or grid is named only when the view's kind calls for it and a node
    // is set.
    std::string text = std::to_string(index) + " " + view.Label();
    if (view.Kind() == ViewKind::Camera && view.Camera()) text += " (through camera " + view.Camera()->Name() + ")";
    if (view.Kind() == ViewKind::Grid && view.GridNode()) text += " (grid " + view.GridNode()->Name() + ")";
    return text;
}

std::string DescribeNode(const HostSnapshot& snapshot, const NodeSnapshot& node) {
    return DescribeNode(node.name, node.facts, snapshot.parameters.data() + node.firstParameter, node.parameterCount);
}

HostSnapshot::~HostSnapshot() {
    // The nodes' capacity decides for all four lists, and at most kSpareSets sets are kept; beyond
    // that the lists are freed in the usual way.
    if (nodes.capacity() < kWorthKeeping || Spares().size() >= kSpareSets) return;
    // clear() destroys the elements but keeps the memory, which is what the next snapshot wants.
    // It also means TakeSnapshot can append to these lists without emptying them first.
    nodes.clear();
    parameters.clear();
    keys.clear();
    selection.clear();
    Spares().push_back({std::move(nodes), std::move(parameters), std::move(keys), std::move(selection)});
}

HostSnapshot TakeSnapshot(Host& host) {
    HostSnapshot s;
    Scene& scene = host.GetScene();
    // A small scene does not take a spare set, so the large lists stay available for a snapshot
    // that needs them.
    if (!Spares().empty() && scene.Nodes().size() >= kWorthKeeping) {
        SpareLists& spare = Spares().back();
        s.nodes = std::move(spare.nodes);
        s.parameters = std::move(spare.parameters);
        s.keys = std::move(spare.keys);
        s.selection = std::move(spare.selection);
        // Only now, after the four moves: `spare` refers to the element removed here.
        Spares().pop_back();
    }
    s.time = scene.Time();
    s.nodes.reserve(scene.Nodes().size());
    // Three parameters a node is an estimate to avoid regrowth, not a limit.
    s.parameters.reserve(scene.Nodes().size() * 3);
    s.keys.reserve(scene.Nodes().size());
    for (const auto& node : scene.Nodes()) {
        NodeSnapshot& n = s.nodes.emplace_back();
        // The pointer serves to recognise a node. In an older snapshot the node may be gone, so
        // DescribeChanges uses the pointers of the later snapshot only and matches nodes by
        // serial.
        n.node = node.get();
        n.serial = node->Serial();
        n.name = node->Name();
        // Both offsets must be noted before FactsOf, which appends this node's parameters and keys
        // to the shared lists; the counts are what it added. If the list holds 5 parameters and
        // the node brings 2, firstParameter is 5 and parameterCount 2.
        n.firstParameter = std::uint32_t(s.parameters.size());
        n.firstKey = std::uint32_t(s.keys.size());
        n.facts = FactsOf(*node, s.time, s.parameters, &s.keys);
        n.parameterCount = std::uint32_t(s.parameters.size()) - n.firstParameter;
        n.keyCount = std::uint32_t(s.keys.size()) - n.firstKey;
    }
    // Names are kept and not pointers, so the selection can be told even after a node is gone.
    // Renaming a selected node therefore counts as a change of selection as well.
    s.selection.reserve(scene.Selection().size());
    for (SimNode* node : scene.Selection()) s.selection.push_back(node->Name());
    s.activeViewport = host.ActiveViewportIndex();
    for (int i = 0; i < host.ViewportCount(); ++i) s.views.push_back(ViewText(host, i));
    // Empty stands for the home grid, and DescribeChanges puts it into those words.
    s.grid = host.ActiveGrid() ? host.ActiveGrid()->Name() : "";
    s.pickActive = host.ActivePickMode() != nullptr;
    if (host.PanelPage()) s.utility = WindowText(host.PanelPage());
    s.panel = PanelState(host);
    // These four counts mark where the next records will start. That works as long as the lists
    // only grow between the two snapshots.
    s.messageBoxes = host.Modal().MessageBoxes().size();
    s.dialogs = host.Modal().Dialogs().size();
    s.links = host.Modal().Links().size();
    s.calls = host.Log().Calls().size();
    return s;
}

// The order of the lines is fixed by the order of the blocks below: boxes, dialogs and links, then
// the panel page, the nodes, the scene's settings and views, the controls and last the host calls.
std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after) {
    std::vector<std::string> lines;
    const ModalRecorder& modal = host.Modal();

    // Runs to the end of the live list and not to the later snapshot's count, so a box shown since
    // that snapshot is told too.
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

    // Pages are told apart by title. When one replaces another, both lines appear, the closing
    // first.
    if (before.utility != after.utility) {
        if (!before.utility.empty()) lines.push_back("panel page " + QuotedText(before.utility) + " closed");
        if (!after.utility.empty()) lines.push_back("panel page " + QuotedText(after.utility) + " opened");
    }

    // Nodes: made, removed, renamed, moved, turned, scaled, changed. Both
    // lists are in the order of the nodes' serials: one walk matches them.
    std::vector<const NodeSnapshot*> removed;
    // Index of the first earlier node not yet matched. With serials 1, 2, 4 before and 1, 4, 5
    // after: 1 matches, 2 is passed over as removed when 4 comes up, 4 matches and 5 is new. This
    // holds only while both lists rise by serial.
    std::size_t next = 0;
    for (const NodeSnapshot& n : after.nodes) {
        while (next < before.nodes.size() && before.nodes[next].serial < n.serial) removed.push_back(&before.nodes[next++]);
        // The end test must stand first, or the serial would be read past the last earlier node.
        if (next == before.nodes.size() || before.nodes[next].serial != n.serial) {
            lines.push_back("made " + DescribeNode(after, n));
            for (const std::string& line : PickLines(host, n.node)) lines.push_back(line);
            continue;
        }
        const NodeSnapshot* old = &before.nodes[next++];
        if (old->name != n.name) lines.push_back("renamed " + old->name + " to " + n.name);
        std::vector<std::string> verbs;
        // An exact comparison first, so that unmoved nodes are not decomposed. The tolerances then
        // keep rounding in the decomposition from being told as a change; a transform may differ
        // and still yield no verb.
        if (!(old->facts.transform == n.facts.transform)) {
            const TransformParts was = DecomposeTransform(old->facts.transform);
            const TransformParts is = DecomposeTransform(n.facts.transform);
            if (!Near(was.position, is.position, 1e-4f)) verbs.push_back("moved");
            if (!Near(was.rotationDegrees, is.rotationDegrees, 1e-3f)) verbs.push_back("turned");
            if (!Near(was.scale, is.scale, 1e-5f)) verbs.push_back("scaled");
        }
        if (Resized(before, *old, after, n)) verbs.push_back("resized");
        if (!verbs.empty()) {
            std::string verb = verbs[0];
            // Commas between the verbs and "and" before the last: "moved, turned and scaled".
            for (std::size_t i = 1; i < verbs.size(); ++i) verb += (i + 1 == verbs.size() ? " and " : ", ") + verbs[i];
            lines.push_back(verb + " " + DescribeNode(after, n));
        }
        // Asked apart from the verbs, as keys can change while the transform at the present time
        // stays the same.
        if (!SameKeys(before, *old, after, n)) lines.push_back(n.name + " has transform keys at " + KeysText(after, n));
    }
    while (next < before.nodes.size()) removed.push_back(&before.nodes[next++]);
    // Told after the made and changed nodes. The name comes from the earlier snapshot, as the node
    // itself no longer exists in the scene.
    for (const NodeSnapshot* n : removed) lines.push_back("removed " + n->name);

    if (before.selection != after.selection) lines.push_back("selection: " + JoinNames(after.selection));
    if (before.time != after.time) lines.push_back("time: " + std::to_string(after.time));
    if (before.grid != after.grid) lines.push_back("active grid: " + (after.grid.empty() ? "home grid" : after.grid));
    if (before.activeViewport != after.activeViewport)
        lines.push_back("active viewport: " + after.views[after.activeViewport]);
    for (std::size_t i = 0; i < after.views.size() && i < before.views.size(); ++i)
        if (before.views[i] != after.views[i]) {
            // A view's text starts with its index and a space.
            const std::size_t space = after.views[i].find(' ');
            // A view text "1 Front" becomes "viewport 1 now shows Front".
            lines.push_back("viewport " + after.views[i].substr(0, space) + " now shows " + after.views[i].substr(space + 1));
        }
    if (before.pickActive != after.pickActive) lines.push_back(after.pickActive ? "pick mode started" : "pick mode ended");
    if (before.pickActive && after.pickActive) {
        // Only calls logged since the earlier snapshot count, so an older click is not told again.
        const std::string seen = PickModeSeen(host.Log().Calls(), before.calls);
        if (!seen.empty()) lines.push_back(seen);
    }

    for (const PanelControlSnapshot& c : after.panel) {
        // Stays false when the earlier snapshot has no control with this id and kind, so a newly
        // opened page has the state of its controls told once.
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
    // Looks at the present count and not at a change, so the warning comes back in each report
    // until the viewports are returned.
    if (host.ViewportsOut() != 0)
        lines.push_back("warning: " + std::to_string(host.ViewportsOut()) + " viewport(s) acquired and not returned");
    return lines;
}

std::vector<std::string> PickLines(Host& host, const SimNode* node) {
    std::vector<std::string> lines;
    const Host::MadePick* pick = host.LastPick();
    // Only the last pick is known, and it belongs to one node. For any other node the result is
    // empty, so callers can ask for each new node without a test. The node is only compared, never
    // followed.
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
    // Null when there was no pick; no node in the loop equals it then, and PickLines is not
    // called.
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
    // A star marks the active viewport; the others get two spaces, so the texts line up.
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
