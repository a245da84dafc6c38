/*
 * Collects, for one script line at a time, the sentences the status line shows. LineBegins clears
 * the last line's sentences and notes the host's state before the run; Say, Told and Changed then
 * add to the same list through Add, and Changed sorts it. InWords turns one typed change into
 * words, leaning on the verb kept by LineBegins where the change alone does not tell what was
 * done. Whether a pick mode still takes clicks is worked out by comparing the state before and
 * after, and that one flag outlives the line.
 */
#include "status_words.h"

#include <algorithm>
#include <cmath>

#include "host.h"
#include "numbers.h"
#include "session_language.h"
#include "transforms.h"
#include "value_text.h"

namespace simhost {

namespace {

// A status line has one row per entry, so line breaks in a plug-in's text become spaces.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string Position(const SimNode& node, TimeTick t) {
    const Point3 p = node.TransformAt(t).Translation();
    return "(" + Figure(p.x) + ", " + Figure(p.y) + ", " + Figure(p.z) + ")";
}

// Only the typed word is lowered, so the verb passed in must be in lower case already. An empty
// line matches no verb.
bool IsVerb(const std::vector<std::string>& words, const char* verb) {
    return !words.empty() && Lower(words[0]) == verb;
}

}  // namespace

// A small negative such as -0.004 rounds to "-0.00"; the sign is dropped so that a node at the
// origin does not seem to lie off it.
std::string Figure(float value) {
    std::string figure = FormatFixed(value, 2);
    if (figure == "-0.00") figure = "0.00";
    return figure;
}

// Indexes count from 0 but people count from 1: index 0 reads "view 1" with its label in brackets.
std::string StatusWords::ViewName(int index) const {
    return "view " + std::to_string(index + 1) + " (" + host_.ViewportAt(index).Label() + ")";
}

// Has to run before the line does, since the values taken here are the "before" half of the
// comparison in Changed. pickRefused_ is left alone, because a refused pick stays refused over
// later lines until the mode ends or starts again.
void StatusWords::LineBegins(const ScriptLine& line) {
    verb_ = line.words;
    lines_.clear();
    clickedView_ = -1;
    justRefused_ = false;
    if (IsVerb(verb_, "click") && verb_.size() > 1) {
        long index = -1;
        // Anything but a whole number of an existing viewport leaves -1, so the later calls to
        // ViewportAt with clickedView_ stay in range.
        if (ReadWhole(verb_[1], index) && index >= 0 && index < host_.ViewportCount()) clickedView_ = int(index);
    }
    firstPickBefore_ = host_.FirstPickOfRunningMode() != nullptr;
    pickBefore_ = host_.ActivePickMode() != nullptr;
    nodesBefore_ = host_.GetScene().Nodes().size();
}

// An empty text means there is nothing to tell, which lets InWords return "" for changes not worth
// a line. A text already listed is dropped, so the first one keeps its place and its warning flag.
void StatusWords::Add(std::string text, bool warning) {
    if (text.empty()) return;
    for (const StatusLine& line : lines_)
        if (line.text == text) return;
    lines_.push_back({std::move(text), warning});
}

// What the action's own run said: its words as they are, but for the
// lines a person has no use for (where a click showed, what undo lists
// again).
void StatusWords::Say(const std::string& text) {
    if (IsVerb(verb_, "click") || IsVerb(verb_, "undo") || IsVerb(verb_, "redo") || IsVerb(verb_, "viewport")) return;
    std::string said = text;
    said.erase(0, said.find_first_not_of(' '));
    // Takes off one pair of brackets round the whole text. Both ends must match, so the text has
    // at least two characters and the length cannot go below zero; "()" becomes empty and Add
    // drops it.
    if (!said.empty() && said.front() == '(' && said.back() == ')') said = said.substr(1, said.size() - 2);
    Add(OneLine(said));
}

void StatusWords::Told(const ChangeLine& line) {
    if (line.kind == ChangeLine::Kind::Undone)
        Add((IsVerb(verb_, "undo") ? "Undone: " : "Redone: ") + line.detail);
    else
        Add(InWords(line), line.kind == ChangeLine::Kind::Warning);
}

// Works in three steps whose order matters: settle the pick flags from all the changes, put the
// changes into words, then move warnings to the front. PickClickWords reads the flags, so they
// must be final before the first call to InWords.
void StatusWords::Changed(const std::vector<ChangeLine>& lines) {
    const bool replay = IsVerb(verb_, "undo") || IsVerb(verb_, "redo");
    // The pick's state as the plug-in left it: a second perspective click
    // that made nothing and left the mode running means it takes no more.
    bool startedAgain = false, notTaken = false;
    for (const ChangeLine& line : lines) {
        startedAgain = startedAgain || (line.kind == ChangeLine::Kind::PickStarted && line.detail == "again");
        notTaken = notTaken || line.kind == ChangeLine::Kind::PickClickNotTaken;
    }
    // Cleared before the test below, so that a refusal from an earlier pick does not count against
    // a new one.
    if (!host_.ActivePickMode() || startedAgain) pickRefused_ = false;
    if (notTaken && pickBefore_ && firstPickBefore_ && clickedView_ >= 0 &&
        host_.ViewportAt(clickedView_).Perspective() && host_.GetScene().Nodes().size() == nodesBefore_) {
        // True only for the click that brought the refusal. The first such click sets both flags
        // and reads "the plug-in refused the two clicks"; the next finds pickRefused_ set already
        // and reads "the pick takes no more clicks".
        justRefused_ = !pickRefused_;
        pickRefused_ = true;
    }
    for (const ChangeLine& line : lines) {
        using Kind = ChangeLine::Kind;
        // An undo's own lines say what it put back; the same changes again are no news.
        if (replay && (line.kind == Kind::NodeMade || line.kind == Kind::NodeRemoved ||
                       line.kind == Kind::NodeChanged || line.kind == Kind::NodesGrouped))
            continue;
        Add(InWords(line), line.kind == Kind::Warning);
    }
    // Stable, so warnings and plain lines each keep the order in which they came. Lines added by
    // Say before this call are sorted along with the rest.
    std::stable_partition(lines_.begin(), lines_.end(), [](const StatusLine& line) { return line.warning; });
}

void StatusWords::ExpectationFailed(const std::string&, const std::string& expected, const std::string& found) {
    Add("expected " + expected + ", found " + found, true);
}

void StatusWords::Stopped(const std::string& message) { Add("That could not be done: " + message, true); }

// The tests run from the narrowest case to the general one. The new refusal comes before the
// standing one because pickRefused_ is true in both, and the first click is known by a first pick
// that exists now but did not before the line.
std::string StatusWords::PickClickWords() const {
    const bool perspective = clickedView_ >= 0 && host_.ViewportAt(clickedView_).Perspective();
    const std::string view = clickedView_ >= 0 ? ViewName(clickedView_) : "the view";
    if (!perspective)
        return view + " is not a perspective view, so the click was not taken: click in a perspective view "
                      "(Perspective or a camera's)";
    if (justRefused_) return "the plug-in refused the two clicks (its message says why): press the pick button to pick again";
    if (pickRefused_) return "the pick takes no more clicks: press the pick button to pick again";
    if (!firstPickBefore_ && host_.FirstPickOfRunningMode())
        return "first click taken in " + view + ": now click the same feature in a second perspective view";
    return "the click was taken; the pick mode goes on (right-click or Escape ends it)";
}

std::string StatusWords::InWords(const ChangeLine& line) const {
    using Kind = ChangeLine::Kind;
    const TimeTick t = host_.GetScene().Time();
    // Looked up by name in the scene as it is now, so it is null for a node that has gone since;
    // the cases below then leave out the position.
    const SimNode* node = line.subject.empty() ? nullptr : host_.GetScene().Find(line.subject);
    switch (line.kind) {
    case Kind::PickClickNotTaken: return PickClickWords();
    case Kind::PickNothingHit: return "nothing to pick there: click on the feature, or right-click or Escape to end the pick mode";
    case Kind::PickStarted:
        if (line.detail == "again") return "the pick starts over: both clicks to make again";
        return line.detail == "started" ? "pick mode on" : "pick mode off";
    case Kind::HostCall: return "";  // a redraw shows itself
    case Kind::HostCommand:
        // For a host command, count holds the command's number and not a quantity.
        if (line.count == std::size_t(ViewActiveGridCommand)) return "the plug-in turned the active view to its grid's own view";
        return "the plug-in ran host command " + std::to_string(line.count);
    case Kind::ActiveView: return line.view < 0 ? "" : ViewName(line.view) + " is the active view";
    case Kind::ViewShown:
        if (line.view < 0) return "";
        return "view " + std::to_string(line.view + 1) + " now shows " + host_.ViewportAt(line.view).Label();
    case Kind::ViewMoved: {
        if (line.view < 0) return "";
        const std::string view = ViewName(line.view);
        // The change says only that the view moved, so the typed line tells how. "zoom 0
        // selection" has "selection" as its third word; a factor there, as in "zoom 0 1.1 at 40
        // 50", falls through to plain "zoomed".
        if (IsVerb(verb_, "zoom") && verb_.size() > 2) {
            const std::string how = Lower(verb_[2]);
            if (how == "scene") return view + " shows the whole scene";
            if (how == "selection") return view + " zoomed to the selection";
            return view + " zoomed";
        }
        if (IsVerb(verb_, "pan")) return view + " panned";
        if (IsVerb(verb_, "orbit")) return view + " turned round the selection";
        return view + " moved";
    }
    case Kind::ViewResized: return "";
    case Kind::Warning: return "Warning: " + line.detail;
    case Kind::PickMeasure: return "";  // the prompt line says it, warnings first
    case Kind::Undone: return line.detail;
    case Kind::NodeMade:
        return "made " + line.subject + (node ? " at " + Position(*node, t) : "");
    case Kind::NodeRemoved: return "removed " + line.subject;
    // After a rename, detail holds the old name and subject the new one.
    case Kind::NodeRenamed: return "renamed " + line.detail + " to " + line.subject;
    // Here detail is the verb itself, put before the node's name; the position follows only when
    // the change moved the node.
    case Kind::NodeChanged:
        return line.detail + " " + line.subject + (node && line.moved ? " to " + Position(*node, t) : "");
    case Kind::NodesGrouped: return line.detail + " " + std::to_string(line.count) + " nodes";
    case Kind::Selection:
        if (line.count == 0) return "nothing selected";
        if (line.count == 1) return "selected " + line.subject;
        return std::to_string(line.count) + " nodes selected, " + line.subject + " first";
    case Kind::Time: return line.text;
    case Kind::ActiveGrid:
        return line.subject.empty() ? "the home grid is the active grid again" : line.subject + " is the active grid";
    case Kind::PanelPage:
        return line.detail == "opened" ? "the panel of " + host_.OpenedUtilityName() + " opened" : "the panel closed";
    case Kind::PanelControl:
        if (line.control == ControlKind::CheckButton) return line.subject + (line.on ? ": on" : ": off");
        if (line.control == ControlKind::Label) return line.subject + ": " + line.detail;
        return line.subject + ": " + line.detail;
    case Kind::MessageBox:
        return (line.subject.empty() ? "" : line.subject + ": ") + OneLine(line.detail);
    case Kind::Dialog: return "the box \"" + line.subject + "\" was shown and closed";
    case Kind::Link: return "link, recorded and not opened: " + line.subject;
    case Kind::Plain: return line.text;
    }
    // Reached only by a kind with no case above. The switch has no default, so a kind added later
    // shows its raw text until it gets words here.
    return line.text;
}

}  // namespace simhost
