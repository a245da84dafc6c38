/*
 * Turns script text into checked lines and plays them on a Host, telling a sink what happened.
 * Parsing splits a line into words and checks its form, and playing relies on that check when it
 * looks up verbs and indexes words. An action that may change the host is wrapped in one undo step
 * and two snapshots, whose difference is reported. Live lines take the same path one at a time,
 * while a gesture opens the step first and supplies its line at the end. A broken line ends a
 * script at once, but a failed expectation is counted and play goes on.
 */
#include "text.h"
#include "session.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "hostside.h"
#include "faults.h"
#include "names.h"
#include "numbers.h"
#include "panel_controls.h"
#include "quoted_word.h"
#include "report.h"
#include "scene_file.h"
#include "session_language.h"
#include "session_output.h"
#include "window_text.h"

namespace simhost {

namespace {

// A picture is titled with the action that led to it: a line of a hundred
// thousand names is told by its start, which is all a title has room for.
constexpr std::size_t ActionTextLimit = 200;

// The limit counts bytes and leaves out the dots, so a limit of 200 can give 203.
std::string ShortenedText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return std::string(Utf8Prefix(text, limit)) + "...";
}

// Cuts a line into words; false with what went wrong. `end` is where the
// last word ends: a comment and the spaces before it lie past it.
bool SplitWords(const std::string& text, std::vector<std::string>& words, std::size_t& end, std::string& error) {
    std::size_t i = 0;
    end = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::string word;
        // Tested where a word would start, so "Box#2" is one word and no comment.
        if (text[i] == '#') break;  // the rest of the line is a comment
        // Quotes open a word only at its start: a"b is a plain word of three characters. An empty
        // pair gives an empty word, and text right after the closing quote begins another word.
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // \n, \" and \\ are escapes; before anything else a backslash
                // is itself, as in a Windows path.
                if (c == '\\' && i < text.size() && (text[i] == 'n' || text[i] == '"' || text[i] == '\\')) {
                    // Inside quotes "C:\temp" keeps its backslash, but the \n of "C:\new" becomes
                    // a line break, so that path is written "C:\\new".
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
            while (i < text.size() && !IsBlank(text[i])) word += text[i++];
        }
        words.push_back(word);
        // Moved on after a finished word, not after blanks or a comment: "print scene  # all"
        // leaves end at 11.
        end = i;
    }
    return true;
}

// Where a usage's help text starts, past the two spaces of indent.
constexpr std::size_t HelpColumn = 45;

void AddHelpLines(std::string& text, const Usage& usage) {
    std::string forms;
    for (const char* form : usage.forms) forms += (forms.empty() ? "" : " | ") + std::string(form);
    // Forms too long to share a line are listed one a line.
    std::vector<std::string> lines;
    // A single form stays on one row however long it is, and several share a row while their
    // joined text is at most 45 characters.
    if (forms.size() <= HelpColumn || usage.forms.size() == 1)
        lines.push_back(forms);
    else
        lines.assign(usage.forms.begin(), usage.forms.end());
    std::istringstream help(usage.help);
    std::string helpLine;
    for (std::size_t i = 0; std::getline(help, helpLine); ++i) {
        // Row i of the help goes beside form row i, and rows are added when the help is longer.
        // This comes before the reference below is taken, because growing the vector can move its
        // strings.
        if (i == lines.size()) lines.emplace_back();
        std::string& line = lines[i];
        if (helpLine.empty()) continue;  // a help that starts on a line of its own
        // A row of 30 characters gets 15 spaces, so the help starts at column 45; a row of 45 or
        // more gets one space.
        line += std::string(line.size() < HelpColumn ? HelpColumn - line.size() : 1, ' ') + helpLine;
    }
    for (const auto& line : lines) text += "  " + line + "\n";
}

std::string MakeHelp() {
    std::string text =
        "Session scripts: one action a line; words are separated by spaces, \"double quotes\"\n"
        "keep spaces in one word (with \\n, \\\" and \\\\ inside; any other backslash stays\n"
        "as it is). A word that starts with # begins a comment to the end of the line.\n"
        "VIEWPORT is a number 0-3 or a viewport's name (Top, Front, Left, Perspective, Grid,\n"
        "or the camera it looks through); CONTROL is a control id or a control's caption.\n"
        "Utilities, captions and viewports are named in any case; the exact name first.\n";
    // The services a fault can be put on, wrapped as the lines above are.
    std::string services = "SERVICE is a host service that may give none:";
    std::size_t lineStart = 0;
    const std::vector<std::string>& names = FaultableServices();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string word = names[i] + (i + 1 < names.size() ? "," : ".");
        // The width is that of the current row, counted from lineStart, plus a space and the word
        // with its punctuation. After 80 characters, a word of 5 makes 86 and fits; a word of 6
        // starts a new row.
        if (services.size() - lineStart + 1 + word.size() > 86) {
            services += "\n";
            lineStart = services.size();
        } else {
            services += " ";
        }
        services += word;
    }
    text += services + "\n\n";
    // These are the tables PlayAction and Expect look verbs up in, so a verb added there shows up
    // in the help too.
    for (const Verb& action : SessionActions())
        for (const Usage& usage : action.usages) AddHelpLines(text, usage);
    for (const Verb& expectation : SessionExpectations())
        for (const Usage& usage : expectation.usages) AddHelpLines(text, usage);
    text +=
        "A failed expectation is reported and makes the exit code 1; a bad line stops the\n"
        "session with FILE:LINE: what was expected, and exit code 2.\n";
    return text;
}

}  // namespace

std::string SessionWord(const std::string& text) {
    // Writes what SplitWords reads back as one equal word. Quotes are needed for an empty text, a
    // leading '#', and any quote, backslash, blank or control character. The cast matters where
    // char is signed: bytes of UTF-8 text above 127 would be negative there and pass for control
    // characters.
    const bool plain = !text.empty() && text[0] != '#' && std::none_of(text.begin(), text.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) <= ' ';
    });
    if (plain) return text;
    std::string word = "\"";
    for (char c : text) {
        // A line break must be escaped because a script is read line by line. Doubling every
        // backslash keeps one that stands before an n from being read as an escape.
        if (c == '\n') word += "\\n";
        else if (c == '"' || c == '\\') word += std::string("\\") + c;
        else word += c;
    }
    return word + "\"";
}

const char* SessionHelp() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::string help = MakeHelp();
    return help.c_str();
}

// Stops at the first bad line. Lines are appended and not cleared on failure, so the good ones
// before it are still in the vector and the result must be checked before they are used.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                 std::string& error) {
    std::istringstream in(text);
    in.ignore(static_cast<std::streamsize>(TextStart(text)));
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the file.
        // getline leaves the carriage return of a CRLF ending on the line, hence the trimming that
        // follows.
        ++number;
        while (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto first = std::find_if_not(raw.begin(), raw.end(), IsBlank);
        if (first == raw.end() || *first == '#') continue;
        ScriptLine line;
        line.number = number;
        std::string why;
        std::size_t end = 0;
        const std::string rest(first, raw.end());
        if (!SplitWords(rest, line.words, end, why)) {
            error = EscapeControls(name + ":" + std::to_string(number) + ": " + why);
            return false;
        }
        if (line.words.empty()) continue;
        // `end` counts from the first character that is not blank, as `rest` does, so the kept
        // text has neither the indent nor a trailing comment.
        line.text = rest.substr(0, end);
        // An empty answer means the form is right. The runs index words without testing the count,
        // and PlayAction uses the verb it finds without a null test, so no line may get past this
        // check.
        why = CheckScriptLine(line.words);
        if (!why.empty()) {
            error = EscapeControls(name + ":" + std::to_string(number) + ": " + why);
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, text, why)) {
        error = ShownText(path) + ": " + (why.empty() ? "cannot open the script" : why);
        return false;
    }
    return ParseScript(text, path, lines, error);
}

// ownSink_ is declared before sink_ in the class and is therefore built first; swapping the two
// would initialise sink_ from a pointer not yet made.
Session::Session(Host& host, std::FILE* report, std::FILE* errors)
    : host_(host), ownSink_(std::make_unique<TextSessionOutput>(report, errors)), sink_(ownSink_.get()) {}

// This sink is borrowed: it must outlive the Session, and ownSink_ stays null.
Session::Session(Host& host, SessionSink& sink) : host_(host), sink_(&sink) {}

Session::~Session() = default;

void Session::Say(const std::string& text) { sink_->Say(text); }

// The result is false in every case, so a run can report and leave in one return statement. The
// count of failed expectations is untouched, as a broken line is a different ending.
bool Session::Fail(const ScriptLine& line, const std::string& what) {
    sink_->Stopped(EscapeControls(scriptName_ + ":" + std::to_string(line.number) + ": " + what));
    return false;
}

void Session::ExpectationFailed(const ScriptLine& line, const std::string& expected, const std::string& found) {
    ++failures_;
    const std::string where = EscapeControls(scriptName_ + ":" + std::to_string(line.number));
    if (failedLines_.empty() || failedLines_.back() != where) failedLines_.push_back(where);
    sink_->ExpectationFailed(where, EscapeControls(expected), EscapeControls(found));
}

std::string Session::PathBesideScript(const std::string& path) const {
    // A leading slash of either kind or a colon in second place, as in "C:", marks a path that is
    // used as given.
    const bool absolute = (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
    const auto slash = scriptName_.find_last_of("\\/");
    if (absolute || slash == std::string::npos) return path;
    // With the script "demo/a.session", "box.scene" becomes "demo/box.scene". A script name
    // without a slash leaves the path as it was.
    return scriptName_.substr(0, slash + 1) + path;
}

namespace {

// "1, 3": the numbers of the things a name named.
std::string NumberList(const std::vector<int>& numbers) {
    std::string list;
    for (int n : numbers) list += (list.empty() ? "" : ", ") + std::to_string(n);
    return list;
}

}  // namespace

bool Session::ViewportArgument(const ScriptLine& line, std::size_t word, int& index) {
    const std::string& w = line.words[word];
    long number = 0;
    // A number too large for a whole number is as much no viewport's as 7 is.
    if (const NumberWord read = ReadWholeWord(w, number); read != NumberWord::NotNumber) {
        if (read == NumberWord::BeyondRange || number < 0 || number >= host_.ViewportCount())
            return Fail(line, "expected a viewport number from 0 to " + std::to_string(host_.ViewportCount() - 1) +
                                  ", found " + QuotedWord(w));
        index = static_cast<int>(number);
        return true;
    }
    // Filled in viewport order, so a position in this list is the viewport's number.
    std::vector<std::string> labels;
    for (int i = 0; i < host_.ViewportCount(); ++i) labels.push_back(host_.ViewportAt(i).Label());
    const std::vector<std::size_t> named = MatchNames(labels, w);
    if (named.size() == 1) {
        index = static_cast<int>(named[0]);
        return true;
    }
    // Several viewports can carry the same label, and guessing one would make a script act on the
    // wrong view.
    if (named.size() > 1) {
        std::vector<int> numbers(named.begin(), named.end());
        return Fail(line, "expected one viewport named " + QuotedWord(w) + ", found " + std::to_string(named.size()) +
                              " (" + NumberList(numbers) + "): give its number");
    }
    std::string names;
    for (std::size_t i = 0; i < labels.size(); ++i) names += (i ? ", " : "") + labels[i];
    return Fail(line, "expected a viewport (0-" + std::to_string(host_.ViewportCount() - 1) + " or " + names +
                          "), found " + QuotedWord(w) + DidYouMean(NearestNames(labels, w)));
}

bool Session::NodeArgument(const ScriptLine& line, std::size_t word, SimNode*& node) {
    const std::string& w = line.words[word];
    // Written on failure too: the caller's pointer is null when this returns false.
    node = host_.GetScene().Find(w);
    if (node) return true;
    // Only on this way out: the scene may be large.
    std::vector<std::string> names;
    for (const auto& n : host_.GetScene().Nodes()) names.push_back(n->Name());
    return Fail(line, "expected the name of a node of the scene, found " + QuotedWord(w) +
                          DidYouMean(NearestNames(names, w)));
}

bool Session::ControlArgument(const ScriptLine& line, std::size_t word, int& id,
                              std::optional<ControlKind> kind) {
    HWND page = host_.PanelPage();
    if (!page) return Fail(line, "expected an open utility's panel for '" + line.words[0] + "', found none open");
    const std::string& w = line.words[word];
    long number = 0;
    if (const NumberWord read = ReadWholeWord(w, number); read != NumberWord::NotNumber) {
        // Tested before the number is used, since a value out of range cannot be an id.
        if (read == NumberWord::BeyondRange) return Fail(line, BeyondWholeText(w));
        if (!GetDlgItem(page, static_cast<int>(number)))
            return Fail(line, "expected a control of the panel, found no control " + w);
        id = static_cast<int>(number);
        return true;
    }
    // A control answers to its caption, and a button also to its own text
    // where that differs (a picture button's); what a field or label shows
    // is no name of it.
    const std::vector<PanelControl> controls = PanelControls(host_);
    std::vector<std::string> names;
    // Runs parallel to `names`: names[n] belongs to controls[owners[n]]. A control can give two
    // names, so positions in `names` are not positions in `controls`.
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const PanelControl& c = controls[i];
        const bool shows =
            c.kind == ControlKind::Label || c.kind == ControlKind::EditField || c.kind == ControlKind::Spinner;
        for (const std::string* name : {&c.caption, &c.text}) {
            // Comparing addresses tells which of the two strings is being looked at. The text is
            // skipped when it equals the caption, which would enter the same name twice.
            if (name->empty() || (name == &c.text && (shows || c.text == c.caption))) continue;
            names.push_back(*name);
            owners.push_back(i);
        }
    }
    // Holds positions in `controls`, each once, so a control matched by both its names does not
    // look like two.
    std::vector<std::size_t> named;
    for (std::size_t n : MatchNames(names, w))
        if (std::find(named.begin(), named.end(), owners[n]) == named.end()) named.push_back(owners[n]);
    // "spinner distance 100" means the spinner, not the field it is tied to.
    if (named.size() > 1 && kind) {
        std::vector<std::size_t> ofKind;
        for (std::size_t i : named)
            if (controls[i].kind == *kind) ofKind.push_back(i);
        // The kind narrows the choice but is no demand: if none of the matches has it, all stay.
        // Two matches of that kind are still ambiguous and end in the error below.
        if (!ofKind.empty()) named = ofKind;
    }
    if (named.size() == 1) {
        id = controls[named[0]].id;
        return true;
    }
    if (named.empty())
        return Fail(line, "expected a control id or caption of the panel, found " + QuotedWord(w) +
                              DidYouMean(NearestNames(names, w)));
    std::string list;
    for (std::size_t i : named) list += (list.empty() ? "" : ", ") + ControlName(controls[i]);
    return Fail(line, "expected one control captioned " + QuotedWord(w) + ", found " + std::to_string(named.size()) +
                          " (" + list + "): give its number");
}

void SessionSink::Changed(const std::vector<ChangeLine>& lines) {
    for (const ChangeLine& line : lines) Say("  " + line.text);
    // An action without effect still gets a line, so the report shows that it ran.
    if (lines.empty()) Say("  (nothing changed)");
}

void Session::BeginAction(const ScriptLine& line) {
    // When the name has no slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps
    // the whole name.
    lastAction_ = scriptName_.substr(scriptName_.find_last_of("\\/") + 1) + ":" + std::to_string(line.number) +
                  ": " + ShortenedText(line.text, ActionTextLimit);
    // Trimmed ahead of the snapshot, so the call count taken there is not followed by a trim from
    // here before the action runs.
    host_.Log().LetGoIfOver();
    before_ = TakeSnapshot(host_);
    // Filled by position, so the order must stay that of the fields in Shown: boxes, dialogs,
    // links, calls, pickActive.
    shownBefore_ = {before_.messageBoxes, before_.dialogs, before_.links, before_.calls, before_.pickActive};
    // What the action changes is one step to undo.
    host_.BeginStep();
}

void Session::EndAction() {
    // The step is closed before the second snapshot, so whatever closing it changes is part of the
    // report.
    host_.EndStep();
    const HostSnapshot after = TakeSnapshot(host_);
    sink_->Changed(DescribeChangeLines(host_, before_, after));
    // Also ends the gesture, if one was under way, as InGesture reads before_.valid.
    before_ = {};
}

bool Session::PlayAction(const ScriptLine& line) {
    // Every line's form was checked when it was read.
    const Verb& action = *FindVerb(SessionActions(), line.words[0]);
    sink_->LineBegins(line);
    // Other actions get no step and no snapshot. They leave lastAction_ and shownBefore_ alone, so
    // an expectation or a saved picture still refers to the last action that could change
    // something.
    if (action.framing != Framing::Change) return action.run(*this, line);
    BeginAction(line);
    const bool ran = action.run(*this, line);
    if (!ran) {
        // The step must be closed on this way out as well, or the next action would begin inside
        // it. No changes are reported.
        host_.EndStep();
        before_ = {};
        return false;
    }
    EndAction();
    return true;
}

SessionResult Session::Play(const std::string& name, const std::vector<ScriptLine>& lines) {
    scriptName_ = name;
    failures_ = 0;
    failedLines_.clear();
    // The baseline for heap checks, taken before the first line can allocate anything.
    heapBlocksAtStart_ = HeapBlocksLive();
    for (const ScriptLine& line : lines)
        if (!PlayAction(line)) return SessionBroken;
    std::string summary = "session ended: every expectation held";
    // A failure count above 0 means failedLines_ has at least one entry, as ExpectationFailed
    // fills both. A broken line has already returned by now, without this summary.
    if (failures_) {
        // The first place in full, the others by line: "failed: demo.session:12, :40".
        summary = "session ended: " + std::to_string(failures_) + " expectation(s) failed: " + failedLines_[0];
        // Searches from the end because a path can hold an earlier colon, after a drive letter for
        // instance.
        for (std::size_t i = 1; i < failedLines_.size(); ++i)
            summary += ", " + failedLines_[i].substr(failedLines_[i].rfind(':'));
    }
    sink_->Ended(summary, failedLines_);
    return failures_ ? SessionExpectFailed : SessionPassed;
}

void Session::BeginLive(const std::string& name) {
    scriptName_ = name;
    liveLines_ = 0;
    heapBlocksAtStart_ = HeapBlocksLive();
}

bool Session::MakeLine(const std::string& text, ScriptLine& line) {
    std::vector<ScriptLine> lines;
    std::string error;
    // A blank or comment-only text parses to no lines, and one with line breaks may give several.
    // Both succeed with an empty error, which is why a message is made here.
    if (!ParseScript(text + "\n", scriptName_, lines, error) || lines.size() != 1) {
        sink_->Stopped(error.empty() ? scriptName_ + ": expected one line, found " + QuotedText(text) : error);
        return false;
    }
    line = std::move(lines[0]);
    // Replaces the number counted within this one text. It grows only for accepted lines, so a
    // refused one leaves no gap.
    line.number = ++liveLines_;
    return true;
}

bool Session::PlayLine(const std::string& text) {
    ScriptLine line;
    return MakeLine(text, line) && PlayAction(line);
}

void Session::BeginGesture() {
    ScriptLine nothing;
    // The line's text is not known yet. The number is the one MakeLine will give if EndGesture's
    // line is the next to be accepted.
    nothing.number = liveLines_ + 1;
    BeginAction(nothing);
}

void Session::AbandonGesture() {
    // With no gesture open this does nothing, which keeps EndStep paired with a BeginStep.
    if (!before_.valid) return;
    host_.EndStep();
    before_ = {};
}

// The action is not run here: its changes were made while the gesture lasted, and the text is only
// checked and reported.
bool Session::EndGesture(const std::string& text) {
    ScriptLine line;
    if (!MakeLine(text, line)) {
        // A refused text still has to close the step that BeginGesture opened; the changes then go
        // unreported.
        host_.EndStep();
        before_ = {};
        return false;
    }
    // Replaces the text BeginGesture stored, which had no action in it.
    lastAction_ = scriptName_.substr(scriptName_.find_last_of("\\/") + 1) + ":" + std::to_string(line.number) +
                  ": " + ShortenedText(line.text, ActionTextLimit);
    // Told before the changes, in the same order as for a script's line.
    sink_->LineBegins(line);
    EndAction();
    return true;
}

bool Session::Expect(const ScriptLine& line) {
    const int failuresBefore = failures_;
    // False means the expectation could not be checked. One that was checked and failed shows as a
    // higher failures_; it gets no "ok", but the line returns true and the script goes on.
    if (!FindVerb(SessionExpectations(), line.words[1])->run(*this, line)) return false;
    if (failures_ == failuresBefore) Say("  ok");
    return true;
}

}  // namespace simhost
