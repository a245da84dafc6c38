/*
 * Turns two snapshots of the host into report lines, each with its text and the values behind it.
 * DescribeChangeLines runs one helper per subject, and they append to one shared list, so the
 * order of the calls is the order of the report. Nodes, selection, time, grid, views and panel are
 * compared between the snapshots. Boxes, links and logged calls come from the live host, starting
 * at the counts the earlier snapshot holds, so the lines should be asked for before the host
 * records anything more. The functions that return plain strings keep just the text of the same
 * lines.
 */
#include "change_words.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "text.h"

namespace simhost {

namespace {

using Lines = std::vector<ChangeLine>;

// Times are joined by commas in the order the snapshot holds them: keys at 0 and 160 give "0,
// 160", no keys give an empty text.
std::string KeysText(const NodeSnapshot& n) {
    std::string text;
    for (std::uint32_t i = 0; i < n.keyCount; ++i) text += (text.empty() ? "" : ", ") + std::to_string(n.keys[i]);
    return text;
}

// Both ends of both runs are passed, so runs of different length are unequal: a key added at the
// end counts as a change though all the earlier ones match.
bool SameKeys(const NodeSnapshot& x, const NodeSnapshot& y) {
    return std::equal(x.keys, x.keys + x.keyCount, y.keys, y.keys + y.keyCount);
}

std::string ParametersText(const NodeSnapshot& n) { return ParametersText(n.facts, n.parameters, n.parameterCount); }

// Whether the line would show other parameters: the values first, the words
// only where the values differ (a change below the printed digits is none).
bool Resized(const NodeSnapshot& x, const NodeSnapshot& y) {
    // Values are compared before any text is built, so an untouched node costs no formatting. The
    // kind and the mesh's point count belong to the test because ParametersText words them too.
    const bool sameValues = x.facts.hasObject == y.facts.hasObject && x.facts.shownKind == y.facts.shownKind &&
                            x.facts.meshPoints == y.facts.meshPoints &&
                            std::equal(x.parameters, x.parameters + x.parameterCount, y.parameters,
                                       y.parameters + y.parameterCount);
    return !sameValues && ParametersText(x) != ParametersText(y);
}

// 99980 as "99,980".
std::string GroupedDigits(std::size_t number) {
    // The commas go in from the right, so an insertion never shifts a place still to be visited.
    // For 1234567, i is 7 and gives "1234,567", then 4 and gives "1,234,567", then 1 and the loop
    // ends. Three digits or fewer stay as they are.
    std::string digits = std::to_string(number);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

// The first names of a long list, then how many more: a person reads the
// count, not a hundred thousand names.
template <typename NameAt>
std::string FirstNames(std::size_t count, NameAt name) {
    // `name` is called for the first NamesShown indices at most, however large the count. With 25
    // names, 20 are written and ", ... and 5 more" follows; with exactly 20 there is no tail.
    std::string text;
    for (std::size_t i = 0; i < count && i < NamesShown; ++i) {
        if (i) text += ", ";
        text += name(i);
    }
    if (count > NamesShown) text += ", ... and " + GroupedDigits(count - NamesShown) + " more";
    return text;
}

// How a message box was answered, from what it returned.
std::string AnswerText(int result) {
    // Zero is dealt with before the button names are looked up. A result that ButtonName has no
    // word for is still reported, by its number.
    if (result == 0) return "closed without an answer";
    if (const char* button = ButtonName(result)) return "answered with " + std::string(button);
    return "answered with button " + std::to_string(result);
}

// Message boxes, dialogs and links, as they came.
void ModalLines(Host& host, const HostSnapshot& before, Lines& lines) {
    // The counts in `before` are indices of the first records made after it, so the loops below
    // tell just the new ones. The upper ends are the recorder's present sizes, not the counts in
    // `after`.
    const ModalRecorder& modal = host.Modal();
    for (std::size_t i = before.messageBoxes; i < modal.MessageBoxes().size(); ++i) {
        const MessageBoxRecord& box = modal.MessageBoxes()[i];
        ChangeLine line("message box owned by " + OwnerText(host, box.owner) + ", caption " + QuotedText(box.caption) +
                            ": " + QuotedText(box.text) + " (" + AnswerText(box.result) + ")",
                        ChangeLine::Kind::MessageBox);
        // The caption and text go in unquoted, line breaks and all; only the report's wording has
        // them escaped.
        line.subject = box.caption;
        line.detail = box.text;
        lines.push_back(std::move(line));
    }
    for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i) {
        const DialogRecord& d = modal.Dialogs()[i];
        std::string line = "dialog " + std::to_string(d.templateId) + " " + QuotedText(d.caption) + " owned by " +
                           OwnerText(host, d.owner);
        // Centring and the way of closing are told just for a dialog that was shown. The returned
        // value is told in both cases.
        if (d.shown) {
            line += d.centredOverOwner ? ", centred over it" : ", not centred over it";
            line += ", closed by " + ClosedByWords(d);
        } else {
            line += ", never shown";
        }
        ChangeLine told(line + ", returned " + std::to_string(static_cast<long long>(d.result)), ChangeLine::Kind::Dialog);
        told.subject = d.caption;
        lines.push_back(std::move(told));
    }
    for (std::size_t i = before.links; i < modal.Links().size(); ++i) {
        ChangeLine line(LinkText(modal.Links()[i]), ChangeLine::Kind::Link);
        line.subject = modal.Links()[i].url;
        lines.push_back(std::move(line));
    }
}

void PageLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    // Pages are told apart by title alone. When one page replaces another, both titles are
    // non-empty and two lines come out, the closing first.
    if (before.utility == after.utility) return;
    auto page = [&](const std::string& title, const char* what) {
        ChangeLine line("panel page " + QuotedText(title) + " " + what, ChangeLine::Kind::PanelPage);
        line.subject = title;
        line.detail = what;
        lines.push_back(std::move(line));
    };
    if (!before.utility.empty()) page(before.utility, "closed");
    if (!after.utility.empty()) page(after.utility, "opened");
}

// The lines about nodes, in the scene's order. A change that more than
// NamesShown nodes share is one line, where its first node's would be; so
// are more than NamesShown nodes made, or removed.
class NodeLines {
public:
    // Feed it each node once, then call AddTo. It keeps references to the host and the snapshot,
    // and groups keep pointers to node names, so both snapshots must stay alive and unchanged
    // until AddTo is done.
    NodeLines(Host& host, const HostSnapshot& after) : host_(host), after_(after) {}

    // The node is counted before Told is asked, so the 21st node made is the first to return here,
    // and from then on no node is described in full. The 20 lines already stored are dropped in
    // AddTo in favour of the group's one line.
    void Made(const NodeSnapshot& n) {
        const std::size_t group = Grouped("made", {}, n);
        if (Told(group)) return;
        Say("made " + DescribeNode(after_, n), group, true, ChangeLine::Kind::NodeMade, n.name);
        // Pick lines join the node's group, so they vanish with its line if the group grows too
        // long. They pass false for `first` because the group may still hold one name here, and a
        // second entry marked first would print the summary twice.
        for (ChangeLine& line : PickChangeLines(host_, n.node)) Say(std::move(line.text), group, false, line.kind);
    }
    // One node can give up to three lines: its new name, its change and its keys. Only the change
    // is grouped; renames and keys differ from node to node and are told for each.
    void Changed(const NodeSnapshot& was, const NodeSnapshot& n) {
        if (was.name != n.name) Say("renamed " + was.name + " to " + n.name, ChangeLine::Kind::NodeRenamed, n.name, was.name);
        ChangeVerbs verbs = TransformChange(was.facts.transform, n.facts.transform);
        // Resizing joins the transform's verbs before grouping, so a node both turned and resized
        // falls into the group "turned and resized" and not into two groups.
        if (Resized(was, n)) verbs.Add(ChangeVerbs::Resized);
        if (!verbs.Empty()) {
            const std::size_t group = Grouped(verbs.Text(), verbs, n);
            if (!Told(group)) {
                Say(verbs.Text() + " " + DescribeNode(after_, n), group, true, ChangeLine::Kind::NodeChanged, n.name,
                    verbs.Text());
                // This marks the entry that Say has just appended, so nothing may be said between
                // the two.
                entries_.back().moved = (verbs.verbs & ChangeVerbs::Moved) != 0;
            }
        }
        if (!SameKeys(was, n)) Say(n.name + " has transform keys at " + KeysText(n), ChangeLine::Kind::Plain, n.name, "");
    }
    void Removed(const NodeSnapshot& n) {
        const std::size_t group = Grouped("removed", {}, n);
        if (!Told(group)) Say("removed " + n.name, group, true, ChangeLine::Kind::NodeRemoved, n.name);
    }

    // Entries come out in the order they were said. An ungrouped entry, or one of a group of up to
    // NamesShown nodes, passes through as it is; of a larger group, the entry marked first becomes
    // the summary and the others are skipped. The strings are moved out of the entries, so this
    // can be called only once.
    void AddTo(Lines& lines) {
        for (Entry& entry : entries_) {
            const Group* group = entry.group < 0 ? nullptr : &groups_[std::size_t(entry.group)];
            if (!group || group->names.size() <= NamesShown) {
                ChangeLine line(std::move(entry.line), entry.kind);
                line.subject = std::move(entry.subject);
                line.detail = std::move(entry.detail);
                line.moved = entry.moved;
                lines.push_back(std::move(line));
            } else if (entry.first) {
                ChangeLine line(group->verb + " " + GroupedDigits(group->names.size()) + " nodes: " +
                                    FirstNames(group->names.size(), [&](std::size_t i) { return *group->names[i]; }),
                                ChangeLine::Kind::NodesGrouped);
                line.count = group->names.size();
                line.subject = *group->names[0];
                line.detail = group->verb;
                lines.push_back(std::move(line));
            }
        }
    }

private:
    // Both Say overloads fill this by position, so a field added or moved here must be matched in
    // their brace lists.
    struct Entry {
        std::string line;  // none past the first NamesShown of a group
        int group = -1;    // the group it tells, if any
        bool first = false;
        ChangeLine::Kind kind = ChangeLine::Kind::Plain;
        std::string subject, detail;
        bool moved = false;
    };
    // Nodes that one change befell: "turned", "made", "removed".
    struct Group {
        std::string verb;
        ChangeVerbs verbs;
        std::vector<const std::string*> names;  // the snapshots', which outlive this
    };

    // For lines outside any group: the index -1 makes AddTo keep them whatever the number of
    // nodes.
    void Say(std::string line, ChangeLine::Kind kind, std::string subject, std::string detail) {
        entries_.push_back({std::move(line), -1, false, kind, std::move(subject), std::move(detail)});
    }
    void Say(std::string line, std::size_t group, bool first = true, ChangeLine::Kind kind = ChangeLine::Kind::Plain,
             std::string subject = {}, std::string detail = {}) {
        // An entry is first when its group holds just one name, which works because Grouped has
        // already counted the node. With the second node the size is 2 and the mark stays off.
        entries_.push_back({std::move(line), int(group), first && groups_[group].names.size() == 1, kind,
                            std::move(subject), std::move(detail)});
    }
    // The node counted in its group; the group's index.
    std::size_t Grouped(const std::string& verb, const ChangeVerbs& verbs, const NodeSnapshot& n) {
        // A linear search is enough, since there are few groups: "made", "removed" and at most the
        // 15 combinations of the four change verbs. An index is returned, not a reference, because
        // adding a group may move the others in memory.
        auto it = std::find_if(groups_.begin(), groups_.end(),
                               [&](const Group& g) { return g.verb == verb && g.verbs == verbs; });
        if (it == groups_.end()) it = groups_.insert(groups_.end(), Group{verb, verbs, {}});
        it->names.push_back(&n.name);
        return std::size_t(it - groups_.begin());
    }
    // Past its first NamesShown nodes a group's nodes are told by its one line.
    bool Told(std::size_t group) const { return groups_[group].names.size() > NamesShown; }

    Host& host_;
    const HostSnapshot& after_;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
};

// Nodes made, removed, renamed, moved, turned, scaled, changed. Both lists
// are in the order of the nodes' serials: one walk matches them, and passes
// over the blocks they share, which hold nothing changed.
void NodeChangeLines(Host& host, const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    // Removed nodes are gathered during the walk and told after it, so their lines follow those of
    // all made and changed nodes.
    NodeLines told(host, after);
    std::vector<const NodeSnapshot*> removed;
    NodeCursor old{before.nodes.blocks()};
    // Takes every earlier node below the given serial as removed. With serials 3, 5, 8 before and
    // 5, 9 after: 3 is passed on the way to 5, 5 matches, 8 is passed on the way to 9, and 9 is
    // new.
    auto removedUpTo = [&](std::uint64_t serial) {
        for (; !old.AtEnd() && old.Entry().serial < serial; old.Next()) removed.push_back(&old.Entry());
    };
    for (const auto& block : after.nodes.blocks()) {
        // Clearing the older nodes first brings the cursor to where a shared block would begin.
        // The front node is read without a test, so a block must not be empty.
        removedUpTo(block->nodes.front().serial);
        // A block can be skipped whole only if the cursor stands at its start; part way through a
        // block, its nodes are compared one by one. The node index is 0 already, so stepping the
        // block index is enough.
        if (!old.AtEnd() && old.node == 0 && old.blocks[old.block] == block) {
            ++old.block;
            continue;
        }
        for (const NodeSnapshot& n : block->nodes) {
            removedUpTo(n.serial);
            // After removedUpTo the earlier node's serial is at least this one's. If it is not
            // equal, this node has no earlier counterpart, and the cursor stays put for the nodes
            // that follow.
            if (old.AtEnd() || old.Entry().serial != n.serial) {
                told.Made(n);
                continue;
            }
            told.Changed(old.Entry(), n);
            old.Next();
        }
    }
    // Whatever is left of the earlier list lies past the last node of the later one, or the later
    // scene is empty.
    removedUpTo(UINT64_MAX);
    for (const NodeSnapshot* n : removed) told.Removed(*n);
    told.AddTo(lines);
}

bool SameSelection(const HostSnapshot& a, const HostSnapshot& b) {
    // The same selection object, or none on both sides, settles it without comparing names.
    // Otherwise a missing selection counts as an empty one, so going from null to an empty list is
    // no change.
    if (a.selection == b.selection) return true;
    const SelectionSnapshot none;
    return (a.selection ? *a.selection : none).SameNames(b.selection ? *b.selection : none);
}

void SelectionLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    if (SameSelection(before, after)) return;
    const SelectionSnapshot* selection = after.selection.get();
    const std::size_t count = selection ? selection->size() : 0;
    ChangeLine line("selection: " + (count == 0 ? std::string("none")
                                                : FirstNames(count, [&](std::size_t i) { return selection->Name(i); })),
                    ChangeLine::Kind::Selection);
    // `count` is the full number of selected nodes, also where the text names only the first 20.
    // With nothing selected it is 0 and the subject stays empty.
    line.count = count;
    if (count) line.subject = selection->Name(0);
    lines.push_back(std::move(line));
}

void TimeLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    if (before.time != after.time) lines.emplace_back("time: " + std::to_string(after.time), ChangeLine::Kind::Time);
}

void GridLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    // An empty name stands for the home grid. The text spells that out, while the subject stays
    // empty so that a reader can tell it from a grid of that name.
    if (before.grid == after.grid) return;
    ChangeLine line("active grid: " + (after.grid.empty() ? "home grid" : after.grid), ChangeLine::Kind::ActiveGrid);
    line.subject = after.grid;
    lines.push_back(std::move(line));
}

void ViewLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    auto line = [&](std::string text, ChangeLine::Kind kind, int view) {
        ChangeLine told(std::move(text), kind);
        told.view = view;
        lines.push_back(std::move(told));
    };
    // The active viewport is used as an index into the later views without a check, so it must be
    // one of them.
    if (before.activeViewport != after.activeViewport)
        line("active viewport: " + std::to_string(after.activeViewport) + " " +
                 ViewWords(after.views[std::size_t(after.activeViewport)]),
             ChangeLine::Kind::ActiveView, after.activeViewport);
    // Only viewports that both snapshots hold are compared. Each gets at most one of the first two
    // lines, so a switch to another view is not told as a move as well; the size is tested apart
    // and can add a line.
    for (std::size_t i = 0; i < after.views.size() && i < before.views.size(); ++i) {
        const ViewSnapshot &was = before.views[i], &now = after.views[i];
        const std::string name = "viewport " + std::to_string(i) + " " + ViewWords(now);
        if (was != now)
            line("viewport " + std::to_string(i) + " now shows " + ViewWords(now), ChangeLine::Kind::ViewShown, int(i));
        else if (!was.SameGeometry(now))
            line(name + ": view moved", ChangeLine::Kind::ViewMoved, int(i));
        if (was.width != now.width || was.height != now.height)
            line(name + ": window " + std::to_string(now.width) + " x " + std::to_string(now.height),
                 ChangeLine::Kind::ViewResized, int(i));
    }
}

}  // namespace

// Meant for a mode active both before and after. The log is not asked what AcceptPick returned:
// that the mode is still active is what tells that the click was not taken.
PickModeSeen PickModeSeenSince(const CallLog& log, std::size_t from) {
    bool tested = false, accepting = false;
    // The start is clamped to the indices the log covers, so a count taken before its first entry
    // begins at that entry, and one past its end reads nothing.
    for (std::size_t i = std::clamp(from, log.First(), log.Size()); i < log.Size(); ++i) {
        if (log.DirectionOf(i) != Call::ToPlugin) continue;
        const std::string_view name = log.NameOf(i);
        // Entering again outranks all else, whatever was tested or clicked before it. Without it,
        // AcceptPick outranks TestHit: TestHit, TestHit, AcceptPick gives ClickNotTaken, while
        // TestHit alone gives NothingHit.
        if (name == "OnEnter") return PickModeSeen::StartedAgain;
        tested = tested || name == "TestHit";
        accepting = accepting || name == "AcceptPick";
    }
    if (accepting) return PickModeSeen::ClickNotTaken;
    return tested ? PickModeSeen::NothingHit : PickModeSeen::Nothing;
}

namespace {

// Whether the mode takes another click is the plug-in's to know, not the host's.
void PickModeSeenLines(const CallLog& log, std::size_t from, Lines& lines) {
    switch (PickModeSeenSince(log, from)) {
    case PickModeSeen::Nothing: return;
    case PickModeSeen::StartedAgain: {
        ChangeLine line("pick mode started again", ChangeLine::Kind::PickStarted);
        line.detail = "again";
        lines.push_back(std::move(line));
        return;
    }
    case PickModeSeen::ClickNotTaken:
        lines.emplace_back("AcceptPick returned false: the pick mode stays active", ChangeLine::Kind::PickClickNotTaken);
        return;
    case PickModeSeen::NothingHit:
        lines.emplace_back("TestHit found nothing to pick: the pick mode stays active", ChangeLine::Kind::PickNothingHit);
        return;
    }
}

void PickModeLines(Host& host, const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    if (before.pickActive != after.pickActive) {
        ChangeLine line(after.pickActive ? "pick mode started" : "pick mode ended", ChangeLine::Kind::PickStarted);
        line.detail = after.pickActive ? "started" : "ended";
        lines.push_back(std::move(line));
    }
    // Just for a mode active in both snapshots; where it started or ended, the line above tells
    // enough. The two conditions cannot both hold.
    if (before.pickActive && after.pickActive) PickModeSeenLines(host.Log(), before.calls, lines);
}

// Walks the later panel, so a control that is new gets a line with its state, and one that is gone
// gets none. Controls are matched by id and kind together: an id taken over by another kind counts
// as new.
void PanelLines(const HostSnapshot& before, const HostSnapshot& after, Lines& lines) {
    for (const PanelControlSnapshot& c : after.panel) {
        bool same = false;
        for (const PanelControlSnapshot& o : before.panel)
            if (o.id == c.id && o.kind == c.kind) same = o.state == c.state;
        if (same) continue;
        ChangeLine line(c.name + ": " + c.state, ChangeLine::Kind::PanelControl);
        line.control = c.kind;
        line.on = c.checked;
        // A control with no label of its own is named by its caption.
        line.subject = c.label.empty() ? c.caption : c.label;
        line.detail = c.state;
        lines.push_back(std::move(line));
    }
}

// The host calls that show on screen, and viewports the plug-in kept.
void HostCallLines(Host& host, const HostSnapshot& before, Lines& lines) {
    const CallLog& log = host.Log();
    // Entries before the log's first index cannot be read, so the walk starts there if the
    // snapshot's count is lower.
    for (std::size_t i = std::max(before.calls, log.First()); i < log.Size(); ++i) {
        if (log.DirectionOf(i) != Call::ToHost) continue;
        const std::string_view name = log.NameOf(i);
        if (name != "RedrawViewports" && name != "RedrawEverything" && name != "RunHostCommand") continue;
        const bool command = name == "RunHostCommand";
        ChangeLine line("host call " + std::string(name) + "(" + log.ArgumentsOf(i) + ")",
                        command ? ChangeLine::Kind::HostCommand : ChangeLine::Kind::HostCall);
        line.call = std::string(name);
        line.arguments = log.ArgumentsOf(i);
        // The command's number is read from the leading digits of the logged arguments: "12, 3"
        // would give 12, and text without leading digits gives 0.
        if (command) line.count = std::size_t(std::strtoul(line.arguments.c_str(), nullptr, 10));
        lines.push_back(std::move(line));
    }
    // This looks at the host's present count, not at a difference, so the warning returns in each
    // report until the viewports are given back.
    if (host.ViewportsOut() != 0)
        lines.emplace_back("warning: " + std::to_string(host.ViewportsOut()) + " viewport(s) acquired and not returned",
                           ChangeLine::Kind::Warning);
}

}  // namespace

// An empty verb and "open" both mean plain opening and are left out of the text; another one, such
// as "print", is added in brackets.
std::string LinkText(const LinkRecord& link) {
    const bool open = link.verb.empty() || link.verb == "open";
    return "link (recorded, not opened): " + link.url + (open ? "" : " (verb " + link.verb + ")");
}

// Null is tested first, so that it can never match a host window that is itself null. The others
// are compared with the host's windows as they are at the time of the call.
std::string OwnerText(Host& host, HWND owner) {
    if (!owner) return "no owner";
    if (owner == host.PanelPage()) return "the panel";
    if (owner == host.MainWindowHandle()) return "the main window";
    if (owner == host.CommandPanel()) return "the command panel";
    return "another window";
}

// Without a `through` name the label says it all. With one, each kind other than a camera is
// worded as a grid.
std::string ViewWords(const ViewSnapshot& view) {
    if (!view.through) return view.label;
    return view.label + (view.kind == ViewKind::Camera ? " (through camera " : " (grid ") + *view.through + ")";
}

// The values are those stored in the snapshot, but a parent's name is read through the pointer in
// the facts, so the parent node must still exist.
std::string DescribeNode(const HostSnapshot&, const NodeSnapshot& node) {
    return DescribeNode(node.name, node.facts, node.parameters, node.parameterCount);
}

// The pick is matched by the address of the marker node it made. For any other node, or when there
// has been no pick, the list is empty, so callers may ask about each node they tell of.
std::vector<ChangeLine> PickChangeLines(Host& host, const SimNode* node) {
    std::vector<ChangeLine> lines;
    const Host::MadePick* pick = host.LastPick();
    if (!pick || pick->marker != node) return lines;
    lines.emplace_back("pick: " + DescribePickQuality(pick->quality), ChangeLine::Kind::PickMeasure);
    for (const std::string& callout : PickQualityCallouts(pick->quality))
        lines.emplace_back("warning: " + callout, ChangeLine::Kind::Warning).detail = callout;
    return lines;
}

std::vector<std::string> PickLines(Host& host, const SimNode* node) {
    std::vector<std::string> lines;
    for (ChangeLine& line : PickChangeLines(host, node)) lines.push_back(std::move(line.text));
    return lines;
}

std::vector<std::string> DescribeChanges(Host& host, const HostSnapshot& before, const HostSnapshot& after) {
    std::vector<std::string> texts;
    for (ChangeLine& line : DescribeChangeLines(host, before, after)) texts.push_back(std::move(line.text));
    return texts;
}

// Reordering these calls reorders the report. The helpers that take `host` read its present state,
// the others only the two snapshots.
std::vector<ChangeLine> DescribeChangeLines(Host& host, const HostSnapshot& before, const HostSnapshot& after) {
    Lines lines;
    ModalLines(host, before, lines);
    PageLines(before, after, lines);
    NodeChangeLines(host, before, after, lines);
    SelectionLines(before, after, lines);
    TimeLines(before, after, lines);
    GridLines(before, after, lines);
    ViewLines(before, after, lines);
    PickModeLines(host, before, after, lines);
    PanelLines(before, after, lines);
    HostCallLines(host, before, lines);
    return lines;
}

}  // namespace simhost
