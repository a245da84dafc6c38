/*
 * Holds the actions of the session language: for each first word, a check of the line's form and a
 * run that carries it out on the host. `CheckScriptLine` finds the row and calls its check, which
 * looks at the words alone; whether a node, viewport or control exists is found out only in the
 * run. The runs index the words without testing their number, so a line must have passed its check
 * first. They report through the session, and a false return ends the session after the error was
 * written.
 */
#include "simhost/session_language.h"

#include <cctype>
#include <sstream>

#include "hostsdk/controls.h"
#include "simhost/png_file.h"
#include "simhost/render.h"
#include "simhost/report.h"
#include "simhost/scene_file.h"
#include "simhost/session.h"
#include "simhost/session_words.h"
#include "simhost/window_text.h"

namespace simhost {

// Works on its own copy, byte by byte. The cast to unsigned char is needed because `tolower` is
// undefined for negative values, which bytes above 0x7F can be as plain char.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

namespace {

// Checks of actions -------------------------------------------------------------------

std::string CheckNothingMore(const Words&) { return ""; }

// The message points at the first word that is wrong: with none given, index 1 reads as the end of
// the line; for `scene a b` it is index 2, 'b'.
std::string CheckOneWord(const Words& w) {
    const std::size_t n = w.size();
    if (n != 2) return "expected one word after '" + Lower(w[0]) + "', " + Found(w, n < 2 ? 1 : 2);
    return "";
}

// Whether the names exist is left to `RunSelect`.
std::string CheckNodeNames(const Words& w) {
    return w.size() < 2 ? "expected node names or 'none' after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

// More than one word is fine, since `RunOpen` joins them into one name.
std::string CheckUtilityName(const Words& w) {
    return w.size() < 2 ? "expected a utility's name after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckNoWords(const Words& w) {
    return w.size() == 1 ? "" : "expected nothing after '" + Lower(w[0]) + "', " + Found(w, 1);
}

std::string CheckTime(const Words& w) {
    return w.size() == 2 && IsWhole(w[1]) ? "" : "expected a whole number after 'time', " + Found(w, 1);
}

// `camera` and `grid` are view kinds but no standard views, so they are refused here though
// `IsViewKind` knows them. With fewer than three words the message names the end of the line,
// otherwise the third word: `look 1 grid` gives "found 'grid'".
std::string CheckLook(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && Lower(w[2]) == "through") return "";
    if (n == 3 && IsViewKind(w[2]) && Lower(w[2]) != "camera" && Lower(w[2]) != "grid") return "";
    return "expected 'look VIEWPORT through NODE' or 'look VIEWPORT top|front|left|perspective', " +
           Found(w, n < 3 ? n : 2);
}

// A short line is reported as ending too soon, a longer one by its value word.
std::string CheckSpinner(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || !IsNumber(w[2])) return "expected 'spinner CONTROL VALUE' with a number, " + Found(w, n < 3 ? n : 2);
    return "";
}

// The number of words tells the forms apart: four are a pixel or `at NODE`, six are `at X Y Z`.
// Five fit none, so `click 1 at 0 0` is refused. A negative pixel has the right form and fails
// only in `RunClick`.
std::string CheckClick(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && IsWhole(w[2]) && IsWhole(w[3])) return "";
    if (n == 4 && Lower(w[2]) == "at") return "";
    if (n == 6 && Lower(w[2]) == "at" && IsNumber(w[3]) && IsNumber(w[4]) && IsNumber(w[5])) return "";
    return "expected 'click VIEWPORT X Y', 'click VIEWPORT at X Y Z' or 'click VIEWPORT at NODE', " +
           Found(w, n < 3 ? n : 2);
}

// For `save` or `save picture` the message names the end of the line; for `save image a.png` it
// names 'image'. The extension is looked at only once the rest fits.
std::string CheckSave(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || Lower(w[1]) != "picture") return "expected 'save picture FILE.png', " + Found(w, n < 3 ? n : 1);
    if (!HasPngExtension(w[2])) return "expected a picture file name ending in .png, " + Found(w, 2);
    return "";
}

// The expectation's own check gets the whole line, so it finds `expect` at index 0, its own word
// at 1 and its arguments from 2 on.
std::string CheckExpect(const Words& w) {
    const std::vector<Verb>& expectations = SessionExpectations();
    if (w.size() < 2) return "expected what to expect (" + WordList(expectations) + "), " + Found(w, 1);
    const Verb* expectation = FindVerb(expectations, w[1]);
    if (!expectation) return "expected " + WordList(expectations, " or ") + " after 'expect', " + Found(w, 1);
    return expectation->check(w);
}

// Runs of actions -----------------------------------------------------------------------

bool RunScene(Session& s, const ScriptLine& line) {
    // `default` and `empty` are taken as keywords in any case before a file is thought of.
    Host& host = s.GetHost();
    const std::string which = Lower(line.words[1]);
    if (which == "default") {
        host.UseDefaultScene();
    } else if (which == "empty") {
        host.ClearScene();
    } else {
        std::string error;
        // The word as it was written, not the lower-case copy, since file names can depend on
        // case.
        if (!host.LoadScene(s.PathBesideScript(line.words[1]), error))
            return s.Fail(line, "cannot load the scene: " + error);
    }
    s.Say("  scene of " + std::to_string(host.GetScene().Nodes().size()) + " node(s)");
    return true;
}

// All names are looked up before the host is touched, so a bad one leaves the selection as it was.
// `none` counts as the keyword only when it stands alone, and then the empty list is passed on; in
// `select none Box01` it is looked up as a node.
bool RunSelect(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<SimNode*> nodes;
    if (!(w.size() == 2 && Lower(w[1]) == "none")) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            SimNode* node = nullptr;
            if (!s.NodeArgument(line, i, node)) return false;
            nodes.push_back(node);
        }
    }
    s.GetHost().Select(nodes);
    return true;
}

bool RunTime(Session& s, const ScriptLine& line) {
    s.GetHost().SetTime(static_cast<TimeTick>(Whole(line.words[1])));
    return true;
}

bool RunViewport(Session& s, const ScriptLine& line) {
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    s.GetHost().ActivateViewport(index);
    return true;
}

// `CheckLook` lets four words through only for the `through NODE` form, so the count alone picks
// the branch.
bool RunLook(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    SimViewport& viewport = s.GetHost().ViewportAt(index);
    if (w.size() == 4) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 3, node)) return false;
        // `LookThrough` says itself whether the node will do; the message adds what kind of object
        // was found there.
        if (!viewport.LookThrough(node))
            return s.Fail(line, "expected a camera node, found '" + w[3] + "' (" + NodeKindText(*node) + ")");
    } else {
        ViewKind kind = ViewKind::Perspective;
        // Sets `kind` from the word, which the check has limited to the four standard views.
        IsViewKind(w[2], &kind);
        viewport.ShowStandard(kind);
    }
    return true;
}

bool RunOpen(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    std::string name;
    // The words are joined with single spaces, so `open My Tool` asks for "My Tool" without
    // quotes.
    for (std::size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    if (host.OpenUtility(name)) return true;
    // Gathered only after the name was not found, to tell the script's writer which utilities
    // could have been opened; plug-in classes of other kinds are left out.
    std::string known;
    for (const auto& plugin : host.Plugins().Loaded())
        for (const auto& rc : plugin.classes)
            if (rc.superClass == UtilitySuperClass) known += (known.empty() ? "" : ", ") + rc.displayName;
    return s.Fail(line, "expected the name of a loaded utility (" + (known.empty() ? "none loaded" : known) +
                            "), found '" + name + "'");
}

// Closing with nothing open is noted but is no error.
bool RunClose(Session& s, const ScriptLine&) {
    if (!s.GetHost().OpenedUtility()) s.Say("  (no utility is open)");
    s.GetHost().CloseUtility();
    return true;
}

// A disabled control is reported and the session goes on, as a click on it would do nothing for a
// person either; only a control that cannot be found ends it.
bool RunPress(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    if (!s.GetHost().PressControl(id)) s.Say("  control " + std::to_string(id) + " is disabled: nothing happens");
    return true;
}

bool RunSpinner(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    // The id may belong to any control of the panel page, so the window class is checked before
    // text is put into it as a spinner.
    HWND control = GetDlgItem(s.GetHost().PanelPage(), id);
    if (!IsWindowOfClass(control, SpinnerControlClass))
        return s.Fail(line, "expected a spinner control, found control " + std::to_string(id) + " of class " +
                                WindowClassName(control));
    // Passes the word as written rather than the parsed number, as if it had been typed.
    if (!s.GetHost().SetSpinnerText(id, line.words[2]))
        s.Say("  spinner " + std::to_string(id) + " is disabled: nothing happens");
    return true;
}

// Both forms come down to a pixel: given outright, or found by projecting a world point. From
// there they share the bounds test, the pick mode test and the click.
bool RunClick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    // One time for both the node's position and the projection, so that they describe the same
    // moment.
    const TimeTick now = host.GetScene().Time();
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    ScreenPoint pixel;
    if (Lower(w[2]) != "at") {
        pixel.x = static_cast<int>(Whole(w[2]));
        pixel.y = static_cast<int>(Whole(w[3]));
    } else {
        Point3 world;
        if (w.size() == 6) {
            world = {Number(w[3]), Number(w[4]), Number(w[5])};
        } else {
            SimNode* node = nullptr;
            if (!s.NodeArgument(line, 3, node)) return false;
            // The node is aimed at by the origin of its transform, which need not lie on its
            // visible surface.
            world = node->TransformAt(now).Translation();
        }
        float depth = 0;
        // Fills `pixel` when the viewport shows the point; otherwise there is nothing to click and
        // the line fails.
        if (!host.ViewportAt(index).Project(world, now, pixel, depth))
            return s.Fail(line, "expected a point that viewport " + ViewText(host, index) + " shows, found " +
                                    FormatPoint(world) + " outside it");
        s.Say("  " + FormatPoint(world) + " shows at pixel (" + std::to_string(pixel.x) + ", " +
              std::to_string(pixel.y) + ")");
    }
    const SimViewWindow& window = host.ViewportAt(index).Window();
    // Tested for both forms, after the pixel is known; this is where typed pixels that are
    // negative or too large are caught.
    if (!window.Contains(pixel.x, pixel.y))
        return s.Fail(line, "expected a pixel inside the viewport (" + std::to_string(window.Width()) + " x " +
                                std::to_string(window.Height()) + "), found " + std::to_string(pixel.x) + " " +
                                std::to_string(pixel.y));
    // Without a pick mode the click never reaches the host, yet the line counts as done.
    if (!host.ActivePickMode()) {
        s.Say("  (no pick mode is active: the click picks nothing)");
        return true;
    }
    host.ClickViewport(index, pixel);
    // Asked anew, because the click may have ended the mode.
    if (host.ActivePickMode()) s.Say("  the pick mode goes on");
    return true;
}

// Unlike a left click, this goes to the host even when no pick mode is active.
bool RunRightClick(Session& s, const ScriptLine& line) {
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    if (!s.GetHost().ActivePickMode()) s.Say("  (no pick mode is active: the click picks nothing)");
    s.GetHost().RightClickViewport(index);
    return true;
}

// Runs both `undo` and `redo`; the line's first word decides, and only the one chosen is called.
// The host answers with lines to report.
bool RunUndo(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    for (const auto& said : Lower(line.words[0]) == "undo" ? host.Undo() : host.Redo()) s.Say("  " + said);
    return true;
}

// Each branch fills `lines`, which are then said together. The four keywords come before node
// names, so a node called "log" cannot be printed this way.
bool RunPrint(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string what = Lower(line.words[1]);
    std::vector<std::string> lines;
    if (what == "scene") {
        lines = DescribeScene(host);
    } else if (what == "panel") {
        lines = DescribePanel(host);
    } else if (what == "viewports") {
        // The active viewport is marked with a star; the others get two spaces, so the texts line
        // up.
        for (int i = 0; i < host.ViewportCount(); ++i)
            lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + ViewText(host, i));
    } else if (what == "log") {
        // The log comes as one text and is split, so that each call is a report line of its own.
        std::istringstream dump(host.Log().Dump());
        for (std::string call; std::getline(dump, call);) lines.push_back(call);
    } else {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 1, node)) return false;
        lines.push_back(DescribeNode(*node, host.GetScene().Time()));
        for (const std::string& pick : PickLines(host, node)) lines.push_back(pick);
    }
    // The two spaces set the text under its "> line"; `JsonSessionOutput::Say` takes exactly these
    // off again.
    for (const auto& text : lines) s.Say("  " + text);
    return true;
}

// Not indented, because narration has no "> line" above it. A bare `echo` says an empty line.
bool RunEcho(Session& s, const ScriptLine& line) {
    std::string text;
    for (std::size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
    s.Say(text);
    return true;
}

bool RunExpect(Session& s, const ScriptLine& line) { return s.Expect(line); }

// The check has made sure that word 1 is `picture` and word 2 ends in .png.
bool RunSave(Session& s, const ScriptLine& line) {
    const std::string path = s.PathBesideScript(line.words[2]);
    std::string error;
    // The picture is titled with the action that led to what it shows.
    const std::string& last = s.LastAction();
    // Before any action there is nothing to name, so the title says that the scene is as it began.
    const std::string title = last.empty() ? "the scene as the session began" : last;
    if (!SavePicture(s.GetHost(), path, title, error)) return s.Fail(line, error);
    s.Say("  picture saved to " + path);
    return true;
}

}  // namespace

// The table, in the order of the messages that list them ("expected an action (scene,
// select, ...)"); --help shows them in
// this order too.

const std::vector<Verb>& SessionActions() {
    // Built on the first call and never changed after, so the pointers `FindVerb` hands out stay
    // valid. Words must be in lower case here, as only the word looked for is lowered. Each row's
    // check must cover every index its run reads.
    static const std::vector<Verb> actions = {
        {"scene",
         {{{"scene FILE", "scene default", "scene empty"}, "load a scene (FILE beside the script)"}},
         Framing::Change, CheckOneWord, RunScene},
        {"select", {{{"select NAME...", "select none"}, "set the selection, in order"}}, Framing::Change,
         CheckNodeNames, RunSelect},
        {"time", {{{"time T"}, "set the current time"}}, Framing::Change, CheckTime, RunTime},
        {"viewport", {{{"viewport VIEWPORT"}, "make a viewport the active one"}}, Framing::Change, CheckOneWord,
         RunViewport},
        {"look",
         {{{"look VIEWPORT through NODE"}, "look through a camera node"},
          {{"look VIEWPORT top|front|left|perspective"}, "show a standard view"}},
         Framing::Change, CheckLook, RunLook},
        {"open", {{{"open UTILITY"}, "open a utility by its name"}}, Framing::Change, CheckUtilityName, RunOpen},
        {"close", {{{"close"}, "close the open utility"}}, Framing::Change, CheckNoWords, RunClose},
        {"press", {{{"press CONTROL"}, "click a control of the panel"}}, Framing::Change, CheckOneWord, RunPress},
        {"spinner", {{{"spinner CONTROL VALUE"}, "type a value into a spinner, then Enter"}}, Framing::Change,
         CheckSpinner, RunSpinner},
        {"click",
         {{{"click VIEWPORT X Y"}, "click a viewport at a pixel"},
          {{"click VIEWPORT at X Y Z", "click VIEWPORT at NODE"}, "click where a world point or a node shows"}},
         Framing::Change, CheckClick, RunClick},
        {"rightclick", {{{"rightclick VIEWPORT"}, "right-click a viewport"}}, Framing::Change, CheckOneWord,
         RunRightClick},
        {"undo", {{{"undo"}, "put back what the last action changed in the scene"}}, Framing::Change, CheckNoWords,
         RunUndo},
        {"redo", {{{"redo"}, "make the change undone last again"}}, Framing::Change, CheckNoWords, RunUndo},
        {"print", {{{"print scene|panel|viewports|log|NODE"}, "print the state of things"}}, Framing::Query,
         CheckOneWord, RunPrint},
        {"echo", {{{"echo TEXT"}, "a line of narration"}}, Framing::Narration, CheckNothingMore, RunEcho},
        {"expect", {{{"expect ..."}, "an assertion, listed below"}}, Framing::Query, CheckExpect, RunExpect},
        {"save",
         {{{"save picture FILE.png"}, "draw the viewports and the panel into a PNG\n(FILE beside the script)"}},
         Framing::Query, CheckSave, RunSave},
    };
    return actions;
}

// The pointer is into the table passed in, so that table must outlive it.
const Verb* FindVerb(const std::vector<Verb>& verbs, const std::string& word) {
    const std::string lower = Lower(word);
    for (const Verb& verb : verbs)
        if (lower == verb.word) return &verb;
    return nullptr;
}

// Needs at least one word, as the first is read without a test. Passing means only that the form
// is right; the run can still fail.
std::string CheckScriptLine(const Words& words) {
    const std::vector<Verb>& actions = SessionActions();
    const Verb* action = FindVerb(actions, words[0]);
    if (!action) return "expected an action (" + WordList(actions) + "), " + Found(words, 0);
    return action->check(words);
}

}  // namespace simhost
