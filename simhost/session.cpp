/*
 * Parses session scripts and plays them against a Host, as a scripted user who acts and then
 * checks the outcome. ParseScript cuts the text into lines of words and checks the form of each
 * before anything runs; that is why Perform and Expect index words and convert numbers without
 * testing them again. Names of nodes, viewports and controls are resolved only while playing,
 * because earlier lines can change what exists. Play drives the lines in order and sends its
 * output to a SessionSink. A failed expectation is counted and the session goes on, while a line
 * that cannot be carried out ends it at once. Message boxes, dialogs and links are checked against
 * marks that Play takes before each action.
 */
#include "simhost/session.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hostsdk/controls.h"
#include "simhost/render.h"
#include "simhost/report.h"
#include "simhost/scene_file.h"
#include "simhost/session_output.h"

#include "simhost/window_text.h"

namespace simhost {

namespace {

// The text SessionHelp returns. Nothing ties it to the parser: a new action has to be added here,
// in CheckForm and its closing message, and in Perform; a new expectation here, in CheckExpect and
// its two lists, and in Expect.
const char* const helpText =
    "Session scripts: one action a line; words are separated by spaces, \"double quotes\"\n"
    "keep spaces in one word (with \\n, \\\" and \\\\ inside). A word that starts with #\n"
    "begins a comment to the end of the line.\n"
    "VIEWPORT is a number 0-3 or a viewport's name (Top, Front, Left, Perspective, Grid,\n"
    "or the camera it looks through); CONTROL is a control id or a control's caption.\n"
    "\n"
    "  scene FILE | scene default | scene empty    load a scene (FILE beside the script)\n"
    "  select NAME... | select none                 set the selection, in order\n"
    "  time T                                       set the current time\n"
    "  viewport VIEWPORT                            make a viewport the active one\n"
    "  look VIEWPORT through NODE                   look through a camera node\n"
    "  look VIEWPORT top|front|left|perspective     show a standard view\n"
    "  open UTILITY                                 open a utility by its name\n"
    "  close                                        close the open utility\n"
    "  press CONTROL                                click a control of the panel\n"
    "  spinner CONTROL VALUE                        type a value into a spinner, then Enter\n"
    "  click VIEWPORT X Y                           click a viewport at a pixel\n"
    "  click VIEWPORT at X Y Z                      ... where a world point shows\n"
    "  click VIEWPORT at NODE                       ... where a node's position shows\n"
    "  rightclick VIEWPORT                          right-click a viewport\n"
    "  print scene|panel|viewports|log|NODE         print the state of things\n"
    "  echo TEXT                                    a line of narration\n"
    "  save picture FILE.png                        draw the viewports and the panel into a PNG\n"
    "                                               (FILE beside the script)\n"
    "  expect node NAME exists|missing\n"
    "  expect count N [nodes|spheres|grids|boxes|meshes|cameras]\n"
    "  expect selected NAME... | expect selected none\n"
    "  expect near NODE X Y Z TOL                   the node's position\n"
    "  expect rotation NODE X Y Z TOL               its rotation, degrees about x, y, z\n"
    "  expect param NODE INDEX VALUE TOL            a parameter of its object\n"
    "  expect messagebox \"TEXT\" | none              shown by the last action\n"
    "  expect dialog TEMPLATE | none                shown by the last action\n"
    "  expect link \"URL\" | none                     opened by the last action\n"
    "  expect label CONTROL \"TEXT\"\n"
    "  expect spinner CONTROL VALUE TOL | expect spinner CONTROL enabled|disabled\n"
    "  expect button CONTROL checked|unchecked\n"
    "  expect grid NODE | expect grid none          the active construction grid\n"
    "  expect view VIEWPORT top|front|left|perspective|camera|grid\n"
    "  expect pick active|inactive\n"
    "A failed expectation is reported and makes the exit code 1; a bad line stops the\n"
    "session with FILE:LINE: what was expected, and exit code 2.\n";

// Used for keywords and viewport names, which therefore match in any case. Node names and control
// captions are compared as written.
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Tells whether the word is a decimal number that a float can hold. `value` is written only on
// success, so a caller's default survives a failure.
bool IsNumber(const std::string& word, float* value = nullptr) {
    if (!IsDecimalNumber(word)) return false;
    const float v = std::strtof(word.c_str(), nullptr);
    // A well-formed number may still be too large: "1e99" becomes infinity in strtof and is
    // refused here.
    if (!std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

// A whole number in the 32-bit range.
bool IsWhole(const std::string& word, long* value = nullptr) {
    if (!IsDecimalWhole(word)) return false;
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    // strtoll clamps a number too long for it to the ends of the long long range, which this test
    // also refuses. What passes fits a long even where long has 32 bits, so the cast below loses
    // nothing.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    if (value) *value = static_cast<long>(v);
    return true;
}

// For words that CheckForm or CheckExpect has already accepted as numbers; a word that is not a
// number gives 0 with no sign of the failure.
float Number(const std::string& word) {
    float v = 0;
    IsNumber(word, &v);
    return v;
}

// Cuts a line into words; false with what went wrong.
bool SplitWords(const std::string& text, std::vector<std::string>& words, std::string& error) {
    // Each turn of the loop skips one blank or takes one word. Words are appended to `words`, and
    // those found before an error stay in it.
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::string word;
        // Tested only where a word starts, so a#b is one word, and a quoted "#1" is a word too
        // because its first character is the quote.
        if (text[i] == '#') break;  // the rest of the line is a comment
        // A quote opens a quoted word only at the start of a word; inside a plain word it is an
        // ordinary character. The closing quote ends the word even with no space after it, so "a"b
        // gives the two words a and b. An empty pair of quotes gives an empty word.
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Only n has a special meaning after a backslash; other characters stand for
                // themselves. A quoted "a\\b" gives a\b, while "a\b" gives ab, so backslashes in a
                // quoted path must be doubled. Plain words keep their backslashes as they are.
                if (c == '\\' && i < text.size()) {
                    const char e = text[i++];
                    word += e == 'n' ? '\n' : e;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "expected a closing double quote";
                return false;
            }
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        words.push_back(word);
    }
    return true;
}

// The position of a word here is cast to ViewKind in IsViewKind, so the order must stay that of
// the enumerators.
const char* const viewKinds[] = {"top", "front", "left", "perspective", "camera", "grid"};

// Compares with the six names above, ignoring case. `kind` is written only on a match, and may be
// null when the caller just wants to know whether the word is valid.
bool IsViewKind(const std::string& word, ViewKind* kind = nullptr) {
    for (int i = 0; i < 6; ++i) {
        if (Lower(word) == viewKinds[i]) {
            if (kind) *kind = static_cast<ViewKind>(i);
            return true;
        }
    }
    return false;
}

// Accepts plural and singular alike, so that both "count 1 sphere" and "count 2 spheres" read
// naturally. Expect brings the plurals back to the singular, so a new kind has to survive that
// step as well.
bool IsCountKind(const std::string& word) {
    static const char* const kinds[] = {"nodes", "spheres", "grids", "boxes", "meshes", "cameras",
                                        "node",  "sphere",  "grid",  "box",   "mesh",   "camera"};
    for (const char* k : kinds)
        if (Lower(word) == k) return true;
    return false;
}

// The closing half of the messages. An index at or past the end is allowed and means that the line
// stopped too early, so callers pass the word count itself to report a missing word.
std::string Found(const std::vector<std::string>& w, std::size_t i) {
    return i < w.size() ? "found '" + w[i] + "'" : "found the end of the line";
}

// What the words of an expect line need; "" when they have it.
std::string CheckExpect(const std::vector<std::string>& w) {
    // Counts include "expect" and the keyword: w[0] is "expect", w[1] says what to check and the
    // arguments start at w[2]. Only the form is checked here; whether a node or control exists is
    // found out in Session::Expect.
    const std::size_t n = w.size();
    if (n < 2) return "expected what to expect (node, count, selected, near, rotation, param, messagebox, dialog, link, "
                      "label, spinner, button, grid, view, pick), " + Found(w, 1);
    const std::string what = Lower(w[1]);
    if (what == "node") {
        // With three words the index passed to Found is n, which reports the end of the line; with
        // four or more it is 3, the word that should have been exists or missing.
        if (n != 4 || (Lower(w[3]) != "exists" && Lower(w[3]) != "missing"))
            return "expected 'expect node NAME exists|missing', " + Found(w, n < 4 ? n : 3);
    } else if (what == "count") {
        if (n < 3 || !IsWhole(w[2])) return "expected a whole number after 'count', " + Found(w, 2);
        if (n > 4 || (n == 4 && !IsCountKind(w[3]))) return "expected nodes, spheres, grids, boxes, meshes or cameras, " + Found(w, 3);
    } else if (what == "selected") {
        if (n < 3) return "expected node names or 'none' after 'selected', " + Found(w, 2);
    } else if (what == "near" || what == "rotation") {
        // Seven words are expect, the keyword, NODE, X, Y, Z and TOL. When there are more, Found
        // is given index 7, the first word too many.
        if (n != 7) return "expected 'expect " + what + " NODE X Y Z TOL', " + Found(w, n < 7 ? n : 7);
        // Words 3 to 6 are X, Y, Z and TOL. Expect passes them to Number, which would quietly turn
        // a bad word into 0, so they have to be refused here.
        for (std::size_t i = 3; i < 7; ++i)
            if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    } else if (what == "param") {
        if (n != 6) return "expected 'expect param NODE INDEX VALUE TOL', " + Found(w, n < 6 ? n : 6);
        if (!IsWhole(w[3])) return "expected a parameter index, " + Found(w, 3);
        for (std::size_t i = 4; i < 6; ++i)
            if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    } else if (what == "messagebox" || what == "link") {
        if (n != 3) return "expected 'expect " + what + " \"TEXT\"' or 'none', " + Found(w, n < 3 ? n : 3);
    } else if (what == "dialog") {
        if (n != 3 || (!IsWhole(w[2]) && Lower(w[2]) != "none"))
            return "expected a dialog template number or 'none', " + Found(w, 2);
    } else if (what == "label") {
        if (n != 4) return "expected 'expect label CONTROL \"TEXT\"', " + Found(w, n < 4 ? n : 4);
    } else if (what == "spinner") {
        // The four-word form asks about the state, the five-word form about the value. Expect
        // tells them apart by the word count alone, so no other four-word form may pass.
        if (n == 4 && (Lower(w[3]) == "enabled" || Lower(w[3]) == "disabled")) return "";
        if (n != 5 || !IsNumber(w[3]) || !IsNumber(w[4]))
            return "expected 'expect spinner CONTROL VALUE TOL' or 'enabled|disabled', " + Found(w, n < 4 ? n : 3);
    } else if (what == "button") {
        if (n != 4 || (Lower(w[3]) != "checked" && Lower(w[3]) != "unchecked"))
            return "expected 'expect button CONTROL checked|unchecked', " + Found(w, n < 4 ? n : 3);
    } else if (what == "grid") {
        if (n != 3) return "expected a node name or 'none' after 'grid', " + Found(w, n < 3 ? n : 3);
    } else if (what == "view") {
        if (n != 4 || !IsViewKind(w[3]))
            return "expected 'expect view VIEWPORT top|front|left|perspective|camera|grid', " + Found(w, n < 4 ? n : 3);
    } else if (what == "pick") {
        if (n != 3 || (Lower(w[2]) != "active" && Lower(w[2]) != "inactive"))
            return "expected 'expect pick active|inactive', " + Found(w, 2);
    } else {
        return "expected node, count, selected, near, rotation, param, messagebox, dialog, link, label, spinner, "
               "button, grid, view or pick after 'expect', " + Found(w, 1);
    }
    return "";
}

// What the words of a line need; "" when they have it.
std::string CheckForm(const std::vector<std::string>& w) {
    // Counts the action itself, so "time 5" has n == 2. Each branch returns "" for a form that
    // Perform, or Play for echo, can take without further checks on the words' number and syntax.
    const std::size_t n = w.size();
    const std::string action = Lower(w[0]);
    // Any words will do, even none, which gives an empty line of narration.
    if (action == "echo") return "";
    // These take exactly one word, so a viewport name, caption or path with spaces in it must be
    // in quotes.
    if (action == "scene" || action == "viewport" || action == "rightclick" || action == "press" || action == "print") {
        if (n != 2) return "expected one word after '" + action + "', " + Found(w, n < 2 ? 1 : 2);
        return "";
    }
    // Both take one word or more: select reads a list of names, while open joins its words into a
    // single name.
    if (action == "select" || action == "open") {
        if (n < 2) return "expected " + std::string(action == "open" ? "a utility's name" : "node names or 'none'") +
                          " after '" + action + "', " + Found(w, 1);
        return "";
    }
    if (action == "close") return n == 1 ? "" : "expected nothing after 'close', " + Found(w, 1);
    if (action == "time") return n == 2 && IsWhole(w[1]) ? "" : "expected a whole number after 'time', " + Found(w, 1);
    if (action == "look") {
        // Only the shape is checked; Perform finds out whether the node exists and is a camera.
        if (n == 4 && Lower(w[2]) == "through") return "";
        // camera and grid are view kinds that only 'expect view' may name. Looking through a
        // camera takes a node, hence the 'through' form.
        if (n == 3 && IsViewKind(w[2]) && Lower(w[2]) != "camera" && Lower(w[2]) != "grid") return "";
        return "expected 'look VIEWPORT through NODE' or 'look VIEWPORT top|front|left|perspective', " +
               Found(w, n < 3 ? n : 2);
    }
    if (action == "spinner") {
        if (n != 3 || !IsNumber(w[2])) return "expected 'spinner CONTROL VALUE' with a number, " + Found(w, n < 3 ? n : 2);
        return "";
    }
    if (action == "click") {
        // Three forms share this action, told apart by the count and by the word "at". "click 0
        // 100 80" is a pixel, "click 0 at Box01" a node and "click 0 at 1 2 3" a world point. With
        // four words, whatever follows "at" is taken as a node name, even a number.
        if (n == 4 && IsWhole(w[2]) && IsWhole(w[3])) return "";
        if (n == 4 && Lower(w[2]) == "at") return "";
        if (n == 6 && Lower(w[2]) == "at" && IsNumber(w[3]) && IsNumber(w[4]) && IsNumber(w[5])) return "";
        return "expected 'click VIEWPORT X Y', 'click VIEWPORT at X Y Z' or 'click VIEWPORT at NODE', " +
               Found(w, n < 3 ? n : 2);
    }
    if (action == "expect") return CheckExpect(w);
    if (action == "save") {
        if (n != 3 || Lower(w[1]) != "picture") return "expected 'save picture FILE.png', " + Found(w, n < 3 ? n : 1);
        return "";
    }
    return "expected an action (scene, select, time, viewport, look, open, close, press, spinner, click, rightclick, "
           "print, echo, expect, save), " + Found(w, 0);
}

// "a box", "a camera", "no object" ...
std::string NodeKindText(const SimNode& node) {
    // Innermost looks through derived objects, so a camera wrapped in one is still called a
    // camera.
    const SimObject* object = node.Object() ? node.Object()->Innermost() : nullptr;
    return object ? std::string("a ") + SimObject::KindName(object->Kind()) : "no object";
}

// The tolerance is inclusive: with 0 the values must be equal. A NaN on either side compares
// false, so it counts as not near.
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

const char* SessionHelp() { return helpText; }

// Stops at the first bad line, with an error of the form "demo.session:12: expected ...". Lines
// are appended to `lines`, which is not cleared first, and those before the bad one stay in it, so
// a caller must look at the result before playing them.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                 std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++number;
        // getline cuts at the newline only, so the CR of a CRLF ending is removed here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        ScriptLine line;
        line.number = number;
        // The text keeps its quotes and any trailing comment, as the script has it from the first
        // word on; the words beside it are what is carried out.
        line.text = raw.substr(first);
        std::string why;
        if (!SplitWords(line.text, line.words, why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        why = CheckForm(line.words);
        if (!why.empty()) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

// The path is also the name given to ParseScript, so it appears in front of the messages.
bool ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = path + ": cannot open the script";
        return false;
    }
    return ParseScript(text, path, lines, error);
}

// Builds a text sink of its own on the two streams and points sink_ at it. Since sink_ is
// initialised from ownSink_, ownSink_ must be declared before it in the class: members are
// initialised in the order of declaration.
Session::Session(Host& host, std::FILE* report, std::FILE* errors)
    : host_(host), ownSink_(std::make_unique<TextSessionOutput>(report, errors)), sink_(ownSink_.get()) {}

// Uses the caller's sink and leaves ownSink_ empty. Only the address is kept, so the sink must
// live as long as the session plays.
Session::Session(Host& host, SessionSink& sink) : host_(host), sink_(&sink) {}

Session::~Session() = default;

void Session::Say(const std::string& text) { sink_->Say(text); }

// Reports a line that could not be carried out and returns false, so that callers can write
// `return Fail(...)`. The false travels up through Perform or Expect to Play, which returns
// SessionBroken. No summary follows, as Ended is not reached.
bool Session::Fail(const ScriptLine& line, const std::string& what) {
    sink_->Stopped(scriptName_ + ":" + std::to_string(line.number) + ": " + what);
    return false;
}

// Only counts and reports; it does not stop the session. Every failure adds to failures_, but a
// place equal to the last one noted is not listed again. failures_ above zero thus implies that
// failedLines_ has an entry, which the summary in Play relies on.
void Session::ExpectationFailed(const ScriptLine& line, const std::string& expected, const std::string& found) {
    ++failures_;
    const std::string where = scriptName_ + ":" + std::to_string(line.number);
    if (failedLines_.empty() || failedLines_.back() != where) failedLines_.push_back(where);
    sink_->ExpectationFailed(where, expected, found);
}

// Resolves relative paths against the script's folder instead of the current directory: with the
// script "demo/a.session", "room.txt" becomes "demo/room.txt". A path starting with a slash or
// backslash, or with a colon as its second character, is left as it is, and so is any path when
// the script's name has no folder part.
std::string Session::PathBesideScript(const std::string& path) const {
    const bool absolute = (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
    const auto slash = scriptName_.find_last_of("\\/");
    if (absolute || slash == std::string::npos) return path;
    return scriptName_.substr(0, slash + 1) + path;
}

// Sets `index` to a valid viewport, or stops the session through Fail. A whole number is always
// taken as an index; other words are compared with the labels, ignoring case, and the first
// viewport with a matching label wins. Labels are read afresh on each call, so a name follows what
// the viewport shows at that moment.
bool Session::ViewportArgument(const ScriptLine& line, std::size_t word, int& index) {
    const std::string& w = line.words[word];
    long number = 0;
    if (IsWhole(w, &number)) {
        if (number < 0 || number >= host_.ViewportCount())
            return Fail(line, "expected a viewport number from 0 to " + std::to_string(host_.ViewportCount() - 1) +
                                  ", found '" + w + "'");
        index = static_cast<int>(number);
        return true;
    }
    for (int i = 0; i < host_.ViewportCount(); ++i) {
        if (Lower(host_.ViewportAt(i).Label()) == Lower(w)) {
            index = i;
            return true;
        }
    }
    std::string names;
    for (int i = 0; i < host_.ViewportCount(); ++i) names += (i ? ", " : "") + host_.ViewportAt(i).Label();
    return Fail(line, "expected a viewport (0-3 or " + names + "), found '" + w + "'");
}

// A name that is not in the scene stops the session; it is not counted as a failed expectation. On
// success `node` is not null.
bool Session::NodeArgument(const ScriptLine& line, std::size_t word, SimNode*& node) {
    node = host_.GetScene().Find(line.words[word]);
    if (!node) return Fail(line, "expected the name of a node of the scene, found '" + line.words[word] + "'");
    return true;
}

// Resolves a control of the open panel, by id if the word is a whole number and otherwise by
// caption. Callers use PanelPage without testing it afterwards, because this has already failed if
// there was none.
bool Session::ControlArgument(const ScriptLine& line, std::size_t word, int& id) {
    HWND page = host_.PanelPage();
    if (!page) return Fail(line, "expected an open utility's panel for '" + line.words[0] + "', found none open");
    const std::string& w = line.words[word];
    long number = 0;
    if (IsWhole(w, &number)) {
        if (!GetDlgItem(page, static_cast<int>(number)))
            return Fail(line, "expected a control of the panel, found no control " + w);
        id = static_cast<int>(number);
        return true;
    }
    std::vector<int> ids;
    // Walks the direct children of the page only. The caption must match exactly, case included.
    // Children with id -1 are passed over, since that id does not single out a control and callers
    // go on with the id alone.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (w == WindowText(child) && GetDlgCtrlID(child) != -1) ids.push_back(GetDlgCtrlID(child));
    }
    if (ids.size() == 1) {
        id = ids[0];
        return true;
    }
    if (ids.empty()) return Fail(line, "expected a control id or caption of the panel, found '" + w + "'");
    // Several controls bear the caption. Picking one would make the script depend on their order,
    // so the message lists the ids for the script to choose from.
    std::string list;
    for (int i : ids) list += (list.empty() ? "" : ", ") + std::to_string(i);
    return Fail(line, "expected one control captioned '" + w + "', found " + std::to_string(ids.size()) + " (" + list +
                          "): give its number");
}

// Plays lines that ParseScript has accepted. scriptName_ is set first because messages and
// relative paths are built from it, and the counters start afresh, so a session can play one
// script after another. Returns SessionBroken at the first line that cannot be carried out,
// otherwise SessionExpectFailed or SessionPassed.
SessionResult Session::Play(const std::string& name, const std::vector<ScriptLine>& lines) {
    scriptName_ = name;
    failures_ = 0;
    failedLines_.clear();
    for (const ScriptLine& line : lines) {
        const std::string action = Lower(line.words[0]);
        sink_->LineBegins(line);
        if (action == "echo") {
            // Words are joined by single spaces, so wider gaps survive only inside quotes.
            std::string text;
            for (std::size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
            Say(text);
            continue;
        }
        // echo, expect, print and save leave the marks below alone, so several expect lines in a
        // row, even with a print between them, all look at the same last action.
        if (action == "expect") {
            if (!Expect(line)) return SessionBroken;
            continue;
        }
        if (action == "print" || action == "save") {
            if (!Perform(line)) return SessionBroken;
            continue;
        }
        // Must be taken before Perform: it serves both the list of changes and the marks from
        // which Expect reads what the action showed. If two message boxes had been shown so far,
        // lastBoxes_ is 2 and the action's own boxes start at index 2.
        const HostSnapshot before = TakeSnapshot(host_);
        lastBoxes_ = before.messageBoxes;
        lastDialogs_ = before.dialogs;
        lastLinks_ = before.links;
        if (!Perform(line)) return SessionBroken;
        const HostSnapshot after = TakeSnapshot(host_);
        const std::vector<std::string> changes = DescribeChanges(host_, before, after);
        for (const auto& change : changes) Say("  " + change);
        if (changes.empty()) Say("  (nothing changed)");
    }
    std::string summary = "session ended: every expectation held";
    if (failures_) {
        // The first place in full, the others by line: "failed: demo.session:12, :40".
        summary = "session ended: " + std::to_string(failures_) + " expectation(s) failed: " + failedLines_[0];
        // Cuts at the last colon to keep just ":40". Searching from the end matters because the
        // path in front may hold a colon too, as in "C:\demo.session:40".
        for (std::size_t i = 1; i < failedLines_.size(); ++i)
            summary += ", " + failedLines_[i].substr(failedLines_[i].rfind(':'));
    }
    sink_->Ended(summary, failedLines_);
    return failures_ ? SessionExpectFailed : SessionPassed;
}

// Carries out one line; false means that Fail has reported why it could not. A disabled control,
// or a click with no pick mode active, is only remarked on, and the session goes on.
bool Session::Perform(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string action = Lower(w[0]);
    const TimeTick now = host_.GetScene().Time();

    if (action == "scene") {
        const std::string which = Lower(w[1]);
        // The two keywords win over files of the same name, in any case. Other words are paths
        // beside the script.
        if (which == "default") {
            host_.UseDefaultScene();
        } else if (which == "empty") {
            host_.ClearScene();
        } else {
            std::string error;
            if (!host_.LoadScene(PathBesideScript(w[1]), error)) return Fail(line, "cannot load the scene: " + error);
        }
        Say("  scene of " + std::to_string(host_.GetScene().Nodes().size()) + " node(s)");
        return true;
    }
    if (action == "select") {
        std::vector<SimNode*> nodes;
        // "none" clears the selection only when it stands alone; among other words it is looked up
        // as a node name.
        if (!(w.size() == 2 && Lower(w[1]) == "none")) {
            for (std::size_t i = 1; i < w.size(); ++i) {
                SimNode* node = nullptr;
                if (!NodeArgument(line, i, node)) return false;
                nodes.push_back(node);
            }
        }
        // Called once every name has been resolved, so an unknown name leaves the selection as it
        // was. The order of the words is kept.
        host_.Select(nodes);
        return true;
    }
    if (action == "time") {
        host_.SetTime(static_cast<TimeTick>(std::strtol(w[1].c_str(), nullptr, 10)));
        return true;
    }
    if (action == "viewport") {
        int index = 0;
        if (!ViewportArgument(line, 1, index)) return false;
        host_.ActivateViewport(index);
        return true;
    }
    if (action == "look") {
        int index = 0;
        if (!ViewportArgument(line, 1, index)) return false;
        if (w.size() == 4) {
            SimNode* node = nullptr;
            if (!NodeArgument(line, 3, node)) return false;
            if (!host_.ViewportAt(index).LookThrough(node))
                return Fail(line, "expected a camera node, found '" + w[3] + "' (" + NodeKindText(*node) + ")");
        } else {
            ViewKind kind = ViewKind::Perspective;
            // The result can be ignored, as CheckForm let only the four standard views through.
            IsViewKind(w[2], &kind);
            host_.ViewportAt(index).ShowStandard(kind);
        }
        return true;
    }
    if (action == "open") {
        std::string name;
        // Joins the words with single spaces, so a utility's name with spaces needs no quotes.
        for (std::size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
        if (!host_.OpenUtility(name)) {
            std::string known;
            // Gathers the display names of all loaded utility classes, so that the message shows
            // what could have been written.
            for (const auto& plugin : host_.Plugins().Loaded())
                for (const auto& rc : plugin.classes)
                    if (rc.superClass == UtilitySuperClass) known += (known.empty() ? "" : ", ") + rc.displayName;
            return Fail(line, "expected the name of a loaded utility (" + (known.empty() ? "none loaded" : known) +
                                  "), found '" + name + "'");
        }
        return true;
    }
    if (action == "close") {
        // Asked before the call, since afterwards there would be no open utility to find.
        if (!host_.OpenedUtility()) Say("  (no utility is open)");
        host_.CloseUtility();
        return true;
    }
    if (action == "press") {
        int id = 0;
        if (!ControlArgument(line, 1, id)) return false;
        if (!host_.PressControl(id)) Say("  control " + std::to_string(id) + " is disabled: nothing happens");
        return true;
    }
    if (action == "spinner") {
        int id = 0;
        if (!ControlArgument(line, 1, id)) return false;
        // Checks the window class before the host is asked to type, so a button or label given by
        // mistake stops the session. The comparison ignores case, as Windows does with class
        // names.
        char cls[64] = {0};
        GetClassNameA(GetDlgItem(host_.PanelPage(), id), cls, sizeof cls);
        if (lstrcmpiA(cls, SpinnerControlClass) != 0)
            return Fail(line, "expected a spinner control, found control " + std::to_string(id) + " of class " + cls);
        // Hands over the word as written in the script, not a parsed number, so the host gets the
        // text a user would type.
        if (!host_.SetSpinnerText(id, w[2])) Say("  spinner " + std::to_string(id) + " is disabled: nothing happens");
        return true;
    }
    if (action == "click") {
        int index = 0;
        if (!ViewportArgument(line, 1, index)) return false;
        ScreenPoint pixel;
        // CheckForm has made sure that a line without "at" has whole numbers for X and Y.
        if (Lower(w[2]) != "at") {
            pixel.x = std::atoi(w[2].c_str());
            pixel.y = std::atoi(w[3].c_str());
        } else {
            Point3 world;
            if (w.size() == 6) {
                world = {Number(w[3]), Number(w[4]), Number(w[5])};
            } else {
                SimNode* node = nullptr;
                if (!NodeArgument(line, 3, node)) return false;
                // The node's position at the current scene time, so the same line can click
                // elsewhere after a `time` action.
                world = node->TransformAt(now).Translation();
            }
            float depth = 0;
            // A world point that cannot be projected into this view stops the session, since there
            // is no pixel to click.
            if (!host_.ViewportAt(index).Project(world, now, pixel, depth))
                return Fail(line, "expected a point that viewport " + ViewText(host_, index) + " shows, found " +
                                      FormatPoint(world) + " outside it");
            Say("  " + FormatPoint(world) + " shows at pixel (" + std::to_string(pixel.x) + ", " +
                std::to_string(pixel.y) + ")");
        }
        const SimViewWindow& window = host_.ViewportAt(index).Window();
        // Tested for all three forms, and before the pick mode, so a pixel outside the viewport
        // stops the session even when the click would have picked nothing.
        if (!window.Contains(pixel.x, pixel.y))
            return Fail(line, "expected a pixel inside the viewport (" + std::to_string(window.Width()) + " x " +
                                  std::to_string(window.Height()) + "), found " + std::to_string(pixel.x) + " " +
                                  std::to_string(pixel.y));
        if (!host_.ActivePickMode()) {
            Say("  (no pick mode is active: the click picks nothing)");
            return true;
        }
        host_.ClickViewport(index, pixel);
        // Asked again after the click, because the click itself may have ended the pick mode.
        if (host_.ActivePickMode()) Say("  the pick mode goes on");
        return true;
    }
    if (action == "rightclick") {
        int index = 0;
        if (!ViewportArgument(line, 1, index)) return false;
        // Unlike a left click, the right click still reaches the host when no pick mode is active.
        if (!host_.ActivePickMode()) Say("  (no pick mode is active: the click picks nothing)");
        host_.RightClickViewport(index);
        return true;
    }
    if (action == "print") {
        // The four keywords are tried first, in any case, so a node called "log" or "Scene" cannot
        // be printed by this action. Other words must name a node.
        const std::string what = Lower(w[1]);
        std::vector<std::string> lines;
        if (what == "scene") {
            lines = DescribeScene(host_);
        } else if (what == "panel") {
            lines = DescribePanel(host_);
        } else if (what == "viewports") {
            // The asterisk marks the active viewport; the others get spaces of the same width so
            // that the lines align.
            for (int i = 0; i < host_.ViewportCount(); ++i)
                lines.push_back(std::string(i == host_.ActiveViewportIndex() ? "* " : "  ") + ViewText(host_, i));
        } else if (what == "log") {
            // The dump is one text of many lines; cutting it up lets each line get the same indent
            // below.
            std::istringstream dump(host_.Log().Dump());
            for (std::string call; std::getline(dump, call);) lines.push_back(call);
        } else {
            SimNode* node = nullptr;
            if (!NodeArgument(line, 1, node)) return false;
            lines.push_back(DescribeNode(*node, now));
        }
        for (const auto& text : lines) Say("  " + text);
        return true;
    }
    if (action == "save") {
        const std::string path = PathBesideScript(w[2]);
        std::string error;
        if (!SavePicture(host_, path, error)) return Fail(line, error);
        Say("  picture saved to " + path);
        return true;
    }
    // Reached only by an action that no branch above handles, such as one added to CheckForm but
    // not here.
    return Fail(line, "expected an action, found '" + w[0] + "'");
}

// Checks one expectation. The result does not say whether it held: true means that it could be
// checked, false that the line broke the session, for instance by naming an unknown node. Failures
// show in failures_ alone.
bool Session::Expect(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string what = Lower(w[1]);
    Scene& scene = host_.GetScene();
    const TimeTick now = scene.Time();
    const int failuresBefore = failures_;

    if (what == "node") {
        // Uses Find directly because a missing node is a valid outcome here; NodeArgument would
        // stop the session.
        const bool exists = scene.Find(w[2]) != nullptr;
        const bool wanted = Lower(w[3]) == "exists";
        if (exists != wanted)
            ExpectationFailed(line, "node " + w[2] + (wanted ? " to exist" : " to be missing"),
                              exists ? "it exists" : "no such node");
    } else if (what == "count") {
        const long wanted = std::strtol(w[2].c_str(), nullptr, 10);
        std::string kind = w.size() == 4 ? Lower(w[3]) : "nodes";
        // Brings plurals to the singular names that KindName is compared with: "spheres" loses its
        // s, while "boxes" becomes "boxe" here and "box" on the next line. A singular such as
        // "mesh" passes unchanged.
        if (kind.size() > 1 && kind.back() == 's') kind.pop_back();
        if (kind == "boxe" || kind == "meshe") kind.pop_back();
        long count = 0;
        for (const auto& node : scene.Nodes()) {
            // Counts by the innermost object, so a sphere inside a derived object counts as a
            // sphere. A node without an object counts only under "nodes".
            const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
            if (kind == "node" || (object && kind == SimObject::KindName(object->Kind()))) ++count;
        }
        if (count != wanted)
            ExpectationFailed(line, std::to_string(wanted) + " " + (w.size() == 4 ? w[3] : "nodes"),
                              std::to_string(count));
    } else if (what == "selected") {
        std::vector<std::string> wanted;
        if (!(w.size() == 3 && Lower(w[2]) == "none")) wanted.assign(w.begin() + 2, w.end());
        std::vector<std::string> got;
        for (SimNode* node : scene.Selection()) got.push_back(node->Name());
        // Compares names in order, so the same nodes selected in another order do not match.
        if (got != wanted) {
            auto join = [](const std::vector<std::string>& names) {
                std::string text;
                for (const auto& n : names) text += (text.empty() ? "" : " ") + n;
                return text.empty() ? std::string("none") : text;
            };
            ExpectationFailed(line, "selection " + join(wanted), join(got));
        }
    } else if (what == "near" || what == "rotation") {
        SimNode* node = nullptr;
        if (!NodeArgument(line, 2, node)) return false;
        const Point3 wanted(Number(w[3]), Number(w[4]), Number(w[5]));
        const float tolerance = Number(w[6]);
        const TransformParts parts = DecomposeTransform(node->TransformAt(now));
        const Point3 got = what == "near" ? parts.position : parts.rotationDegrees;
        // The tolerance holds for each axis by itself, not for the distance: with TOL 1, a
        // position off by 0.9 on all three axes passes.
        if (!Near(got.x, wanted.x, tolerance) || !Near(got.y, wanted.y, tolerance) || !Near(got.z, wanted.z, tolerance))
            ExpectationFailed(line,
                              std::string(what == "near" ? "position" : "rotation") + " " + FormatPoint(wanted) +
                                  " within " + w[6],
                              FormatPoint(got));
    } else if (what == "param") {
        SimNode* node = nullptr;
        if (!NodeArgument(line, 2, node)) return false;
        const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
        const int index = std::atoi(w[3].c_str());
        // An absent object or parameter is a failed expectation and the session goes on, whereas
        // an unknown node has already stopped it above.
        if (!object || !object->Params().Has(index)) {
            ExpectationFailed(line, "parameter " + w[3] + " of " + w[2], "no such parameter");
        } else {
            // Whole-number parameters are read through Int and turned into floats, so one
            // comparison with a tolerance serves both sorts.
            const float got = object->Params().IsInt(index) ? float(object->Params().Int(index, now))
                                                             : object->Params().Float(index, now);
            if (!Near(got, Number(w[4]), Number(w[5])))
                ExpectationFailed(line, "parameter " + w[3] + " of " + w[2] + " " + w[4] + " within " + w[5],
                                  FormatFloat(got));
        }
    } else if (what == "messagebox" || what == "link" || what == "dialog") {
        // Collects what the last action added, from Play's mark to the end of the list. With a
        // mark of 2 and three boxes in the list, only the one at index 2 is looked at; earlier
        // ones cannot satisfy the expectation.
        std::vector<std::string> shown;
        if (what == "messagebox") {
            for (std::size_t i = lastBoxes_; i < host_.Modal().MessageBoxes().size(); ++i)
                shown.push_back(host_.Modal().MessageBoxes()[i].text);
        } else if (what == "link") {
            for (std::size_t i = lastLinks_; i < host_.Modal().Links().size(); ++i)
                shown.push_back(host_.Modal().Links()[i].url);
        } else {
            for (std::size_t i = lastDialogs_; i < host_.Modal().Dialogs().size(); ++i)
                shown.push_back(std::to_string(host_.Modal().Dialogs()[i].templateId));
        }
        std::string list;
        for (const auto& s : shown) list += (list.empty() ? "" : ", ") + QuotedText(s);
        if (list.empty()) list = "none";
        const bool wantNone = w[2] == "none";
        bool found = false;
        // One match is enough: an action that showed two boxes satisfies an expectation for either
        // text.
        for (const auto& s : shown) found = found || s == w[2];
        if (wantNone ? !shown.empty() : !found)
            ExpectationFailed(line, (wantNone ? "no " + what : what + " " + QuotedText(w[2])) + " from the last action",
                              list);
    } else if (what == "label" || what == "spinner" || what == "button") {
        int id = 0;
        if (!ControlArgument(line, 2, id)) return false;
        HWND control = GetDlgItem(host_.PanelPage(), id);
        if (what == "label") {
            const std::string text = WindowText(control);
            if (w[3] != text) ExpectationFailed(line, "label " + w[2] + " " + QuotedText(w[3]), QuotedText(text));
        } else if (what == "spinner") {
            // Lives to the end of this branch, so it spans everything from GetISpinner to
            // ReleaseISpinner.
            Host::QuietLibrary quiet(host_);
            ISpinnerControl* spinner = GetISpinner(control);
            if (!spinner) return Fail(line, "expected a spinner control, found control " + w[2]);
            // Value and state are copied out before the release, since the pointer must not be
            // used after it. Both go into the message, whichever of them was asked for.
            const float value = spinner->SpinnerValue();
            const bool enabled = spinner->IsSpinnerEnabled() != 0;
            ReleaseISpinner(spinner);
            const std::string state = FormatFloat(value) + (enabled ? " (enabled)" : " (disabled)");
            // Four words ask for enabled or disabled, five for a value within a tolerance; the
            // value form passes for a disabled spinner too.
            if (w.size() == 4) {
                if (enabled != (Lower(w[3]) == "enabled")) ExpectationFailed(line, "spinner " + w[2] + " " + w[3], state);
            } else if (!Near(value, Number(w[3]), Number(w[4]))) {
                ExpectationFailed(line, "spinner " + w[2] + " at " + w[3] + " within " + w[4], state);
            }
        } else {
            Host::QuietLibrary quiet(host_);
            ICustButton* button = GetICustButton(control);
            if (!button) return Fail(line, "expected a CustButton, found control " + w[2]);
            // Read before the release, for the same reason as with the spinner.
            const bool checked = button->IsButtonChecked() != 0;
            ReleaseICustButton(button);
            if (checked != (Lower(w[3]) == "checked"))
                ExpectationFailed(line, "button " + w[2] + " " + w[3], checked ? "checked" : "unchecked");
        }
    } else if (what == "grid") {
        // With no active grid the name to compare is "none", so the script's "none" needs no case
        // of its own.
        const std::string got = host_.ActiveGrid() ? host_.ActiveGrid()->Name() : "none";
        if (got != w[2]) ExpectationFailed(line, "active grid " + w[2], got);
    } else if (what == "view") {
        int index = 0;
        if (!ViewportArgument(line, 2, index)) return false;
        ViewKind kind = ViewKind::Perspective;
        IsViewKind(w[3], &kind);
        // Compares the kind of view only; which camera or grid the viewport shows plays no part.
        if (host_.ViewportAt(index).Kind() != kind)
            ExpectationFailed(line, "viewport " + w[2] + " to show a " + Lower(w[3]) + " view", ViewText(host_, index));
    } else if (what == "pick") {
        const bool active = host_.ActivePickMode() != nullptr;
        if (active != (Lower(w[2]) == "active"))
            ExpectationFailed(line, "pick mode " + w[2], active ? "active" : "inactive");
    }
    // No failure was added since the start of this call, so the expectation held. Branches
    // therefore report through ExpectationFailed alone and need no success path.
    if (failures_ == failuresBefore) Say("  ok");
    return true;
}

}  // namespace simhost
