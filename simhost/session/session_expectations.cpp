/*
 * Judges the expect lines of a script; the table at the end pairs each expectation's word with a
 * check and a run. A check sees nothing but the words and returns "" or a message that says what
 * was expected and what was found. The runs read words by index and rely on that check having
 * passed. They compare the words with the host's present state, or with what the call log and the
 * recorder of dialogs, boxes and links gained since the marks in ShownBeforeLastAction(). A
 * mismatch goes to ExpectationFailed and the run still returns true, since the line itself was
 * sound.
 */
#include "control_owners.h"
#include "text.h"
#include "session_language.h"

#include <algorithm>
#include <cmath>

#include "hostsdk/controls.h"
#include "hostside.h"
#include "names.h"
#include "report.h"
#include "session.h"
#include "session_words.h"
#include "window_text.h"

namespace simhost {

namespace {

// Checks of expectations ------------------------------------------------------------------

std::string CheckExpectNode(const Words& w) {
    const std::size_t n = w.size();
    // A line that is too short has its message point at the first missing word, index n, instead
    // of reading w[3]. The test of n comes first for the same reason.
    if (n != 4 || (Lower(w[3]) != "exists" && Lower(w[3]) != "missing"))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectCount(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3 || !IsWhole(w[2])) return "expected a whole number after 'count', " + Found(w, 2);
    // The kind is optional: "expect count 3" has three words and counts nodes, "expect count 3
    // boxes" has four.
    if (n > 4 || (n == 4 && !IsCountKind(w[3])))
        return "expected nodes, spheres, grids, boxes, meshes or cameras, " + Found(w, 3);
    return "";
}

std::string CheckExpectSelected(const Words& w) {
    // Whether the names exist is not asked here, since a check has no scene to look in;
    // ExpectSelected finds that out when it runs.
    return w.size() < 3 ? "expected node names or 'none' after 'selected', " + Found(w, 2) : "";
}

// "" when the words from `at` on are nothing or `at T`.
std::string CheckAtTime(const Words& w, std::size_t at) {
    // Needs at to be no greater than the number of words. The equal case returns first, which is
    // what makes reading w[at] below valid. For "expect near Ball 0 0 0 1 at 40", at is 7 and the
    // line has 9 words, so the second test accepts it.
    if (w.size() == at) return "";
    if (w.size() == at + 2 && Lower(w[at]) == "at" && IsWhole(w[at + 1])) return "";
    if (Lower(w[at]) == "at") return "expected a whole number after 'at', " + Found(w, at + 1);
    return "expected 'at T' or the end of the line, " + Found(w, at);
}

// expect near|rotation|scale NODE X Y Z TOL [at T]
std::string CheckExpectPoint(const Words& w) {
    const std::size_t n = w.size();
    if (n < 7) return "expected " + Forms(w) + ", " + Found(w, n);
    // Words 3 to 5 are X, Y and Z and word 6 is the tolerance; an optional time begins at word 7.
    for (std::size_t i = 3; i < 7; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return CheckAtTime(w, 7);
}

std::string CheckExpectParam(const Words& w) {
    const std::size_t n = w.size();
    if (n < 6) return "expected " + Forms(w) + ", " + Found(w, n);
    // Words 3, 4 and 5 are index, value and tolerance, so a time begins at word 6. It is looked at
    // before the index and the numbers, so a line with both wrong is told about its end first.
    if (n > 6) {
        const std::string why = CheckAtTime(w, 6);
        if (!why.empty()) return why;
    }
    if (!IsWhole(w[3])) return "expected a parameter index, " + Found(w, 3);
    for (std::size_t i = 4; i < 6; ++i)
        if (!IsNumber(w[i])) return "expected a number, " + Found(w, i);
    return "";
}

// A message box's style as MessageBoxA's flags name it: buttons, icon,
// default button, modality and the flags on their own.
struct StyleName {
    const char* name;
    UINT value, part;  // the bits it is one value of
};
// The order matters to StyleText, which takes the first name that fits a value. MB_ICONERROR,
// MB_ICONHAND and MB_ICONSTOP are all 0x10, so that icon is written as MB_ICONERROR, while
// ReadStyle accepts each of the three.
const StyleName styleNames[] = {
    {"MB_OK", MB_OK, 0xF}, {"MB_OKCANCEL", MB_OKCANCEL, 0xF}, {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, 0xF},
    {"MB_YESNOCANCEL", MB_YESNOCANCEL, 0xF}, {"MB_YESNO", MB_YESNO, 0xF}, {"MB_RETRYCANCEL", MB_RETRYCANCEL, 0xF},
    {"MB_CANCELTRYCONTINUE", 0x6, 0xF},
    {"MB_ICONERROR", MB_ICONERROR, 0xF0}, {"MB_ICONQUESTION", MB_ICONQUESTION, 0xF0},
    {"MB_ICONWARNING", MB_ICONWARNING, 0xF0}, {"MB_ICONINFORMATION", MB_ICONINFORMATION, 0xF0},
    {"MB_ICONHAND", MB_ICONHAND, 0xF0}, {"MB_ICONSTOP", MB_ICONSTOP, 0xF0},
    {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION, 0xF0}, {"MB_ICONASTERISK", MB_ICONASTERISK, 0xF0},
    {"MB_DEFBUTTON1", MB_DEFBUTTON1, 0xF00}, {"MB_DEFBUTTON2", MB_DEFBUTTON2, 0xF00},
    {"MB_DEFBUTTON3", MB_DEFBUTTON3, 0xF00}, {"MB_DEFBUTTON4", MB_DEFBUTTON4, 0xF00},
    {"MB_APPLMODAL", MB_APPLMODAL, 0x3000}, {"MB_SYSTEMMODAL", MB_SYSTEMMODAL, 0x3000},
    {"MB_TASKMODAL", MB_TASKMODAL, 0x3000}, {"MB_HELP", MB_HELP, MB_HELP},
    {"MB_SETFOREGROUND", MB_SETFOREGROUND, MB_SETFOREGROUND}, {"MB_TOPMOST", MB_TOPMOST, MB_TOPMOST},
    {"MB_RIGHT", MB_RIGHT, MB_RIGHT}, {"MB_RTLREADING", MB_RTLREADING, MB_RTLREADING},
};

// "MB_OK|MB_ICONINFORMATION" as its value; false for a word that names no flag.
bool ReadStyle(const std::string& text, UINT& style) {
    // Names are matched with their case, unlike most words of a script. On failure style holds the
    // flags read up to the bad word, so the caller must look at the result before using it.
    style = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // An empty word names no flag, so a stray bar is refused: "MB_OK|" gives "MB_OK", then
        // start is 6, the rest is "" and the result is false.
        const std::string word = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const StyleName* named = nullptr;
        for (const StyleName& s : styleNames)
            if (word == s.name) named = &s;
        if (!named) return false;
        style |= named->value;
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

// The first name of each part the style has (MB_OK when it has no buttons
// named), then any bits no name covers, in hexadecimal.
std::string StyleText(UINT style) {
    // For 0x41 the low four bits are 1 and give MB_OKCANCEL, the next four are 0x40 and give
    // MB_ICONINFORMATION, and the text is "MB_OKCANCEL|MB_ICONINFORMATION".
    std::string text;
    UINT named = 0;
    for (const StyleName& s : styleNames) {
        // A part already named is passed over, which keeps the second and third names of one icon
        // out of the text. Otherwise the name fits when the style's bits in that part are exactly
        // its value.
        if ((named & s.part) == s.part || (style & s.part) != s.value) continue;
        // MB_DEFBUTTON1 and MB_APPLMODAL are 0 and would otherwise turn up in nearly every text.
        // The buttons are the exception, so a style of 0 reads "MB_OK" and not as nothing.
        if (s.value == 0 && s.part != 0xF) continue;  // a default part says nothing
        text += (text.empty() ? "" : "|") + std::string(s.name);
        named |= s.part;
    }
    // A part whose value has no name was never added to named, so its bits end up here: 0x9
    // matches no set of buttons and is written "0x9". The buffer holds the longest case, 0x and
    // eight digits.
    if (const UINT rest = style & ~named) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", rest);
        text += (text.empty() ? "" : "|") + std::string(hex);
    }
    return text;
}

// Words that name a message box's answer: its button, or none.
bool IsAnswerWord(const std::string& word) {
    if (Lower(word) == "none") return true;
    // Goes through the Windows button ids from IDOK, which is 1, to IDCONTINUE and skips those
    // ButtonName has no name for. The names a script may use are thus the ones ExpectMessageBox
    // compares with.
    for (int result = 1; result <= IDCONTINUE; ++result)
        if (const char* button = ButtonName(result); button && Lower(word) == Lower(button)) return true;
    return false;
}

// This and the next functions have the signature of Clause::takes, so that the clause tables can
// point at them.
bool IsYesOrNo(const std::string& word) { return Lower(word) == "yes" || Lower(word) == "no"; }
bool IsAnyWord(const std::string&) { return true; }
bool IsWholeWord(const std::string& word) { return IsWhole(word); }
bool IsStyleWord(const std::string& word) {
    // Whether the text can be read is all that counts here; ExpectMessageBox reads the value again
    // when the line runs.
    UINT style = 0;
    return ReadStyle(word, style);
}

// A clause an expectation may end in: its word, then one word it takes.
struct Clause {
    // In lower case, since CheckClauses and ClauseValue compare it with the lowered word of the
    // line.
    const char* word;
    bool (*takes)(const std::string&);
    const char* what;  // what it takes, for the message when it does not
};

// Clauses from `from` on, each at most once; "" when they are all well formed.
std::string CheckClauses(const Words& w, std::size_t from, const std::vector<Clause>& clauses) {
    // Words are taken in pairs, the clause at i and its value at i + 1. In "expect messagebox Done
    // caption Tool owner panel" from is 3, so caption sits at 3 and owner at 5. The order of the
    // clauses is free.
    const std::size_t n = w.size();
    std::vector<std::string> seen;
    for (std::size_t i = from; i < n; i += 2) {
        const std::string word = Lower(w[i]);
        const Clause* clause = nullptr;
        for (const Clause& c : clauses)
            if (word == c.word) clause = &c;
        if (!clause) return "expected " + Forms(w) + ", " + Found(w, i);
        // A repeated clause has to be refused here, because ClauseValue returns the first one and
        // would pass over the second in silence.
        if (std::find(seen.begin(), seen.end(), word) != seen.end())
            return "expected '" + word + "' at most once, found it again";
        seen.push_back(word);
        // Comes before takes, which reads w[i + 1] and would run past the end when the clause is
        // the last word.
        if (i + 1 >= n) return "expected what after '" + w[i] + "', " + Found(w, i + 1);
        if (!clause->takes(w[i + 1])) return "expected " + std::string(clause->what) + ", " + Found(w, i + 1);
    }
    return "";
}

// The word a clause was given, none when the line has no such clause.
const std::string* ClauseValue(const Words& w, std::size_t from, const char* word) {
    // Steps in pairs as CheckClauses does, so a value spelled like a clause is not taken for one:
    // in "caption owner owner panel" the caption is "owner" and the owner "panel". The pointer is
    // into w and is good as long as the line's words are.
    for (std::size_t i = from; i + 1 < w.size(); i += 2)
        if (Lower(w[i]) == word) return &w[i + 1];
    return nullptr;
}

const std::vector<Clause>& MessageBoxClauses() {
    // An owner may be any word, since beside panel, main, command and none it can be a window's
    // title; OwnerIs tells them apart.
    static const std::vector<Clause> clauses = {
        {"caption", IsAnyWord, "a caption"},
        {"owner", IsAnyWord, "an owner"},
        {"style", IsStyleWord, "a style of MB_ flags joined by |, such as MB_OK|MB_ICONINFORMATION"},
        {"answer", IsAnswerWord, "a button (OK, Cancel, Yes, No, ...) or none"},
    };
    return clauses;
}

const std::vector<Clause>& LinkClauses() {
    static const std::vector<Clause> clauses = {
        {"verb", IsAnyWord, "a verb"},
        {"show", IsWholeWord, "a show command, a whole number"},
    };
    return clauses;
}

const std::vector<Clause>& DialogClauses() {
    static const std::vector<Clause> clauses = {
        {"caption", IsAnyWord, "a caption"},
        {"owner", IsAnyWord, "an owner"},
        {"centred", IsYesOrNo, "yes or no"},
        {"shown", IsYesOrNo, "yes or no"},
        {"returned", IsWholeWord, "a whole number"},
    };
    return clauses;
}

// expect messagebox|link "TEXT"|none [clauses]
std::string CheckExpectShownText(const Words& w) {
    const std::size_t n = w.size();
    if (n < 3) return "expected " + Forms(w) + ", " + Found(w, n);
    // Compared with its case, as ExpectMessageBox does, so "None" is still a text a box can be
    // expected to show. A box that was not shown has no caption or owner, hence nothing may
    // follow.
    if (w[2] == "none" && n > 3) return "expected nothing after 'none', " + Found(w, 3);
    return CheckClauses(w, 3, Lower(w[1]) == "link" ? LinkClauses() : MessageBoxClauses());
}

// expect dialog TEMPLATE|none [clauses], expect dialog closed by WHAT,
// expect dialog left open by KEY|none
std::string CheckExpectDialog(const Words& w) {
    const std::size_t n = w.size();
    // The closed and left forms are settled before the template number, which would otherwise
    // refuse them as neither a number nor none.
    if (n > 2 && Lower(w[2]) == "closed") {
        if (n == 5 && Lower(w[3]) == "by") return "";
        // Picks the word to complain about: word 3 when it is not "by", the end of a line that is
        // too short, else the first word too many. "expect dialog closed on Escape" points at
        // "on", "expect dialog closed by" at the missing word 4.
        return "expected " + Forms(w, "closed") + ", " + Found(w, n > 3 && Lower(w[3]) != "by" ? 3 : n < 5 ? n : 5);
    }
    if (n > 2 && Lower(w[2]) == "left") {
        if (n == 6 && Lower(w[3]) == "open" && Lower(w[4]) == "by") return "";
        // The same choice with one more fixed word: 3 must be "open" and 4 must be "by", then the
        // key is missing or something follows it.
        const std::size_t at = n > 3 && Lower(w[3]) != "open" ? 3 : n > 4 && Lower(w[4]) != "by" ? 4 : n < 6 ? n : 6;
        return "expected " + Forms(w, "left") + ", " + Found(w, at);
    }
    if (n < 3 || (!IsWhole(w[2]) && Lower(w[2]) != "none"))
        return "expected a dialog template number or 'none', " + Found(w, 2);
    if (Lower(w[2]) == "none" && n > 3) return "expected nothing after 'none', " + Found(w, 3);
    return CheckClauses(w, 3, DialogClauses());
}

std::string CheckExpectCountOfBoxes(const Words& w) {
    // The number must not be negative, as a count of things shown cannot be and such a line could
    // never hold.
    if (w.size() == 3 && IsWhole(w[2]) && Whole(w[2]) >= 0) return "";
    return "expected " + Forms(w) + " with a whole number, " + Found(w, 2);
}

std::string CheckExpectKeys(const Words& w) {
    const std::size_t n = w.size();
    if (n < 4) return "expected " + Forms(w) + ", " + Found(w, n);
    // "none" counts as an answer when it stands alone; among times it falls through to the loop,
    // which refuses it as not a number.
    if (n == 4 && Lower(w[3]) == "none") return "";
    for (std::size_t i = 3; i < n; ++i)
        if (!IsWhole(w[i])) return "expected the times of the node's keys, " + Found(w, i);
    return "";
}

// expect calls NAME [ARGS] N
std::string CheckExpectCalls(const Words& w) {
    const std::size_t n = w.size();
    // The count is the last word in both forms, and a fourth or fifth word in all decides whether
    // arguments stand before it. Arguments are one word, so a text with spaces in it has to reach
    // this check as a single word.
    if ((n == 4 || n == 5) && IsWhole(w[n - 1]) && Whole(w[n - 1]) >= 0) return "";
    return "expected " + Forms(w) + " with a whole number last, " + Found(w, n < 4 ? n : n - 1);
}

// expect order CALL CALL..., expect sequence CALL...
std::string CheckExpectOrder(const Words& w) {
    const std::size_t n = w.size();
    // Shared by two expectations that differ in their minimum. The order of a single call would
    // say nothing about order, so order needs two, 4 words in all, while a sequence of one call
    // still says that no other call of that name came.
    const std::size_t least = Lower(w[1]) == "order" ? 4 : 3;
    if (n < least)
        return "expected " + Forms(w) + (least == 4 ? " with two calls or more, " : " with a call or more, ") +
               Found(w, n);
    for (std::size_t i = 2; i < n; ++i) {
        const std::size_t open = w[i].find('(');
        // An opening bracket at 0 would leave no name, and one without a closing bracket at the
        // end would leave CallIs unable to cut out the arguments.
        if (open == 0 || (open != std::string::npos && w[i].back() != ')'))
            return "expected a call's name, or its name and (ARGUMENTS) as the log writes them, " + Found(w, i);
    }
    return "";
}

std::string CheckExpectPanel(const Words& w) {
    const std::size_t n = w.size();
    // A title is accepted after "open" alone, because a closed panel has no page whose title could
    // be read.
    if (n == 3 && Lower(w[2]) == "closed") return "";
    if ((n == 3 || n == 4) && Lower(w[2]) == "open") return "";
    return "expected " + Forms(w) + ", " + Found(w, n < 3 ? 2 : n == 3 ? 2 : 4);
}

std::string CheckExpectLabel(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4) return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 4);
    return "";
}

std::string CheckExpectSpinner(const Words& w) {
    const std::size_t n = w.size();
    // The forms led by a word are recognised first, each by its exact count of words. What is left
    // must be VALUE TOL, so "scale" with a bad number falls through to the general message.
    if (n == 4 && (Lower(w[3]) == "enabled" || Lower(w[3]) == "disabled")) return "";
    if (n == 5 && Lower(w[3]) == "scale" && IsNumber(w[4])) return "";
    if (n == 6 && Lower(w[3]) == "limits" && IsNumber(w[4]) && IsNumber(w[5])) return "";
    if (n != 5 || !IsNumber(w[3]) || !IsNumber(w[4]))
        return "expected " + Forms(w) + ", " +
               Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectButton(const Words& w) {
    const std::size_t n = w.size();
    if (n != 4 || (Lower(w[3]) != "checked" && Lower(w[3]) != "unchecked"))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckExpectGrid(const Words& w) {
    const std::size_t n = w.size();
    if (n != 3) return "expected a node name or 'none' after 'grid', " + Found(w, n < 3 ? n : 3);
    return "";
}

std::string CheckExpectView(const Words& w) {
    const std::size_t n = w.size();
    // Asks just whether the word names a kind of view; ExpectView calls the same function with a
    // place to put the kind.
    if (n != 4 || !IsViewKind(w[3]))
        return "expected " + Forms(w) + ", " + Found(w, n < 4 ? n : 3);
    return "";
}

std::string CheckNoMoreWords(const Words& w) {
    return w.size() == 2 ? "" : "expected nothing after '" + Lower(w[1]) + "', " + Found(w, 2);
}

// The forms of `expect pick`, as their words: each a state or a change
// the report tells apart.
enum class PickWords { Active, Inactive, Started, Ended, StartedAgain, ClickNotTaken, NothingHit, Unknown };

// Joins the words after "pick" in lower case and compares the whole phrase, so "started" and
// "started again" stay apart and a word too many gives Unknown. So does a line that ends after
// "pick".
PickWords PickWordsOf(const Words& w) {
    std::string words;
    for (std::size_t i = 2; i < w.size(); ++i) words += (i > 2 ? " " : "") + Lower(w[i]);
    if (words == "active") return PickWords::Active;
    if (words == "inactive") return PickWords::Inactive;
    if (words == "started") return PickWords::Started;
    if (words == "ended") return PickWords::Ended;
    if (words == "started again") return PickWords::StartedAgain;
    if (words == "stays active after acceptpick") return PickWords::ClickNotTaken;
    if (words == "stays active after testhit") return PickWords::NothingHit;
    return PickWords::Unknown;
}

std::string CheckExpectPick(const Words& w) {
    if (PickWordsOf(w) != PickWords::Unknown) return "";
    // Points at the first word that no form has there.
    static const std::vector<std::vector<const char*>> forms = {
        {"active"}, {"inactive"}, {"started", "again"}, {"ended"}, {"stays", "active", "after", "acceptpick"},
        {"stays", "active", "after", "testhit"}};
    // The longest beginning shared with some form. "expect pick stays active before TestHit"
    // matches "stays active", so matched is 2 and the message points at word 4, "before".
    std::size_t matched = 0;
    for (const auto& form : forms) {
        std::size_t k = 0;
        while (k < form.size() && 2 + k < w.size() && Lower(w[2 + k]) == form[k]) ++k;
        matched = std::max(matched, k);
    }
    return "expected " + Forms(w) + ", " + Found(w, 2 + matched);
}

// Runs of expectations ----------------------------------------------------------------------

// The node an expectation is about; none, with the expectation failed, when
// the scene has no such node: "the tool made no sphere" is a failed
// expectation, not a broken script.
SimNode* ExpectedNode(Session& s, const ScriptLine& line, std::size_t word) {
    // A null result means the failure has been reported already, so callers return true at once
    // and add nothing to it.
    const std::string& name = line.words[word];
    SimNode* node = s.GetHost().GetScene().Find(name);
    if (node) return node;
    std::vector<std::string> names;
    for (const auto& n : s.GetHost().GetScene().Nodes()) names.push_back(n->Name());
    s.ExpectationFailed(line, "node " + name, "no such node" + DidYouMean(NearestNames(names, name)));
    return nullptr;
}

// The time an expectation looks at: `at T`, else the current time.
TimeTick TimeOf(Session& s, const Words& w, std::size_t at) {
    // Told by the count of words alone: CheckAtTime let nothing else through with two words after
    // the fixed part. AtText uses the same test, so a message names a time exactly when the line
    // gave one.
    return w.size() == at + 2 ? static_cast<TimeTick>(Whole(w[at + 1])) : s.GetHost().GetScene().Time();
}

std::string AtText(const Words& w, std::size_t at) { return w.size() == at + 2 ? " at " + w[at + 1] : ""; }

bool ExpectNode(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    // Looks the node up itself and not through ExpectedNode, which would report a missing node as
    // a failure even where "missing" is what the line wants.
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
    // Brings the plural to the name KindName gives: "spheres" loses its s, while "boxes" first
    // becomes "boxe" and then "box" in the next line.
    if (kind.size() > 1 && kind.back() == 's') kind.pop_back();
    if (kind == "boxe" || kind == "meshe") kind.pop_back();
    long count = 0;
    for (const auto& node : s.GetHost().GetScene().Nodes()) {
        // The kind is that of the innermost object. A node without an object is counted for
        // "nodes" and for no other kind.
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
    // Names as the scene finds them, so that the selection's own spelling compares.
    const Scene& scene = s.GetHost().GetScene();
    std::vector<std::string> wanted;
    // "none" leaves wanted empty, which an empty selection equals. A name the scene does not know
    // is kept as written, so that the failure can show it.
    if (!(w.size() == 3 && Lower(w[2]) == "none"))
        for (std::size_t i = 2; i < w.size(); ++i) wanted.push_back(scene.Find(w[i]) ? scene.Find(w[i])->Name() : w[i]);
    std::vector<std::string> got;
    for (SimNode* node : s.GetHost().GetScene().Selection()) got.push_back(node->Name());
    // Length and order count as well as the names: after "select A B" the line "expect selected B
    // A" fails.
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

// expect near (the position), rotation (degrees about x, y, z) and scale:
// the world transform's parts.
bool ExpectPoint(Session& s, const ScriptLine& line) {
    // Serves near, rotation and scale. The three differ in which part of the decomposed transform
    // is compared, and word 1 chooses it.
    const Words& w = line.words;
    const std::string what = Lower(w[1]);
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    const Point3 wanted(Number(w[3]), Number(w[4]), Number(w[5]));
    const float tolerance = Number(w[6]);
    // The transform is taken at the line's own time when it has one, which leaves the scene's
    // current time as it is.
    const TransformParts parts = DecomposeTransform(node->TransformAt(TimeOf(s, w, 7)));
    const Point3 got = what == "near" ? parts.position : what == "rotation" ? parts.rotationDegrees : parts.scale;
    if (!Near(got, wanted, tolerance))
        s.ExpectationFailed(line,
                            std::string(what == "near" ? "position" : what) + " " + FormatPoint(wanted) + " within " +
                                w[6] + AtText(w, 7),
                            FormatPoint(got));
    return true;
}

bool ExpectKeys(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    // The times must match one for one, in the order the node's transform lists its keys; a
    // missing or an extra key fails as much as a wrong time. "none" is an empty list.
    std::vector<TimeTick> wanted;
    if (Lower(w[3]) != "none")
        for (std::size_t i = 3; i < w.size(); ++i) wanted.push_back(static_cast<TimeTick>(Whole(w[i])));
    std::vector<TimeTick> got;
    for (const auto& key : node->Transform().Keys()) got.push_back(key.first);
    if (got != wanted) {
        auto text = [](const std::vector<TimeTick>& times) {
            std::string t;
            for (TimeTick time : times) t += (t.empty() ? "" : " ") + std::to_string(time);
            return t.empty() ? std::string("none") : t;
        };
        s.ExpectationFailed(line, "transform keys of " + w[2] + " at " + text(wanted), text(got));
    }
    return true;
}

bool ExpectParam(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    SimNode* node = ExpectedNode(s, line, 2);
    if (!node) return true;
    const TimeTick now = TimeOf(s, w, 6);
    // An object wrapped in others is looked through to the innermost one, whose parameters are the
    // ones the index counts.
    const SimObject* object = node->Object() ? node->Object()->Innermost() : nullptr;
    const int index = static_cast<int>(Whole(w[3]));
    // Has is asked before IsInt, Int or Float is called with the index. A node without an object
    // and an index it lacks both count as a failed expectation and not as a broken line.
    if (!object || !object->Params().Has(index)) {
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2], "no such parameter");
        return true;
    }
    // A whole-number parameter is turned into a float, so one comparison with the tolerance serves
    // both types.
    const float got = object->Params().IsInt(index) ? float(object->Params().Int(index, now))
                                                     : object->Params().Float(index, now);
    if (!Near(got, Number(w[4]), Number(w[5])))
        s.ExpectationFailed(line, "parameter " + w[3] + " of " + w[2] + " " + w[4] + " within " + w[5] + AtText(w, 6),
                            FormatFloat(got));
    return true;
}

// What ended a dialog, in the words of `expect dialog closed by`: its own
// EndDialog (on the host's WM_CLOSE or on a key), or the host's when WM_CLOSE
// left it open.
std::string ClosedByText(const DialogRecord& dialog) {
    // A key that did not end the dialog is told as well, since it explains why something else had
    // to: with Escape as that key, the text may read "its EndDialog, on the host's WM_CLOSE, after
    // Escape left it open".
    const std::string after = dialog.keyLeftOpen.empty() ? "" : ", after " + dialog.keyLeftOpen + " left it open";
    switch (dialog.end) {
    case DialogEnd::NotYet: return "nothing yet";
    case DialogEnd::ByAPerson: return "a person";
    case DialogEnd::ByTheHost: return "the host: WM_CLOSE left it open" + after;
    case DialogEnd::OwnEndDialog:
        return "its EndDialog, on " + (dialog.endedOn == "WM_CLOSE" ? "the host's WM_CLOSE" : dialog.endedOn) + after;
    }
    return "";
}

bool ClosedAsSaid(const DialogRecord& dialog, const std::string& word) {
    // "enddialog" holds for whatever the dialog ended itself on, while a key or WM_CLOSE must be
    // the one recorded. If the host had to end it after WM_CLOSE, "host" holds and "WM_CLOSE" does
    // not.
    const std::string said = Lower(word);
    if (said == "host") return dialog.end == DialogEnd::ByTheHost;
    if (said == "person") return dialog.end == DialogEnd::ByAPerson;
    if (dialog.end != DialogEnd::OwnEndDialog) return false;
    return said == "enddialog" || Lower(dialog.endedOn) == said;  // WM_CLOSE, or a key that ended it
}

// The last action's last dialog; none, with the expectation failed, when it showed none.
const DialogRecord* LastDialog(Session& s, const ScriptLine& line, const std::string& expected) {
    const auto& dialogs = s.GetHost().Modal().Dialogs();
    // The list covers more than the last action, so its size is compared with the mark taken
    // before that action. With 2 dialogs before and 2 now, the last in the list is an old one and
    // must not be judged.
    if (dialogs.size() > s.ShownBeforeLastAction().dialogs) return &dialogs.back();
    s.ExpectationFailed(line, expected, "no dialog from the last action");
    return nullptr;
}

bool ExpectDialogClosed(Session& s, const ScriptLine& line) {
    // Word 4 follows "closed by"; CheckExpectDialog made sure of exactly five words.
    const std::string& word = line.words[4];
    const DialogRecord* last = LastDialog(s, line, "the last action's last dialog closed by " + word);
    // A null here has been reported by LastDialog, so it must not be reported a second time.
    if (last && !ClosedAsSaid(*last, word))
        s.ExpectationFailed(line, "the last action's last dialog closed by " + word, ClosedByText(*last));
    return true;
}

bool ExpectDialogLeftOpen(Session& s, const ScriptLine& line) {
    const std::string& word = line.words[5];
    const bool none = Lower(word) == "none";
    const std::string expected =
        none ? "no key leaving the last action's last dialog open" : "the last action's last dialog left open by " + word;
    const DialogRecord* last = LastDialog(s, line, expected);
    if (!last) return true;
    // With "none" the record must hold no such key. Otherwise the recorded key has to be the one
    // named, without regard to case.
    const bool held = none ? last->keyLeftOpen.empty() : Lower(last->keyLeftOpen) == Lower(word);
    if (!held)
        s.ExpectationFailed(line, expected,
                            last->keyLeftOpen.empty() ? "no key left it open" : last->keyLeftOpen + " left it open");
    return true;
}

// Whether a box's owner is the one the words name.
bool OwnerIs(Host& host, HWND owner, const std::string& word) {
    // The four fixed words are tried first, so a window whose title is one of them cannot be named
    // by it. They ignore case, a title does not.
    const std::string who = Lower(word);
    // The test of owner keeps a box without one from passing as owned by the panel when no panel
    // is open, as both handles would be null.
    if (who == "panel") return owner && owner == host.PanelPage();
    if (who == "main") return owner && owner == host.MainWindowHandle();
    if (who == "command") return owner && owner == host.CommandPanel();
    if (who == "none") return !owner;
    // The box has long been answered when this runs, so its owner may be gone; IsWindow is asked
    // before the title is read.
    return owner && IsWindow(owner) && WindowText(owner) == word;
}

bool IsYes(const std::string& word) { return Lower(word) == "yes"; }

// A dialog as `expect dialog` words it when it is not the one expected.
std::string DialogText(Host& host, const DialogRecord& d) {
    std::string text = std::to_string(d.templateId) + " " + QuotedText(d.caption) + " owned by " + OwnerText(host, d.owner);
    // Centring means nothing for a dialog that never appeared, so it is left out of that text. The
    // result is still told.
    if (!d.shown) return text + ", never shown, returned " + std::to_string(static_cast<long long>(d.result));
    return text + (d.centredOverOwner ? ", centred" : ", not centred") + ", returned " +
           std::to_string(static_cast<long long>(d.result));
}

bool DialogAsSaid(Host& host, const DialogRecord& d, const Words& w) {
    // A template of "none" is not a number and matches no dialog, which leaves that case to
    // ExpectShown.
    if (!IsWhole(w[2]) || d.templateId != Whole(w[2])) return false;
    const std::string* caption = ClauseValue(w, 3, "caption");
    const std::string* owner = ClauseValue(w, 3, "owner");
    const std::string* centred = ClauseValue(w, 3, "centred");
    const std::string* shown = ClauseValue(w, 3, "shown");
    const std::string* returned = ClauseValue(w, 3, "returned");
    // A clause the line does not have puts no condition on the dialog; those it has must hold
    // together. The caption is compared with its case.
    return (!caption || d.caption == *caption) && (!owner || OwnerIs(host, d.owner, *owner)) &&
           (!centred || d.centredOverOwner == IsYes(*centred)) && (!shown || d.shown == IsYes(*shown)) &&
           (!returned || d.result == Whole(*returned));
}

bool LinkAsSaid(const LinkRecord& link, const Words& w) {
    const std::string* verb = ClauseValue(w, 3, "verb");
    const std::string* show = ClauseValue(w, 3, "show");
    // The address and the verb must be equal to the letter, as no case is folded here.
    return link.url == w[2] && (!verb || link.verb == *verb) && (!show || link.show == Whole(*show));
}

// The words after the template or URL, as the failure repeats them.
std::string ClausesText(const Words& w) {
    std::string text;
    for (std::size_t i = 3; i + 1 < w.size(); i += 2) text += ", " + Lower(w[i]) + " " + QuotedText(w[i + 1]);
    return text;
}

// expect dialog and link: what the last action showed.
bool ExpectShown(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    // These two forms judge the last dialog alone, whereas the code below is content when any one
    // from the last action fits.
    if (Lower(w[2]) == "closed" && w.size() == 5) return ExpectDialogClosed(s, line);
    if (Lower(w[2]) == "left" && w.size() == 6) return ExpectDialogLeftOpen(s, line);
    const std::string what = Lower(w[1]);
    Host& host = s.GetHost();
    const ModalRecorder& modal = host.Modal();
    const Session::Shown& before = s.ShownBeforeLastAction();
    std::vector<std::string> shown;
    bool found = false;
    if (what == "link") {
        // Starts at the count from before the last action, so links opened earlier do not count.
        // The loop runs on after a match, because the list for the message should hold everything
        // the action opened.
        for (std::size_t i = before.links; i < modal.Links().size(); ++i) {
            const LinkRecord& link = modal.Links()[i];
            shown.push_back(QuotedText(link.url) + ", verb " + QuotedText(link.verb) + ", show " +
                            std::to_string(link.show));
            found = found || LinkAsSaid(link, w);
        }
    } else {
        for (std::size_t i = before.dialogs; i < modal.Dialogs().size(); ++i) {
            shown.push_back(DialogText(host, modal.Dialogs()[i]));
            found = found || DialogAsSaid(host, modal.Dialogs()[i], w);
        }
    }
    std::string list;
    for (const auto& text : shown) list += (list.empty() ? "" : "; ") + text;
    if (list.empty()) list = "none";
    const bool wantNone = Lower(w[2]) == "none";
    // For "none" a single item shown is a failure, whatever it was. Otherwise it fails when no
    // item fitted, and others beside the fitting one do no harm.
    if (wantNone ? !shown.empty() : !found)
        s.ExpectationFailed(line,
                            (wantNone ? "no " + what : what + " " + QuotedText(w[2]) + ClausesText(w)) +
                                " from the last action",
                            list);
    return true;
}

// expect messagebox with what the box said and, when asked, its caption,
// owner, style and answer.
bool ExpectMessageBox(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    Host& host = s.GetHost();
    const auto& boxes = host.Modal().MessageBoxes();
    // The index of the first box of the last action; when it equals the size of the list, that
    // action showed none.
    const std::size_t first = s.ShownBeforeLastAction().boxes;
    const std::string* caption = ClauseValue(w, 3, "caption");
    const std::string* owner = ClauseValue(w, 3, "owner");
    const std::string* styleWords = ClauseValue(w, 3, "style");
    const std::string* answer = ClauseValue(w, 3, "answer");
    UINT style = 0;
    // The result can be left aside, as IsStyleWord accepted this same word when the line was
    // checked.
    if (styleWords) ReadStyle(*styleWords, style);
    auto answerOf = [](const MessageBoxRecord& box) {
        const char* button = ButtonName(box.result);
        // An answer without a button's name is told by its number, and 0 as "none". The temporary
        // string behind c_str() lives to the end of the statement, by when its characters have
        // been copied.
        return std::string(button ? button : box.result == 0 ? "none" : std::to_string(box.result).c_str());
    };
    std::string list, wanted = w[2] == "none" ? "no message box" : "message box " + QuotedText(w[2]);
    if (caption) wanted += ", caption " + QuotedText(*caption);
    if (owner) wanted += ", owned by " + *owner;
    if (styleWords) wanted += ", style " + StyleText(style);
    if (answer) wanted += ", answered " + *answer;
    bool found = false;
    for (std::size_t i = first; i < boxes.size(); ++i) {
        const MessageBoxRecord& box = boxes[i];
        // Style and answer are listed when the line asks about them, so the message shows the
        // values that were compared.
        list += (list.empty() ? "" : "; ") + QuotedText(box.text) + ", caption " + QuotedText(box.caption) +
                ", owned by " + OwnerText(host, box.owner) + (styleWords ? ", style " + StyleText(box.style) : "") +
                (answer ? ", answered " + answerOf(box) : "");
        // One box has to meet every condition; a text from one box and a caption from another do
        // not add up. The style is compared as a whole, so "style MB_OK" does not fit a box of
        // MB_OK|MB_ICONINFORMATION, 0x40.
        found = found || (box.text == w[2] && (!caption || box.caption == *caption) &&
                          (!owner || OwnerIs(host, box.owner, *owner)) && (!styleWords || box.style == style) &&
                          (!answer || Lower(answerOf(box)) == Lower(*answer)));
    }
    if (list.empty()) list = "none";
    if (w[2] == "none" ? first < boxes.size() : !found)
        s.ExpectationFailed(line, wanted + " from the last action", list);
    return true;
}

// expect messageboxes N, expect links N: how many the last action showed.
bool ExpectShownCount(Session& s, const ScriptLine& line) {
    const ModalRecorder& modal = s.GetHost().Modal();
    const bool links = Lower(line.words[1]) == "links";
    // Both lists are taken to grow and never shrink, since the difference of two unsigned sizes
    // would otherwise wrap to a huge number.
    const std::size_t shown = links ? modal.Links().size() - s.ShownBeforeLastAction().links
                                    : modal.MessageBoxes().size() - s.ShownBeforeLastAction().boxes;
    if (static_cast<long>(shown) != Whole(line.words[2]))
        s.ExpectationFailed(line, line.words[2] + (links ? " link(s)" : " message box(es)") + " from the last action",
                            std::to_string(shown));
    return true;
}

// A call word of `expect order` and `expect sequence`: NAME, or
// NAME(ARGUMENTS) as the log writes them.
bool CallIs(const CallLog& log, std::size_t i, const std::string& word) {
    // For "Foo(1, 2)" the bracket is at 3 and the word has 9 characters, so the arguments start at
    // 4 and are 9 - 3 - 2 = 4 long: "1, 2". Without brackets the name alone decides and any
    // arguments will do; "Foo()" asks for empty ones.
    const std::size_t open = word.find('(');
    if (open == std::string::npos || word.back() != ')') return log.NameOf(i) == word;
    return log.NameOf(i) == std::string_view(word).substr(0, open) &&
           log.ArgumentsOf(i) == word.substr(open + 1, word.size() - open - 2);
}

// The name of a call word.
std::string_view CallNameOf(const std::string& word) {
    // Without a bracket find gives npos, and min turns that into the whole length. The view points
    // into word, which must outlive it.
    return std::string_view(word).substr(0, std::min(word.find('('), word.size()));
}

// The last action's calls of the names the words from 2 on give, as indices
// into the log, and as the failure lists them (with their arguments when a
// word gives some).
std::vector<std::size_t> NamedCalls(Session& s, const Words& w, std::string& seen) {
    // Expects a word at index 2 at least, which CheckExpectOrder has seen to. The string seen is
    // added to, so callers pass an empty one.
    const CallLog& log = s.GetHost().Log();
    std::vector<std::size_t> calls;
    const bool withArguments = std::any_of(w.begin() + 2, w.end(), [](const std::string& word) {
        return word.find('(') != std::string::npos;
    });
    for (std::size_t i = s.ShownBeforeLastAction().calls; i < log.Size(); ++i) {
        const std::string_view name = log.NameOf(i);
        // Chosen by name alone, even when a word gives arguments. A call of the right name with
        // other arguments is thus kept, which lets ExpectSequence fail over it and the message
        // show it.
        if (std::none_of(w.begin() + 2, w.end(), [&](const std::string& word) { return CallNameOf(word) == name; }))
            continue;
        calls.push_back(i);
        seen += (seen.empty() ? "" : ", ") + std::string(name) + (withArguments ? "(" + log.ArgumentsOf(i) + ")" : "");
    }
    return calls;
}

std::string CallWords(const Words& w) {
    std::string text;
    for (std::size_t i = 2; i < w.size(); ++i) text += (i > 2 ? ", " : "") + w[i];
    return text;
}

// expect order: the named calls came in the last action in that order, each
// after the one before it, whatever other calls came between.
bool ExpectOrder(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const CallLog& log = s.GetHost().Log();
    std::string seen;
    // The index of the next word still to be met. For the calls A, B, A and the words "B A", the
    // first A is passed over, B moves it to 3 and the last A to 4, the number of words, so the
    // line holds.
    std::size_t wanted = 2;
    for (std::size_t i : NamedCalls(s, w, seen))
        if (wanted < w.size() && CallIs(log, i, w[wanted])) ++wanted;
    if (wanted != w.size())
        s.ExpectationFailed(line, "calls " + CallWords(w) + " in that order in the last action",
                            seen.empty() ? "none of them" : seen);
    return true;
}

// expect sequence: the last action's calls of those names were those, one
// for one, in that order.
bool ExpectSequence(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const CallLog& log = s.GetHost().Log();
    std::string seen;
    const std::vector<std::size_t> calls = NamedCalls(s, w, seen);
    // Stricter than order: the calls A, B, A are three and the words "B A" two, so this fails
    // before any call is compared. Calls of names the line does not mention are left out and do no
    // harm.
    bool same = calls.size() == w.size() - 2;
    for (std::size_t k = 0; same && k < calls.size(); ++k) same = CallIs(log, calls[k], w[k + 2]);
    if (!same)
        s.ExpectationFailed(line, "the last action's calls of those names to be " + CallWords(w) + ", in that order",
                            seen.empty() ? "none of them" : seen);
    return true;
}

// expect calls: the calls across the host boundary the last action made of
// that name and, when given, those arguments, as the log writes them.
bool ExpectCalls(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool withArguments = w.size() == 5;
    const CallLog& log = s.GetHost().Log();
    long count = 0;
    std::string seen;
    // Begins at the log's size before the last action, so earlier calls are not counted.
    for (std::size_t i = s.ShownBeforeLastAction().calls; i < log.Size(); ++i) {
        if (log.NameOf(i) != w[2]) continue;
        const std::string arguments = log.ArgumentsOf(i);
        // Calls with other arguments are listed too, though not counted, so a failure shows what
        // the arguments really were. A count of 0 is a way to say that a call was not made.
        seen += (seen.empty() ? "" : ", ") + w[2] + "(" + arguments + ")";
        if (!withArguments || arguments == w[3]) ++count;
    }
    if (count != Whole(w.back()))
        s.ExpectationFailed(line,
                            w.back() + " call(s) of " + w[2] + (withArguments ? "(" + w[3] + ")" : "") +
                                " in the last action",
                            std::to_string(count) + (seen.empty() ? " (no call of that name)" : " (" + seen + ")"));
    return true;
}

// expect balanced: since the session began, what the plug-in borrowed it gave back.
bool ExpectBalanced(Session& s, const ScriptLine& line) {
    // The three balances are tested apart and gathered, so one failure tells of all that do not
    // come out even.
    const CallCounters& c = s.GetHost().Log().Counters();
    // Live blocks are compared with the count at the session's start and not with 0, as some may
    // have existed before it.
    const std::size_t blocks = HeapBlocksLive(), atStart = s.HeapBlocksAtStart();
    std::vector<std::string> found;
    // Unequal either way is reported, so giving back more than was taken fails as well.
    if (c.viewportsAcquired != c.viewportsReturned)
        found.push_back(std::to_string(c.viewportsAcquired) + " viewport(s) acquired, " +
                        std::to_string(c.viewportsReturned) + " returned");
    if (c.controlInterfacesGot != c.controlInterfacesReleased)
        found.push_back(std::to_string(c.controlInterfacesGot) + " control interface(s) got, " +
                        std::to_string(c.controlInterfacesReleased) + " released");
    if (blocks != atStart)
        found.push_back(std::to_string(blocks) + " host heap block(s) live, " + std::to_string(atStart) +
                        " at the start");
    if (!found.empty()) {
        std::string text;
        for (const auto& f : found) text += (text.empty() ? "" : "; ") + f;
        s.ExpectationFailed(line, "every viewport, control interface and heap block given back", text);
    }
    return true;
}

bool ExpectPanel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    // A null page is what counts as a closed panel.
    HWND page = s.GetHost().PanelPage();
    const std::string got = page ? "open, " + QuotedText(WindowText(page)) : "closed";
    const bool wantOpen = Lower(w[2]) == "open";
    // The title is compared when there is a page and the line gave one, to the letter. The test of
    // page comes first, so no title is asked of a null window.
    if (wantOpen != (page != nullptr) || (page && w.size() == 4 && WindowText(page) != w[3]))
        s.ExpectationFailed(line, "panel " + Lower(w[2]) + (w.size() == 4 ? ", " + QuotedText(w[3]) : ""), got);
    return true;
}

bool ExpectLabel(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    // Turns word 2 into a control's id. A word that does not name a label ends the run with false,
    // unlike a label whose text is wrong.
    if (!s.ControlArgument(line, 2, id, ControlKind::Label)) return false;
    const std::string text = WindowText(GetDlgItem(s.GetHost().PanelPage(), id));
    if (w[3] != text) s.ExpectationFailed(line, "label " + w[2] + " " + QuotedText(w[3]), QuotedText(text));
    return true;
}

bool ExpectSpinner(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id, ControlKind::Spinner)) return false;
    // Declared before the spinner, so on an early return the spinner is let go first and this
    // last.
    Host::QuietLibrary quiet(s.GetHost());
    unique_spinner spinner(GetISpinner(GetDlgItem(s.GetHost().PanelPage(), id)));
    if (!spinner) return s.Fail(line, "expected a spinner control, found control " + w[2]);
    // Everything is read into locals so that the spinner can be given back before any failure is
    // reported; nothing after the reset may use it.
    const float value = spinner->SpinnerValue();
    const bool enabled = spinner->IsSpinnerEnabled() != 0;
    const float scale = spinner->SpinnerScale(), low = spinner->SpinnerMinimum(), high = spinner->SpinnerMaximum();
    spinner.reset();
    const std::string state = FormatFloat(value) + (enabled ? " (enabled)" : " (disabled)");
    // Scales and limits are set, not computed: equal but for float rounding.
    auto same = [](float got, float wanted) { return Near(got, wanted, 1e-6f * std::max(1.0f, std::fabs(wanted))); };
    if (Lower(w[3]) == "scale") {
        if (!same(scale, Number(w[4])))
            s.ExpectationFailed(line, "spinner " + w[2] + " scale " + w[4], "scale " + FormatFloat(scale));
    } else if (Lower(w[3]) == "limits") {
        if (!same(low, Number(w[4])) || !same(high, Number(w[5])))
            s.ExpectationFailed(line, "spinner " + w[2] + " limits " + w[4] + " to " + w[5],
                                "limits " + FormatFloat(low) + " to " + FormatFloat(high));
    } else if (w.size() == 4) {
        if (enabled != (Lower(w[3]) == "enabled")) s.ExpectationFailed(line, "spinner " + w[2] + " " + w[3], state);
    } else if (!Near(value, Number(w[3]), Number(w[4]))) {
        s.ExpectationFailed(line, "spinner " + w[2] + " at " + w[3] + " within " + w[4], state);
    }
    return true;
}

bool ExpectButton(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int id = 0;
    if (!s.ControlArgument(line, 2, id, ControlKind::CheckButton)) return false;
    // Follows the same order as ExpectSpinner: the guard first, then the button, which is given
    // back before the comparison.
    Host::QuietLibrary quiet(s.GetHost());
    unique_button button(GetICustButton(GetDlgItem(s.GetHost().PanelPage(), id)));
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
    const bool none = Lower(w[2]) == "none";
    // Compares nodes and not names, so the line may spell the name in whatever way Find accepts.
    // Without the test of grid, an unknown name and no active grid would both be null and pass as
    // equal.
    if (none ? grid != nullptr : !grid || s.GetHost().GetScene().Find(w[2]) != grid)
        s.ExpectationFailed(line, "active grid " + w[2], got);
    return true;
}

bool ExpectView(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    int index = 0;
    if (!s.ViewportArgument(line, 2, index)) return false;
    // A starting value that IsViewKind replaces; CheckExpectView has let through none but words it
    // knows.
    ViewKind kind = ViewKind::Perspective;
    IsViewKind(w[3], &kind);
    if (s.GetHost().ViewportAt(index).Kind() != kind)
        s.ExpectationFailed(line, "viewport " + w[2] + " to show a " + Lower(w[3]) + " view",
                            ViewText(s.GetHost(), index));
    return true;
}

// expect rays miss below D | expect rays angle above A
std::string CheckExpectRays(const Words& w) {
    const std::size_t n = w.size();
    // The test of n comes first so that words 2 and 3 exist before they are read. The two forms
    // are fixed pairs, so "miss above" and "angle below" are both refused.
    const bool miss = n > 3 && Lower(w[2]) == "miss" && Lower(w[3]) == "below";
    const bool angle = n > 3 && Lower(w[2]) == "angle" && Lower(w[3]) == "above";
    if (n != 5 || !(miss || angle))
        return "expected " + Forms(w) + ", " + Found(w, n < 5 ? n : 5);
    if (!IsNumber(w[4])) return "expected a number, " + Found(w, 4);
    return "";
}

// The two lines of sight of the last pick that made a node.
bool ExpectRays(Session& s, const ScriptLine& line) {
    const Words& w = line.words;
    const bool miss = Lower(w[2]) == "miss";
    const std::string expected = miss ? "lines of sight missing by less than " + w[4]
                                      : "lines of sight meeting at more than " + w[4] + " degrees";
    // Null when there has been no pick that made a node; that is a failed expectation, so the
    // script's line itself stays valid.
    const PickQuality* quality = s.GetHost().LastPickQuality();
    if (!quality) {
        s.ExpectationFailed(line, expected, "no pick that made a node");
        return true;
    }
    const double limit = Number(w[4]);
    const double value = miss ? quality->approach.miss : quality->approach.angleDegrees;
    // Both limits are strict, so a miss of exactly 0.5 fails "miss below 0.5". Written as a
    // negated comparison so that a value that is not a number fails too, because each comparison
    // with it is false.
    if (miss ? !(value < limit) : !(value > limit))
        s.ExpectationFailed(line, expected,
                            miss ? "they miss by " + FormatFloat(float(value))
                                 : "they meet at " + FormatFloat(float(value)) + " degrees");
    return true;
}

bool ExpectPick(Session& s, const ScriptLine& line) {
    const PickWords said = PickWordsOf(line.words);
    // Whether a pick mode was on before the last action, against whether one is on now; the pair
    // tells started, ended and unchanged apart.
    const bool before = s.ShownBeforeLastAction().pickActive;
    const bool active = s.GetHost().ActivePickMode() != nullptr;
    // The log is searched just when a mode was on both before and after. In the other cases seen
    // stays Nothing, so "started again" and the "stays active" forms cannot hold.
    const PickModeSeen seen = before && active ? PickModeSeenSince(s.GetHost().Log(), s.ShownBeforeLastAction().calls)
                                               : PickModeSeen::Nothing;
    bool held = false;
    switch (said) {
    case PickWords::Active: held = active; break;
    case PickWords::Inactive: held = !active; break;
    case PickWords::Started: held = !before && active; break;
    case PickWords::Ended: held = before && !active; break;
    case PickWords::StartedAgain: held = seen == PickModeSeen::StartedAgain; break;
    case PickWords::ClickNotTaken: held = seen == PickModeSeen::ClickNotTaken; break;
    case PickWords::NothingHit: held = seen == PickModeSeen::NothingHit; break;
    // Cannot come from a line that passed CheckExpectPick; held stays false, so such a line would
    // fail and not pass by accident.
    case PickWords::Unknown: break;
    }
    if (held) return true;
    std::string found = !before && !active ? "no pick mode before or after"
                        : !before          ? "a pick mode started"
                        : !active          ? "the pick mode ended"
                                           : "a pick mode before and after";
    // For active and inactive the present state is the whole answer. For the other forms the text
    // tells the change, with what the log showed when the mode ran on.
    if (said == PickWords::Active || said == PickWords::Inactive) found = active ? "active" : "inactive";
    else if (before && active && seen == PickModeSeen::StartedAgain) found += ", started again";
    else if (before && active && seen == PickModeSeen::ClickNotTaken) found += ", AcceptPick returned false";
    else if (before && active && seen == PickModeSeen::NothingHit) found += ", TestHit found nothing";
    std::string expected = "pick mode";
    for (std::size_t i = 2; i < line.words.size(); ++i) expected += " " + line.words[i];
    s.ExpectationFailed(line, expected, found);
    return true;
}

}  // namespace

// The table, in the order of the messages that list them ("expected what
// to expect (node, count, ...)"); --help shows them in this order too.
const std::vector<Verb>& SessionExpectations() {
    // Built once and kept, like the table of actions, and its words must be lower case for
    // FindVerb. Forms takes the text between the quotes into messages, so a form changed here
    // changes what a failed check tells the user. Some rows share functions that look at word 1
    // again, as near, rotation and scale do in ExpectPoint, so renaming such a word means changing
    // the function too.
    static const std::vector<Verb> expectations = {
        {"node", {{{"expect node NAME exists|missing"}, ""}}, Framing::Query, CheckExpectNode, ExpectNode},
        {"count", {{{"expect count N [nodes|spheres|grids|boxes|meshes|cameras]"}, ""}}, Framing::Query,
         CheckExpectCount, ExpectCount},
        {"selected", {{{"expect selected NAME...|none"}, ""}}, Framing::Query, CheckExpectSelected, ExpectSelected},
        {"near", {{{"expect near NODE X Y Z TOL [at T]"}, "the node's position"}}, Framing::Query, CheckExpectPoint,
         ExpectPoint},
        {"rotation", {{{"expect rotation NODE X Y Z TOL [at T]"}, "its rotation, degrees about x, y, z"}}, Framing::Query,
         CheckExpectPoint, ExpectPoint},
        {"param", {{{"expect param NODE INDEX VALUE TOL [at T]"}, "a parameter of its object"}}, Framing::Query,
         CheckExpectParam, ExpectParam},
        {"messagebox",
         {{{"expect messagebox \"TEXT\"|none",
            "expect messagebox \"TEXT\" caption \"C\" owner panel|main|command|none|TITLE"},
           "shown by the last action"},
          {{"expect messagebox \"TEXT\" style STYLE"}, "and its style: MessageBoxA's flags, such as\nMB_OK|MB_ICONINFORMATION"},
          {{"expect messagebox \"TEXT\" answer BUTTON|none"}, "and the button that answered it"}},
         Framing::Query, CheckExpectShownText, ExpectMessageBox},
        {"dialog",
         {{{"expect dialog TEMPLATE|none", "expect dialog TEMPLATE caption \"C\" owner panel|main|command|none|TITLE",
            "expect dialog TEMPLATE centred yes|no shown yes|no returned N"},
           "shown by the last action"},
          {{"expect dialog closed by WM_CLOSE|KEY|EndDialog|host|person"},
           "\nhow the last action's last dialog ended: its\nown EndDialog on WM_CLOSE, on KEY or on\neither, the host's, or a person's"},
          {{"expect dialog left open by KEY|none"}, "the key it was answered with left it open,\nor no key did"}},
         Framing::Query, CheckExpectDialog, ExpectShown},
        {"link",
         {{{"expect link \"URL\"|none"}, "opened by the last action"},
          {{"expect link \"URL\" verb VERB show N"}, "with that verb and show command"}},
         Framing::Query, CheckExpectShownText, ExpectShown},
        {"label", {{{"expect label CONTROL \"TEXT\""}, ""}}, Framing::Query, CheckExpectLabel, ExpectLabel},
        {"spinner",
         {{{"expect spinner CONTROL VALUE TOL", "expect spinner CONTROL enabled|disabled",
            "expect spinner CONTROL scale S", "expect spinner CONTROL limits MIN MAX"},
           ""}},
         Framing::Query, CheckExpectSpinner, ExpectSpinner},
        {"button", {{{"expect button CONTROL checked|unchecked"}, ""}}, Framing::Query, CheckExpectButton,
         ExpectButton},
        {"grid", {{{"expect grid NODE|none"}, "the active construction grid"}}, Framing::Query, CheckExpectGrid,
         ExpectGrid},
        {"view", {{{"expect view VIEWPORT top|front|left|perspective|camera|grid"}, ""}}, Framing::Query,
         CheckExpectView, ExpectView},
        {"pick",
         {{{"expect pick active|inactive"}, ""},
          {{"expect pick started|ended", "expect pick started again"},
           "the last action started or ended a pick mode,\nor entered the running one again"},
          {{"expect pick stays active after AcceptPick|TestHit"},
           "\nthe mode ran on past the last action's click:\nAcceptPick returned false, or TestHit found\nnothing"}},
         Framing::Query, CheckExpectPick, ExpectPick},
        {"scale", {{{"expect scale NODE X Y Z TOL [at T]"}, "its scale; without 'at T', at the current time"}},
         Framing::Query, CheckExpectPoint, ExpectPoint},
        {"keys", {{{"expect keys NODE T...|none"}, "the times of its transform keys"}}, Framing::Query,
         CheckExpectKeys, ExpectKeys},
        {"messageboxes", {{{"expect messageboxes N"}, "how many the last action showed"}}, Framing::Query,
         CheckExpectCountOfBoxes, ExpectShownCount},
        {"links", {{{"expect links N"}, "how many the last action opened"}}, Framing::Query, CheckExpectCountOfBoxes,
         ExpectShownCount},
        {"calls", {{{"expect calls NAME [ARGUMENTS] N"}, "the last action's calls of that name"}},
         Framing::Query, CheckExpectCalls, ExpectCalls},
        {"order", {{{"expect order CALL CALL..."}, "the last action made those calls in that\norder, others between them or not"}},
         Framing::Query, CheckExpectOrder, ExpectOrder},
        {"sequence",
         {{{"expect sequence CALL..."}, "the last action's calls of those names were\nthose, one for one, in that order"}},
         Framing::Query, CheckExpectOrder, ExpectSequence},
        {"balanced", {{{"expect balanced"}, "all the plug-in borrowed is given back"}},
         Framing::Query, CheckNoMoreWords, ExpectBalanced},
        {"panel", {{{"expect panel open [\"TITLE\"]", "expect panel closed"}, "the utility's panel page"}},
         Framing::Query, CheckExpectPanel, ExpectPanel},
        {"rays",
         {{{"expect rays miss below D", "expect rays angle above A"}, "the last pick that made a node"}},
         Framing::Query, CheckExpectRays, ExpectRays},
    };
    return expectations;
}

}  // namespace simhost
