/*
 * Carries out the script lines that work the utility panel: opening and closing a utility,
 * pressing a control, and setting a spinner by text, arrow or drag. A run first resolves the name
 * or control it was given, then has the Host do the work. It returns false when the argument names
 * nothing usable or a utility does not open; a disabled control only gets a remark and the script
 * goes on. The runs read their words by index and rely on the line having them.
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

bool RunOpen(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    std::string name;
    // Joins all the words after the command, so a utility name with blanks in it needs no quotes.
    for (std::size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    std::vector<std::string> known;
    for (const auto& plugin : host.Plugins().Loaded())
        for (const auto& rc : plugin.classes)
            if (rc.superClass == UtilitySuperClass) known.push_back(rc.displayName);
    // An exact match wins over one that differs in case, so `named` holds several entries only
    // when the name cannot be settled that way. The utility is then opened by its own spelling,
    // not the typed one.
    const std::vector<std::size_t> named = MatchNames(known, name);
    if (named.size() == 1) {
        if (host.OpenUtility(known[named[0]])) return true;
        return s.Fail(line, "expected utility " + known[named[0]] + " to open, found that its class made no object");
    }
    if (named.size() > 1)
        return s.Fail(line, "expected one utility named " + QuotedWord(name) + ", found " +
                                std::to_string(named.size()) + ": the plug-ins' names differ only in case");
    std::string list;
    for (const auto& utility : known) list += (list.empty() ? "" : ", ") + utility;
    return s.Fail(line, "expected the name of a loaded utility (" + (list.empty() ? "none loaded" : list) +
                            "), found " + QuotedWord(name) + DidYouMean(NearestNames(known, name)));
}

bool RunClose(Session& s, const ScriptLine&) {
    // Asked before closing, while the host can still tell whether a utility was open. Closing with
    // none open is no failure.
    if (!s.GetHost().OpenedUtility()) s.Say("  (no utility is open)");
    s.GetHost().CloseUtility();
    return true;
}

bool RunPress(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    if (!s.GetHost().PressControl(id)) s.Say("  " + ControlName(s.GetHost(), id) + " is disabled: nothing happens");
    return true;
}

namespace {

// A spinner of the open page by id or caption, or false with the error written.
bool SpinnerArgument(Session& s, const ScriptLine& line, int& id) {
    if (!s.ControlArgument(line, 1, id, ControlKind::Spinner)) return false;
    // The window class is tested as well as the argument, so callers may treat the id as that of a
    // spinner.
    if (IsWindowOfClass(GetDlgItem(s.GetHost().PanelPage(), id), SpinnerControlClass)) return true;
    return s.Fail(line, "expected a spinner control, found " + ControlName(s.GetHost(), id));
}

// What the spinner did with typed text: refused it, or took the limit it
// met. The host's own reads stay out of the log.
void TellWhatTheSpinnerTook(Session& s, int id, const std::string& typed) {
    Host& host = s.GetHost();
    float value = 0, low = 0, high = 0;
    {
        // Declared before the spinner, so it is destroyed after it, and the spinner's release is
        // still kept quiet. The block ends both before anything is told.
        Host::QuietLibrary quiet(host);
        unique_spinner spinner(GetISpinner(GetDlgItem(host.PanelPage(), id)));
        if (!spinner) return;
        value = spinner->SpinnerValue();
        low = spinner->SpinnerMinimum();
        high = spinner->SpinnerMaximum();
    }
    // The spinner's own rule: the whole text, bar blanks around it, one finite number.
    char* end = nullptr;
    // strtod skips leading blanks itself and the loop below skips those behind. `12 ` is then a
    // number, while `12mm` leaves letters over, an empty text converts nothing, and `inf` converts
    // but is not finite.
    const double number = std::strtod(typed.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    const bool isNumber = end != typed.c_str() && end && *end == 0 && std::isfinite(number);
    const std::string name = ControlCaption(host, id);
    if (!isNumber) {
        // With limits 0 and 100, typing 500 leaves the value at 100, which differs from 500 and
        // equals the upper limit, so the largest value is named. Typing 50 leaves 50 and nothing
        // is told. The typed number is narrowed to float first, because the value it is compared
        // with is one.
        s.Tell(ChangeLine(name + ": " + QuotedText(typed) + " is not a number, so it keeps its value " +
                          FormatFloat(value) + "; type a number and press Enter"));
    } else if (float(number) != value && (value == low || value == high)) {
        s.Tell(ChangeLine(name + ": " + typed + " is beyond its " + (value == high ? "largest" : "smallest") +
                          " value, so it took " + FormatFloat(value)));
    }
}

}  // namespace

// spinner and type: the text typed into the field, then Enter.
bool RunSpinner(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!SpinnerArgument(s, line, id)) return false;
    // The field is set first, since TellWhatTheSpinnerTook reads back the value that came of it. A
    // disabled spinner took nothing, so that step is left out.
    if (!s.GetHost().SetSpinnerText(id, line.words[2]))
        s.Say("  " + ControlName(s.GetHost(), id) + " is disabled: nothing happens");
    else
        TellWhatTheSpinnerTook(s, id, line.words[2]);
    return true;
}

bool RunArrow(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!SpinnerArgument(s, line, id)) return false;
    Host& host = s.GetHost();
    bool pressed = false;
    // Serves two commands: `arrow` clicks once, and any direction other than `up` counts as down.
    // The other command drags, handing over all its numbers in the order of the line.
    if (Lower(line.words[0]) == "arrow") {
        pressed = host.ClickSpinnerArrow(id, Lower(line.words[2]) == "up");
    } else {
        std::vector<int> ups;
        for (std::size_t i = 2; i < line.words.size(); ++i) ups.push_back(int(Whole(line.words[i])));
        pressed = host.DragSpinner(id, ups);
    }
    if (!pressed) s.Say("  " + ControlName(host, id) + " is disabled: nothing happens");
    return true;
}

}  // namespace simhost
