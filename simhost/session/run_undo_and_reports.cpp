/*
 * Steps the host back or forward through its undo history, prints parts of its state, echoes text,
 * checks expectations and saves pictures. Text for the report goes through the Session, so the
 * same code serves a plain report and a caller's own sink.
 */
#include "action_runs.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hostsdk/controls.h"
#include "angles.h"
#include "control_owners.h"
#include "faults.h"
#include "names.h"
#include "panel_controls.h"
#include "png_file.h"
#include "render.h"
#include "report.h"
#include "undo_words.h"
#include "view_navigation.h"
#include "scene_file.h"
#include "session.h"
#include "session_words.h"
#include "text.h"
#include "window_text.h"

namespace simhost {

bool RunUndo(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const bool undo = Lower(line.words[0]) == "undo";
    // Each line is the word, "undo: " or "redo: ", then what it put back.
    const std::size_t word = std::string("undo: ").size();
    for (auto& said : undo ? UndoAndTell(host) : RedoAndTell(host)) {
        ChangeLine told(said, ChangeLine::Kind::Undone);
        // Drops the six characters of "undo: " or "redo: ". The min keeps substr from throwing on
        // a shorter line, which then gets an empty detail.
        told.detail = said.substr(std::min(word, said.size()));
        s.Tell(told);
    }
    return true;
}

bool RunPrint(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string what = Lower(line.words[1]);
    // The branches gather lines here and one loop at the end indents and says them, so a node that
    // is not found prints nothing but its error.
    std::vector<std::string> lines;
    if (what == "scene") {
        lines = DescribeScene(host);
    } else if (what == "panel") {
        lines = DescribePanel(host);
    } else if (what == "viewports") {
        for (int i = 0; i < host.ViewportCount(); ++i)
            lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + ViewText(host, i));
    } else if (what == "log") {
        // A call a line, whatever its arguments hold.
        const CallLog& log = host.Log();
        // A First() other than 0 means earlier calls are no longer held. With First() 40 and
        // Size() 42, the note is followed by calls 40 and 41.
        if (log.First()) lines.push_back(log.LetGoNote());
        for (std::size_t i = log.First(); i < log.Size(); ++i) lines.push_back(log.Line(i));
    } else {
        // Any other word is a node's name, so a node called "log" cannot be printed by name.
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 1, node)) return false;
        lines.push_back(DescribeNode(*node, host.GetScene().Time()));
        for (const std::string& pick : PickLines(host, node)) lines.push_back(pick);
    }
    for (const auto& text : lines) s.Say("  " + text);
    return true;
}

bool RunEcho(Session& s, const ScriptLine& line) {
    std::string text;
    // Words are joined by single spaces whatever the script had between them; spaces inside a
    // quoted word survive.
    for (std::size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
    s.Say(text);
    return true;
}

bool RunExpect(Session& s, const ScriptLine& line) { return s.Expect(line); }

bool RunSave(Session& s, const ScriptLine& line) {
    const std::string path = s.PathBesideScript(line.words[2]);
    std::string error;
    // The picture is titled with the action that led to what it shows.
    const std::string& last = s.LastAction();
    // The last action is empty until an action framed as a change, or a gesture, has begun.
    const std::string title = last.empty() ? "the scene as the session began" : last;
    if (!SavePicture(s.GetHost(), path, title, error)) return s.Fail(line, error);
    s.Say("  picture saved to " + path);
    return true;
}

}  // namespace simhost
