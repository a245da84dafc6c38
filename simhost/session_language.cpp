/*
 * Defines the words of a session script and what they do. CheckScriptLine looks up the first word
 * in the action table and applies that entry's check; for 'expect' the check goes on to the second
 * word and the table of expectations. Checks are given only the words, so they can refuse a
 * malformed line without touching the host. The matching run resolves nodes, controls and
 * viewports against the live host, then acts on it or compares with it. Runs take the shape of the
 * words for granted, so the check has to come first.
 */
#include "simhost/session_language.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "hostsdk/controls.h"
#include "simhost/numbers.h"
#include "simhost/render.h"
#include "simhost/report.h"
#include "simhost/scene_file.h"
#include "simhost/session.h"
#include "simhost/window_text.h"

namespace simhost {

// Works on its own copy, so the caller's word keeps its spelling for messages and names.
std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char above 127 can be negative.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

namespace {

// Words ---------------------------------------------------------------------------------

bool IsNumber(const std::string& word) {
    float value;
    return ReadNumber(word, value);
}

bool IsWhole(const std::string& word) {
    long value;
    return ReadWhole(word, value);
}

// A number the line's check has passed already.
float Number(const std::string& word) {
    // Starts at zero so that there is a defined result even if ReadNumber refuses the word and
    // leaves it alone.
    float value = 0;
    ReadNumber(word, value);
    return value;
}

long Whole(const std::string& word) {
    long value = 0;
    ReadWhole(word, value);
    return value;
}

// The position in this list is cast to ViewKind, so the order has to follow that enum. A word put
// in or moved here shifts the kinds after it, and the loop's bound of 6 has to follow the length.
const char* const viewKinds[] = {"top", "front", "left", "perspective", "camera", "grid"};

// Without a match *kind keeps its old value; a null kind asks only whether the word is known.
// 'LEFT' is lowered, found at index 2 and stored as the ViewKind of value 2.
bool IsViewKind(const std::string& word, ViewKind* kind = nullptr) {
    for (int i = 0; i < 6; ++i) {
        if (Lower(word) == viewKinds[i]) {
            if (kind) *kind = static_cast<ViewKind>(i);
            return true;
        }
    }
    return false;
}

// Singular and plural are both taken, so 'expect count 1 box' can be written as well as 'expect
// count 2 boxes'. A kind added here must also be one that ExpectCount can reduce to its KindName.
bool IsCountKind(const std::string& word) {
    static const char* const kinds[] = {"nodes", "spheres", "grids", "boxes", "meshes", "cameras",
                                        "node",  "sphere",  "grid",  "box",   "mesh",   "camera"};
    for (const char* k : kinds)
        if (Lower(word) == k) return true;
    return false;
}

// An index at or past the end is allowed and means that the line stopped too early; the checks
// rely on this when they pass the word count itself.
std::string Found(const Words& w, std::size_t i) {
    return i < w.size() ? "found '" + w[i] + "'" : "found the end of the line";
}

// "a box", "a camera", "no object" ...
std::string NodeKindText(const SimNode& node) {
    // A node can be without an object, and then Innermost must not be called. RunLook puts the
    // text into its message about a node that is no camera.
    const SimObject* object = node.Object() ? node.Object()->Innermost() : nullptr;
    return object ? std::string("a ") + SimObject::KindName(object->Kind()) : "no object";
}

// The bound itself is near enough: 1 and 1.5 match with a tolerance of 0.5. A tolerance of 0 asks
// for equality, a negative one matches nothing, and a value that is not a number is never near.
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// The verbs' words in table order: "a, b, c" or, with `last`, "a, b or c".
std::string WordList(const std::vector<Verb>& verbs, const char* last = ", ") {
    std::string list;
    // The final entry gets 'last' before it, and the first gets nothing. Three words a, b, c with
    // ' or ' give 'a, b or c'; one word stands alone.
    for (std::size_t i = 0; i < verbs.size(); ++i)
        list += (i == 0 ? "" : i + 1 == verbs.size() ? last : ", ") + std::string(verbs[i].word);
    return list;
}

// Checks of actions -------------------------------------------------------------------

std::string CheckNothingMore(const Words&) { return ""; }

// Asks for exactly one argument, whatever it is: 'press' alone reports the end of the line, 'press
// a b' reports 'b'. Whether the word names a real viewport or control is left to the run.
std::string CheckOneWord(const Words& w) {
    const std::size_t n = w.size();
    if (n != 2) return "expected one word after '" + Lower(w[0]) + "', " + Found(w, n < 2 ? 1 : 2);
    return "";
}

// Only presence is tested. The nodes cannot be looked up yet, since a check has no access to the
// session's scene; RunSelect does that.
std::string CheckNodeNames(const Words& w) {
    return w.size() < 2 ? "expected node names or 'none' after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckUtilityName(const Words& w) {
    return w.size() < 2 ? "expected a utility's name after '" + Lower(w[0]) + "', " + Found(w, 1) : "";
}

std::string CheckNoWords(const Words& w) {
    return w.size() == 1 ? "" : "expected nothing after '" + Lower(w[0]) + "', " + Found(w, 1);
}

std::string CheckTime(const Words& w) {
    return w.size() == 2 && IsWhole(w[1]) ? "" : "expected a whole number after 'time', " + Found(w, 1);
}

std::string CheckLook(const Words& w) {
    const std::size_t n = w.size();
    // Any fourth word is accepted here; RunLook finds out whether it is a node and a camera.
    if (n == 4 && Lower(w[2]) == "through") return "";
    // IsViewKind also knows 'camera' and 'grid', which can be expected of a viewport but are not
    // standard views to switch to, so they are taken out here. 'look 1 grid' is refused with
    // "found 'grid'".
    if (n == 3 && IsViewKind(w[2]) && Lower(w[2]) != "camera" && Lower(w[2]) != "grid") return "";
    return "expected 'look VIEWPORT through NODE' or 'look VIEWPORT top|front|left|perspective', " +
           Found(w, n < 3 ? n : 2);
}

std::string CheckSpinner(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || !IsNumber(w[2])) return "expected 'spinner CONTROL VALUE' with a number, " + Found(w, n < 3 ? n : 2);
    return "";
}

std::string CheckClick(const Words& w) {
    const std::size_t n = w.size();
    // The forms do not overlap: 'at' is no whole number, and behind it one word is a node and
    // three are coordinates. RunClick separates them the same way, first by 'at', then by the
    // count of six.
    if (n == 4 && IsWhole(w[2]) && IsWhole(w[3])) return "";
    if (n == 4 && Lower(w[2]) == "at") return "";
    if (n == 6 && Lower(w[2]) == "at" && IsNumber(w[3]) && IsNumber(w[4]) && IsNumber(w[5])) return "";
    return "expected 'click VIEWPORT X Y', 'click VIEWPORT at X Y Z' or 'click VIEWPORT at NODE', " +
           Found(w, n < 3 ? n : 2);
}

std::string CheckSave(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3 || Lower(w[1]) != "picture") return "expected 'save picture FILE.png', " + Found(w, n < 3 ? n : 1);
    return "";
}

std::string CheckExpect(const Words& w) {
    const std::vector<Verb>& expectations = SessionExpectations();
    // The size is tested before w[1] is read, and a bare 'expect' is answered with the full list
    // of expectations.
    if (w.size() < 2) return "expected what to expect (" + WordList(expectations) + "), " + Found(w, 1);
    const Verb* expectation = FindVerb(expectations, w[1]);
    if (!expectation) return "expected " + WordList(expectations, " or ") + " after 'expect', " + Found(w, 1);
    // The expectation's check gets the whole line, 'expect' included, which is why its arguments
    // start at w[2].
    return expectation->check(w);
}

// Runs of actions -----------------------------------------------------------------------

bool RunScene(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    // Only the comparison is in lower case; the file name goes on as written, so it also works
    // where letter case matters in paths.
    const std::string which = Lower(line.words[1]);
    if (which == "default") {
        host.UseDefaultScene();
    } else if (which == "empty") {
        host.ClearScene();
    } else {
        std::string error;
        if (!host.LoadScene(s.PathBesideScript(line.words[1]), error))
            return s.Fail(line, "cannot load the scene: " + error);
    }
    s.Say("  scene of " + std::to_string(host.GetScene().Nodes().size()) + " node(s)");
    return true;
}

bool RunSelect(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<SimNode*> nodes;
    // 'none' is special only by itself: it leaves the list empty, and Select is then called with
    // no nodes.
    if (!(w.size() == 2 && Lower(w[1]) == "none")) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            SimNode* node = nullptr;
            // Every name is resolved before Select is called, so a name that fails to resolve ends
            // the line with the old selection still in place.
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

bool RunLook(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    SimViewport& viewport = s.GetHost().ViewportAt(index);
    if (w.size() == 4) {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 3, node)) return false;
        // LookThrough itself decides whether the node will do; its refusal is turned into a
        // message that also names the kind of object, such as 'a box'.
        if (!viewport.LookThrough(node))
            return s.Fail(line, "expected a camera node, found '" + w[3] + "' (" + NodeKindText(*node) + ")");
    } else {
        ViewKind kind = ViewKind::Perspective;
        IsViewKind(w[2], &kind);
        viewport.ShowStandard(kind);
    }
    return true;
}

bool RunOpen(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    std::string name;
    // Puts the name together again with single blanks, so 'open My Tool' looks for 'My Tool'.
    for (std::size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    if (host.OpenUtility(name)) return true;
    std::string known;
    // Reached only when the name could not be opened. Plugins can bring classes of other kinds, so
    // the super class is tested before a class is offered as a utility.
    for (const auto& plugin : host.Plugins().Loaded())
        for (const auto& rc : plugin.classes)
            if (rc.superClass == UtilitySuperClass) known += (known.empty() ? "" : ", ") + rc.displayName;
    return s.Fail(line, "expected the name of a loaded utility (" + (known.empty() ? "none loaded" : known) +
                            "), found '" + name + "'");
}

bool RunClose(Session& s, const ScriptLine&) {
    if (!s.GetHost().OpenedUtility()) s.Say("  (no utility is open)");
    s.GetHost().CloseUtility();
    return true;
}

bool RunPress(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    // A disabled control is no failure: the script goes on, as it would for a user whose click
    // does nothing.
    if (!s.GetHost().PressControl(id)) s.Say("  control " + std::to_string(id) + " is disabled: nothing happens");
    return true;
}

bool RunSpinner(Session& s, const ScriptLine& line) {
    int id = 0;
    if (!s.ControlArgument(line, 1, id)) return false;
    HWND control = GetDlgItem(s.GetHost().PanelPage(), id);
    // This test comes before SetSpinnerText so that a false from there can be read as 'disabled'
    // and not as 'no spinner'. The word goes on as typed text, not as a converted number.
    if (!IsWindowOfClass(control, SpinnerControlClass))
        return s.Fail(line, "expected a spinner control, found control " + std::to_string(id) + " of class " +
                                WindowClassName(control));
    if (!s.GetHost().SetSpinnerText(id, line.words[2]))
        s.Say("  spinner " + std::to_string(id) + " is disabled: nothing happens");
    return true;
}

bool RunClick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    // One time is read for both the node's position and its projection, so the click lands where
    // the node shows at that moment.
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
            world = node->TransformAt(now).Translation();
        }
        float depth = 0;
        // Project fills in the pixel, which both branches hand to the code below. A point it
        // cannot show ends the line, since there is no pixel to click.
        if (!host.ViewportAt(index).Project(world, now, pixel, depth))
            return s.Fail(line, "expected a point that viewport " + ViewText(host, index) + " shows, found " +
                                    FormatPoint(world) + " outside it");
        s.Say("  " + FormatPoint(world) + " shows at pixel (" + std::to_string(pixel.x) + ", " +
              std::to_string(pixel.y) + ")");
    }
    const SimViewWindow& window = host.ViewportAt(index).Window();
    // Pixels from both ways are tested, and before the pick mode is looked at, so a click outside
    // the viewport fails even when it would have picked nothing.
    if (!window.Contains(pixel.x, pixel.y))
        return s.Fail(line, "expected a pixel inside the viewport (" + std::to_string(window.Width()) + " x " +
                                std::to_string(window.Height()) + "), found " + std::to_string(pixel.x) + " " +
                                std::to_string(pixel.y));
    // Returning here keeps the click from the host, but with true: a script may click without a
    // pick mode and only gets a note.
    if (!host.ActivePickMode()) {
        s.Say("  (no pick mode is active: the click picks nothing)");
        return true;
    }
    host.ClickViewport(index, pixel);
    // Asked again after the click, because the click itself may have ended the mode.
    if (host.ActivePickMode()) s.Say("  the pick mode goes on");
    return true;
}

bool RunRightClick(Session& s, const ScriptLine& line) {
    int index = 0;
    if (!s.ViewportArgument(line, 1, index)) return false;
    // Only a note: unlike in RunClick, the click is still passed on to the host.
    if (!s.GetHost().ActivePickMode()) s.Say("  (no pick mode is active: the click picks nothing)");
    s.GetHost().RightClickViewport(index);
    return true;
}

bool RunPrint(Session& s, const ScriptLine& line) {
    Host& host = s.GetHost();
    const std::string what = Lower(line.words[1]);
    std::vector<std::string> lines;
    // The four keywords win over node names, so a node called 'log' is not reached by this line.
    // Any other word is looked up as a node, in its original spelling.
    if (what == "scene") {
        lines = DescribeScene(host);
    } else if (what == "panel") {
        lines = DescribePanel(host);
    } else if (what == "viewports") {
        for (int i = 0; i < host.ViewportCount(); ++i)
            lines.push_back(std::string(i == host.ActiveViewportIndex() ? "* " : "  ") + ViewText(host, i));
    } else if (what == "log") {
        std::istringstream dump(host.Log().Dump());
        // getline takes the newlines away, so a line of the log becomes one entry and gets the
        // same indent as the other output; an empty log gives no entries.
        for (std::string call; std::getline(dump, call);) lines.push_back(call);
    } else {
        SimNode* node = nullptr;
        if (!s.NodeArgument(line, 1, node)) return false;
        lines.push_back(DescribeNode(*node, host.GetScene().Time()));
    }
    for (const auto& text : lines) s.Say("  " + text);
    return true;
}

bool RunEcho(Session& s, const ScriptLine& line) {
    std::string text;
    // The words are joined by single blanks with nothing added; 'echo' alone says an empty text.
    for (std::size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
    s.Say(text);
    return true;
}

bool RunExpect(Session& s, const ScriptLine& line) { return s.Expect(line); }

bool RunSave(Session& s, const ScriptLine& line) {
    const std::string path = s.PathBesideScript(line.words[2]);
    std::string error;
    if (!SavePicture(s.GetHost(), path, error)) return s.Fail(line, error);
    s.Say("  picture saved to " + path);
    return true;
}

// Checks of expectations ------------------------------------------------------------------

std::string CheckExpectNode(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || (Lower(w[3]) != "exists" && Lower(w[3]) != "missing"))
        return "expected 'expect node NAME exists|missing', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectCount(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3 || !IsWhole(w[2])) return "expected a whole number after 'count', " + Found(w, 2);
    if (n > 4 || (n == 4 && !IsCountKind(w[3])))
        return "expected nodes, spheres, grids, boxes, meshes or cameras, " + Found(w, 3);
    return "";
}

// Names only have to be present, not to belong to nodes: the run compares names, so an unknown one
// becomes a mismatch and not an error.
std::string CheckExpectSelected(const Words& w) {
    return w.size() < 3 ? "expected node names or 'none' after 'selected', " + Found(w, 2) : "";
}

// expect near|rotation NODE X Y Z TOL
std::string CheckExpectPoint(const Words& w) {
    const std::size_t n = w.size();
    const std::string what = Lower(w[1]);
    if (n != 7) return "expected 'expect " + what + " NODE X Y Z TOL', " + Found(w, n < 7 ? n : 7);
    // The node at w[2] is left to the run. X, Y, Z and the tolerance at w[3] to w[6] have to be
    // numbers, and the first that is not is named.
    for (std::size_t i = 3; i < 7; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return "";
}

std::string CheckExpectParam(const Words& w) {
    const std::size_t n = w.size();
    if (n != 6) return "expected 'expect param NODE INDEX VALUE TOL', " + Found(w, n < 6 ? n : 6);
    // The index has to be whole, while value and tolerance may have fractions, even for a
    // whole-number parameter, because the run compares both kinds as floats.
    if (!IsWhole(w[3])) return "expected a parameter index, " + Found(w, 3);
    for (std::size_t i = 4; i < 6; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return "";
}

// expect messagebox|link "TEXT"|none
std::string CheckExpectShownText(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected 'expect " + Lower(w[1]) + " \"TEXT\"' or 'none', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectDialog(const Words& w) {
    // A dialog is told by its template number, so unlike the text of a message box the word can be
    // checked here.
    if (w.size() != 3 || (!IsWhole(w[2]) && Lower(w[2]) != "none"))
        return "expected a dialog template number or 'none', " + Found(w, 2);
    return "";
}

std::string CheckExpectLabel(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4) return "expected 'expect label CONTROL \"TEXT\"', " + Found(w, n < 4 ? n : 4);
    return "";
}

std::string CheckExpectSpinner(const Words& w) {
    const std::size_t n = w.size();
    if (n == 4 && (Lower(w[3]) == "enabled" || Lower(w[3]) == "disabled")) return "";
    if (n != 5 || !IsNumber(w[3]) || !IsNumber(w[4]))
        return "expected 'expect spinner CONTROL VALUE TOL' or 'enabled|disabled', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectButton(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || (Lower(w[3]) != "checked" && Lower(w[3]) != "unchecked"))
        return "expected 'expect button CONTROL checked|unchecked', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectGrid(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected a node name or 'none' after 'grid', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectView(const Words& w) {
    const std::size_t n = w.size();
    // IsViewKind is called without a place for the result: only the yes or no matters here, and
    // ExpectView asks again for the kind itself.
    if (n != 4 || !IsViewKind(w[3]))
        return "expected 'expect view VIEWPORT top|front|left|perspective|camera|grid', " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectPick(const Words& w) {
    if (w.size() != 3 || (Lower(w[2]) != "active" && Lower(w[2]) != "inactive"))
        return "expected 'expect pick active|inactive', " + Found(w, 2);
    return "";
}

// Runs of expectations ----------------------------------------------------------------------

bool ExpectNode(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    // A null from Find is an answer here, not an error, which is why the node is not fetched
    // through NodeArgument: a missing node must not end the line.
    const bool exists = s.GetHost().GetScene().Find(w[2]) != nullptr;
    const bool wanted = Lower(w[3]) == "exists";
    if (exists != wanted)
        s.ExpectationFailed(line, "node " + w[2] + (wanted ? " to exist" : " to be missing"),
                            exists ? "it exists" : "no such node");
    return true;
}

bool ExpectCount(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const long wanted = Whole(w[2]);
    std::string kind = w.size() == 4 ? Lower(w[3]) : "nodes";
    if (kind.size() > 1 && kind.back() == 's') kind.pop_back();
    // Only 'boxe' and 'meshe' are left with an e too many once the s is gone; 'node' and 'sphere'
    // end in one of their own and must keep it.
    if (kind == "boxe" || kind == "meshe") kind.pop_back();
    long count = 0;
    for (const auto& node : s.GetHost().GetScene().Nodes()) {
        const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
        if (kind == "node" || (object && kind == SimObject::KindName(object->Kind()))) ++count;
    }
    if (count != wanted)
        s.ExpectationFailed(line, std::to_string(wanted) + " " + (w.size() == 4 ? w[3] : "nodes"),
                            std::to_string(count));
    return true;
}

bool ExpectSelected(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    std::vector<std::string> wanted;
    if (!(w.size() == 3 && Lower(w[2]) == "none")) wanted.assign(w.begin() + 2, w.end());
    std::vector<std::string> got;
    for (SimNode* node : s.GetHost().GetScene().Selection()) got.push_back(node->Name());
    // The selection has to agree in order as well as in names, just as RunSelect passes it on in
    // order.
    if (got != wanted) {
        auto join = [](const std::vector<std::string>& names) {
            std::string text;
            for (const auto& n : names) text += (text.empty() ? "" : " ") + n;
            return text.empty() ? std::string("none") : text;
        };
        s.ExpectationFailed(line, "selection " + join(wanted), join(got));
    }
    return true;
}

// expect near (the position) and expect rotation (degrees about x, y, z).
bool ExpectPoint(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool position = Lower(w[1]) == "near";
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 2, node)) return false;
    const Point3 wanted(Number(w[3]), Number(w[4]), Number(w[5]));
    const float tolerance = Number(w[6]);
    // The transform is taken at the scene's current time, so an earlier 'time' line decides which
    // moment of a moving node is compared.
    const TransformParts parts = DecomposeTransform(node->TransformAt(s.GetHost().GetScene().Time()));
    const Point3 got = position ? parts.position : parts.rotationDegrees;
    if (!Near(got.x, wanted.x, tolerance) || !Near(got.y, wanted.y, tolerance) || !Near(got.z, wanted.z, tolerance))
        s.ExpectationFailed(line,
                            std::string(position ? "position" : "rotation") + " " + FormatPoint(wanted) +
                                " within " + w[6],
                            FormatPoint(got));
    return true;
}

bool ExpectParam(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = nullptr;
    if (!s.NodeArgument(line, 2, node)) return false;
    const TimeTick now = s.GetHost().GetScene().Time();
    const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
    const int index = static_cast<int>(Whole(w[3]));
    if (!object || !object->Params().Has(index)) {
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2], "no such parameter");
        return true;
    }
    // The accessor has to match the parameter's type, so IsInt picks it; a whole number is turned
    // into a float so that one comparison serves both.
    const float got = object->Params().IsInt(index) ? float(object->Params().Int(index, now))
                                                     : object->Params().Float(index, now);
    if (!Near(got, Number(w[4]), Number(w[5])))
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2] + " " + w[4] + " within " + w[5],
                            FormatFloat(got));
    return true;
}

// expect messagebox, dialog and link: what the last action showed.
bool ExpectShown(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const std::string what = Lower(w[1]);
    const ModalRecorder& modal = s.GetHost().Modal();
    const Session::Shown& before = s.ShownBeforeLastAction();
    std::vector<std::string> shown;
    if (what == "messagebox") {
        for (std::size_t i = before.boxes; i < modal.MessageBoxes().size(); ++i)
            shown.push_back(modal.MessageBoxes()[i].text);
    } else if (what == "link") {
        for (std::size_t i = before.links; i < modal.Links().size(); ++i) shown.push_back(modal.Links()[i].url);
    } else {
        // The number is turned into text so that the comparison with w[2] below is the same for
        // all three words.
        for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i)
            shown.push_back(std::to_string(modal.Dialogs()[i].templateId));
    }
    std::string list;
    for (const auto& text : shown) list += (list.empty() ? "" : ", ") + QuotedText(text);
    if (list.empty()) list = "none";
    const bool wantNone = w[2] == "none";
    bool found = false;
    for (const auto& text : shown) found = found || text == w[2];
    if (wantNone ? !shown.empty() : !found)
        s.ExpectationFailed(line, (wantNone ? "no " + what : what + " " + QuotedText(w[2])) + " from the last action",
                            list);
    return true;
}

bool ExpectLabel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    const std::string text = WindowText(GetDlgItem(s.GetHost().PanelPage(), id));
    if (w[3] != text) s.ExpectationFailed(line, "label " + w[2] + " " + QuotedText(w[3]), QuotedText(text));
    return true;
}

bool ExpectSpinner(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    Host::QuietLibrary quiet(s.GetHost());
    unique_spinner spinner(GetISpinner(GetDlgItem(s.GetHost().PanelPage(), id)));
    if (!spinner) return s.Fail(line, "expected a spinner control, found control " + w[2]);
    const float value = spinner->SpinnerValue();
    const bool enabled = spinner->IsSpinnerEnabled() != 0;
    // Value and state are copied out above, because the spinner must not be used once it is
    // released here.
    spinner.reset();
    const std::string state = FormatFloat(value) + (enabled ? " (enabled)" : " (disabled)");
    if (w.size() == 4) {
        if (enabled != (Lower(w[3]) == "enabled")) s.ExpectationFailed(line, "spinner " + w[2] + " " + w[3], state);
    } else if (!Near(value, Number(w[3]), Number(w[4]))) {
        s.ExpectationFailed(line, "spinner " + w[2] + " at " + w[3] + " within " + w[4], state);
    }
    return true;
}

bool ExpectButton(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id)) return false;
    Host::QuietLibrary quiet(s.GetHost());
    unique_button button = GetICustButtonScoped(GetDlgItem(s.GetHost().PanelPage(), id));
    if (!button) return s.Fail(line, "expected a CustButton, found control " + w[2]);
    const bool checked = button->IsButtonChecked() != 0;
    button.reset();
    if (checked != (Lower(w[3]) == "checked"))
        s.ExpectationFailed(line, "button " + w[2] + " " + w[3], checked ? "checked" : "unchecked");
    return true;
}

bool ExpectGrid(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const SimNode* grid = s.GetHost().ActiveGrid();
    const std::string got = grid ? grid->Name() : "none";
    if (got != w[2]) s.ExpectationFailed(line, "active grid " + w[2], got);
    return true;
}

bool ExpectView(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 2, index)) return false;
    ViewKind kind = ViewKind::Perspective;
    IsViewKind(w[3], &kind);
    if (s.GetHost().ViewportAt(index).Kind() != kind)
        s.ExpectationFailed(line, "viewport " + w[2] + " to show a " + Lower(w[3]) + " view",
                            ViewText(s.GetHost(), index));
    return true;
}

bool ExpectPick(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool active = s.GetHost().ActivePickMode() != nullptr;
    if (active != (Lower(w[2]) == "active"))
        s.ExpectationFailed(line, "pick mode " + w[2], active ? "active" : "inactive");
    return true;
}

}  // namespace

// The tables ------------------------------------------------------------------------------
//
// In the order of the messages that list them ("expected an action (scene,
// select, ...)"); --help shows them in this order too.

const std::vector<Verb>& SessionActions() {
    // An entry holds the word, groups of usage lines with a description for each group, the
    // framing, the check and the run. 'look' has two groups because its forms do different things,
    // while 'scene' puts three forms under one description.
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

const std::vector<Verb>& SessionExpectations() {
    // Several words share functions: ExpectPoint serves 'near' and 'rotation', ExpectShown serves
    // 'messagebox', 'dialog' and 'link'. They tell the cases apart by w[1], so a new word needs a
    // branch there too.
    static const std::vector<Verb> expectations = {
        {"node", {{{"expect node NAME exists|missing"}, ""}}, Framing::Query, CheckExpectNode, ExpectNode},
        {"count", {{{"expect count N [nodes|spheres|grids|boxes|meshes|cameras]"}, ""}}, Framing::Query,
         CheckExpectCount, ExpectCount},
        {"selected", {{{"expect selected NAME...|none"}, ""}}, Framing::Query, CheckExpectSelected, ExpectSelected},
        {"near", {{{"expect near NODE X Y Z TOL"}, "the node's position"}}, Framing::Query, CheckExpectPoint,
         ExpectPoint},
        {"rotation", {{{"expect rotation NODE X Y Z TOL"}, "its rotation, degrees about x, y, z"}}, Framing::Query,
         CheckExpectPoint, ExpectPoint},
        {"param", {{{"expect param NODE INDEX VALUE TOL"}, "a parameter of its object"}}, Framing::Query,
         CheckExpectParam, ExpectParam},
        {"messagebox", {{{"expect messagebox \"TEXT\"|none"}, "shown by the last action"}}, Framing::Query,
         CheckExpectShownText, ExpectShown},
        {"dialog", {{{"expect dialog TEMPLATE|none"}, "shown by the last action"}}, Framing::Query,
         CheckExpectDialog, ExpectShown},
        {"link", {{{"expect link \"URL\"|none"}, "opened by the last action"}}, Framing::Query,
         CheckExpectShownText, ExpectShown},
        {"label", {{{"expect label CONTROL \"TEXT\""}, ""}}, Framing::Query, CheckExpectLabel, ExpectLabel},
        {"spinner",
         {{{"expect spinner CONTROL VALUE TOL", "expect spinner CONTROL enabled|disabled"}, ""}},
         Framing::Query, CheckExpectSpinner, ExpectSpinner},
        {"button", {{{"expect button CONTROL checked|unchecked"}, ""}}, Framing::Query, CheckExpectButton,
         ExpectButton},
        {"grid", {{{"expect grid NODE|none"}, "the active construction grid"}}, Framing::Query, CheckExpectGrid,
         ExpectGrid},
        {"view", {{{"expect view VIEWPORT top|front|left|perspective|camera|grid"}, ""}}, Framing::Query,
         CheckExpectView, ExpectView},
        {"pick", {{{"expect pick active|inactive"}, ""}}, Framing::Query, CheckExpectPick, ExpectPick},
    };
    return expectations;
}

const Verb* FindVerb(const std::vector<Verb>& verbs, const std::string& word) {
    // Only the searched word is lowered, so the words in a table have to be in lower case
    // themselves or they are not found. The result points into the table, which must outlive it;
    // the static tables above do.
    const std::string lower = Lower(word);
    for (const Verb& verb : verbs)
        if (lower == verb.word) return &verb;
    return nullptr;
}

std::string CheckScriptLine(const Words& words) {
    const std::vector<Verb>& actions = SessionActions();
    // words[0] is read without a test, so the caller must not pass a line without words.
    const Verb* action = FindVerb(actions, words[0]);
    if (!action) return "expected an action (" + WordList(actions) + "), " + Found(words, 0);
    return action->check(words);
}

}  // namespace simhost
