// The table of the session language that --help and docs/session-language.md
// show, and each of its forms played, holding and failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "text.h"
#include "faults.h"
#include "host.h"
#include "scene_file.h"
#include "session.h"
#include "session_language.h"
#include "test_utility_probe.h"

namespace {

using Lines = std::vector<std::string>;
using simhost::Usage;
using simhost::Verb;

// The language's page in docs/ -------------------------------------------------------

std::string Show(const std::vector<Lines>& rows) {
    std::string text;
    for (const Lines& row : rows) {
        text += " ";
        for (const auto& form : row) text += " [" + form + "]";
        text += "\n";
    }
    return text;
}

// The spans in backquotes, with a markdown table's "\|" as the "|" it stands for.
Lines Quoted(const std::string& text) {
    Lines spans;
    std::size_t at = 0;
    while ((at = text.find('`', at)) != std::string::npos) {
        // An opening backquote with no partner ends the scan, so the rest of the text adds no
        // span.
        const std::size_t end = text.find('`', at + 1);
        if (end == std::string::npos) break;
        std::string span = text.substr(at + 1, end - at - 1);
        // Only the backslash is erased and the bar stays, so "[a\|b]" becomes "[a|b]". Each pass
        // shortens the span by one character, so the search from its start comes to an end.
        for (std::size_t bar; (bar = span.find("\\|")) != std::string::npos;) span.erase(bar, 1);
        spans.push_back(span);
        // Going on past the closing backquote keeps it from being taken as the opening of the next
        // span.
        at = end + 1;
    }
    return spans;
}

// The first cell of each row of the table whose head starts "| HEADING |", as its forms.
std::vector<Lines> TableForms(const std::string& page, const std::string& heading) {
    std::vector<Lines> rows;
    std::istringstream in(page);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 is a test of the line's beginning. The heading must stand between
        // single spaces, so a cell padded to a column width would not be found.
        if (line.rfind("| " + heading + " |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that doesn't begin with a bar ends the table, and the reading with it, so
        // a later table with the same heading is not read.
        if (line.empty() || line[0] != '|') break;
        // The rule under the heading has no backquotes and would otherwise be added as a row with
        // no forms. It is known by "|---", with no space after the bar.
        if (line.rfind("|---", 0) == 0) continue;
        // The cell ends at the first bar that is not escaped.
        std::size_t end = 1;
        while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
        // The scan starts at 1, past the leading bar, which also keeps end - 1 in range. In "|
        // `a\|b` | text" the bar at 5 follows a backslash and is passed over, end stops at 9, and
        // the eight characters between give the one form "a|b". A row with no closing bar is taken
        // to its end.
        rows.push_back(Quoted(line.substr(1, end - 1)));
    }
    return rows;
}

// The forms of a table of the language, one row a usage, in any order.
std::vector<Lines> Forms(const std::vector<Verb>& verbs) {
    std::vector<Lines> rows;
    for (const Verb& verb : verbs)
        for (const Usage& usage : verb.usages) rows.emplace_back(usage.forms.begin(), usage.forms.end());
    // Only the rows are sorted. The forms within a row keep the order of their usage, so the page
    // must list them in that order within a cell.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(SessionLanguage, ItsPageShowsTheTablesActionsAndExpectations) {
    std::string page;
    ASSERT_TRUE(simhost::ReadWholeFile(SESSION_LANGUAGE_PAGE, page)) << SESSION_LANGUAGE_PAGE;
    // The members are references, so the language's own tables are compared and not copies of
    // them.
    const struct {
        const char* heading;
        const std::vector<Verb>& verbs;
    } tables[] = {{"Action", simhost::SessionActions()}, {"Expectation", simhost::SessionExpectations()}};
    for (const auto& table : tables) {
        std::vector<Lines> documented = TableForms(page, table.heading);
        // A heading that was renamed or spaced differently gives no rows at all. Stopping here
        // says so plainly, where the comparison below would only show every form as missing.
        ASSERT_FALSE(documented.empty()) << "no table of " << table.heading << "s in " << SESSION_LANGUAGE_PAGE;
        // Forms() sorts its rows, so these need the same order before they are compared. The page
        // may then group its rows as it likes, but a row that is missing, added or repeated still
        // makes the two differ.
        std::sort(documented.begin(), documented.end());
        const std::vector<Lines> forms = Forms(table.verbs);
        EXPECT_EQ(forms, documented) << "the table:\n" << Show(forms) << SESSION_LANGUAGE_PAGE << ":\n"
                                     << Show(documented);
    }
}

// The row of a word in the table of words: its second cell's spans in
// backquotes, in their order; none when there is no such row.
Lines WordRow(const std::string& page, const std::string& word) {
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        const std::string head = "| " + word + " |";
        // All that follows the first cell is scanned, not just the next cell, so the table of
        // words must hold no backquoted spans in a further column. The first row for the word is
        // the one used.
        if (line.rfind(head, 0) == 0) return Quoted(line.substr(head.size()));
    }
    return {};
}

TEST(SessionLanguage, ItsPageNamesEveryServiceThatMayGiveNoneAndNoOther) {
    std::string page;
    ASSERT_TRUE(simhost::ReadWholeFile(SESSION_LANGUAGE_PAGE, page)) << SESSION_LANGUAGE_PAGE;
    const Lines documented = WordRow(page, "SERVICE");
    ASSERT_FALSE(documented.empty()) << "no SERVICE row in " << SESSION_LANGUAGE_PAGE;
    const Lines& services = simhost::FaultableServices();
    // The two loops look from either side, so that a name too many or too few is reported by
    // itself and not only within two long lists.
    for (const auto& name : documented)
        EXPECT_NE(std::find(services.begin(), services.end(), name), services.end())
            << SESSION_LANGUAGE_PAGE << " names " << name << ", which is no service that may give none";
    for (const auto& name : services)
        EXPECT_NE(std::find(documented.begin(), documented.end(), name), documented.end())
            << SESSION_LANGUAGE_PAGE << " does not name the service " << name;
    // The loops pass over repeats and order: a page with A, A, B against services A, B satisfies
    // both of them and fails only here.
    EXPECT_EQ(documented, services) << "the SERVICE row, in the order of the table, once each";
}

// Every form the table shows, with its placeholders filled in, is a line its
// own check takes, and --help shows it.
const std::pair<const char*, const char*> placeholders[] = {
    {"FILE", "a.scene"}, {"FILE.png", "a.png"}, {"VIEWPORT", "Front"},  {"NODE", "Box01"},
    {"NAME", "Box01"},   {"NAME...", "Box01 Sphere01"}, {"UTILITY", "Oculaport"}, {"CONTROL", "1036"},
    {"VALUE", "2.5"},    {"X", "120"},       {"Y", "-80"},          {"Z", "5"},
    {"TOL", "0.01"},     {"N", "2"},         {"T", "160"},          {"INDEX", "0"},
    {"SERVICE", "MakeObjectNode"},
    {"TEMPLATE", "136"}, {"\"TEXT\"", "\"hi there\""}, {"\"URL\"", "\"http://example.com\""}, {"TEXT", "hi"},
    {"W", "0"},          {"H", "300"},       {"DEGREES", "30"},     {"M...", "1 0 0 0 1 0 0 0 1 0 0 -500"},
    {"NEWNAME", "Crate"}, {"NODE...", "Box01 Sphere01"}, {"S", "1.5"}, {"CODE", "768"},
    {"KEY", "Escape"},   {"MIN", "-10"},     {"MAX", "1e4"},        {"ARGUMENTS", "1"},
    {"\"C\"", "\"Oculaport\""}, {"TITLE", "Utilities"}, {"\"TITLE\"", "\"Oculaport\""}, {"T...", "0 160"},
    {"D", "0.5"},        {"A", "80"},        {"STYLE", "MB_OK|MB_ICONINFORMATION"},
    {"CALL", "LeavePickMode"}, {"CALL...", "RemovePanelPage CloseTool"}, {"BUTTON", "OK"}, {"VERB", "open"},
    {"F", "0.8"}, {"DX", "5"}, {"DY...", "-2 3 0"}, {"UP...", "3 -1"},
};

// The whole word must match, so "NAME" and "NAME..." are filled separately and a keyword such as
// "at" comes back as it was. A new placeholder in the language needs an entry in the table above,
// or its bare name goes to the parser.
std::string Filled(const std::string& word) {
    for (const auto& [placeholder, filled] : placeholders)
        if (word == placeholder) return filled;
    return word;
}

// Each line a form stands for: "a|b" is either, "[a|b]" either or nothing,
// "[at T]" its words filled in or nothing.
Lines Expand(const std::string& form) {
    // The expansion starts from one empty line, not from none, because each step below multiplies
    // the lines it has by the choices of the next word.
    Lines lines = {""};
    std::istringstream in(form);
    for (std::string word; in >> word;) {
        Lines choices;
        // Splitting at spaces breaks "[at T]" into "[at" and "T]", so a word that opens a bracket
        // without closing it begins a group, and the words up to the closing one are gathered
        // here.
        if (word.front() == '[' && word.back() != ']') {
            std::string group = Filled(word.substr(1));
            for (std::string more; in >> more;) {
                // The bracket has to come off before the lookup, since "T]" is no placeholder.
                // "[at T]" thus gathers "at" and then "at 160".
                const bool last = more.back() == ']';
                group += " " + Filled(last ? more.substr(0, more.size() - 1) : more);
                if (last) break;
            }
            // A group is taken or left as a whole. Bars within it are not split, so alternatives
            // belong in words that stand alone.
            choices = {"", group};
            // Each line so far is paired with each choice: "x [at T]" goes from the one line "x"
            // to "x" and "x at 160". An empty choice adds no space, and the first word gets none
            // before it.
            Lines longer;
            for (const auto& line : lines)
                for (const auto& choice : choices)
                    longer.push_back(choice.empty() ? line : line + (line.empty() ? "" : " ") + choice);
            lines = longer;
            continue;
        }
        const bool optional = word.front() == '[' && word.back() == ']';
        if (optional) {
            word = word.substr(1, word.size() - 2);
            // The empty choice stands for leaving the word out, so "[a|b]" gives three choices:
            // nothing, "a" and "b".
            choices.push_back("");
        }
        std::istringstream alternatives(word);
        for (std::string choice; std::getline(alternatives, choice, '|');) {
            // The search goes on after a match, with the filled text as the new choice, so no
            // filled value may itself be a placeholder further down the table.
            for (const auto& [placeholder, filled] : placeholders)
                if (choice == placeholder) choice = filled;
            choices.push_back(choice);
        }
        // This is the same pairing as for a group, so the counts multiply: a form with one "a|b"
        // and one "[at T]" comes to 2 x 2 = 4 lines.
        Lines longer;
        for (const auto& line : lines)
            for (const auto& choice : choices)
                longer.push_back(choice.empty() ? line : line + (line.empty() ? "" : " ") + choice);
        lines = longer;
    }
    return lines;
}

TEST(SessionLanguage, EveryFormShownIsALineItsCheckTakes) {
    const std::string help = simhost::SessionHelp();
    // The list holds pointers because a list of the tables themselves would copy them.
    for (const auto* verbs : {&simhost::SessionActions(), &simhost::SessionExpectations()}) {
        for (const Verb& verb : *verbs) {
            for (const Usage& usage : verb.usages) {
                for (const char* form : usage.forms) {
                    // The help must hold the form exactly as the table spells it, placeholders and
                    // brackets included. This comes before the skip below, so "expect ..." is
                    // looked for as well.
                    EXPECT_NE(help.find(form), std::string::npos) << "--help lacks '" << form << "'\n" << help;
                    if (std::string(form) == "expect ...") continue;  // stands for the expectations
                    for (const auto& line : Expand(form)) {
                        std::vector<simhost::ScriptLine> parsed;
                        std::string error;
                        // EXPECT and not ASSERT, so that one run reports every form the parser
                        // refuses, each with the line made from it.
                        EXPECT_TRUE(simhost::ParseScript(line + "\n", "s", parsed, error))
                            << "'" << line << "' from '" << form << "': " << error;
                    }
                }
            }
        }
    }
}


// --- Each form played: it holds where the report says so, and fails where not ---

// The failures a session reports, one a line.
class FailureSink : public simhost::SessionSink {
public:
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string& text) override { report += text + "\n"; }
    void ExpectationFailed(const std::string&, const std::string& expected, const std::string& found) override {
        // This wording is what the failure texts of the played forms are compared with, character
        // for character, so a change here means changing all of them.
        failures.push_back("expected " + expected + ", found " + found);
        report += "FAILED: " + failures.back() + "\n";
    }
    void Stopped(const std::string& message) override { report += "stopped: " + message + "\n"; }
    void Ended(const std::string&, const std::vector<std::string>&) override {}

    // The comparison uses failures alone. The report also keeps what was said and where play
    // stopped, in the order it came, and is printed when the comparison fails.
    Lines failures;
    std::string report;
};

// A script may hold earlier expectations too. They have to hold, because the failures must come to
// exactly the one text given here, or to none.
struct PlayedForm {
    const char* script;  // its last line is the expectation
    const char* failure; // "" when it holds
};

// GoogleTest finds this by the parameter's type, so it must stay in the same namespace as
// PlayedForm. A failing case then shows its script and not the bytes of two pointers.
void PrintTo(const PlayedForm& form, std::ostream* out) { *out << form.script; }

class FormsPlayed : public ::testing::TestWithParam<PlayedForm>, protected hosttest::TestUtilityProbe {};

TEST_P(FormsPlayed, HoldOrFailAsTheReportHasIt) {
    const PlayedForm& c = GetParam();
    simhost::Host host;
    // Load() asserts that exactly one plug-in is loaded, so it must run before the "plugins"
    // folder is added.
    Load(host);  // the test utility, then the plug-in beside it
    // A failed ASSERT in Load() returns only from Load(). Without this check the test would go on
    // to call setTestHit and setAcceptAfter, which may still be null.
    if (HasFatalFailure()) return;
    host.LoadPlugins("plugins");
    host.UseDefaultScene();
    // Both setters are exports that Load() looked up. The test utility's case below that clicks
    // once and expects the pick to stay active after AcceptPick is played with these values.
    setTestHit(TRUE);
    setAcceptAfter(2);
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(simhost::ParseScript(c.script, "s", lines, error)) << error;
    FailureSink sink;
    // The session is given the host and the sink and is declared after both, so it is destroyed
    // before either of them.
    simhost::Session session(host, sink);
    session.Play("s", lines);
    // An empty failure text begins with the terminating zero and so stands for an empty list, not
    // for a list holding one empty string.
    EXPECT_EQ(*c.failure ? Lines{c.failure} : Lines{}, sink.failures) << sink.report;
}

// As a macro of one literal it joins the script and failure texts around it. The "\\n" puts a
// backslash and an n in the script, not a line break, which would cut the expectation in two.
#define NOT_PERSPECTIVE "\"Sorry, I can only work with Perspective views.\\n - Perspective.\\n - Camera.\\n - Spot Light.\""

// Most forms are played once where they hold and once where they fail, and the failing text shows
// what was found instead. "key dialog" comes before the press that opens the dialog. An Escape
// that leaves the dialog open is reported apart from the WM_CLOSE that then ends it, so "closed by
// WM_CLOSE" and "left open by Escape" can both be true of one dialog. Press 1153 opens a link and
// no dialog, which gives the "no dialog" answer.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, FormsPlayed,
    ::testing::Values(
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog closed by WM_CLOSE\n", ""},
        PlayedForm{"open Oculaport\nkey dialog Escape\npress 1152\nexpect dialog closed by wm_close\n", ""},
        PlayedForm{"open Oculaport\nkey dialog Escape\npress 1152\nexpect dialog closed by Escape\n",
                   "expected the last action's last dialog closed by Escape, found its EndDialog, on the host's "
                   "WM_CLOSE, after Escape left it open"},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog closed by host\n",
                   "expected the last action's last dialog closed by host, found its EndDialog, on the host's "
                   "WM_CLOSE"},
        PlayedForm{"open Oculaport\nkey dialog Enter\npress 1152\nexpect dialog left open by Enter\n", ""},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog left open by Escape\n",
                   "expected the last action's last dialog left open by Escape, found no key left it open"},
        PlayedForm{"open Oculaport\nkey dialog Escape\npress 1152\nexpect dialog left open by none\n",
                   "expected no key leaving the last action's last dialog open, found Escape left it open"},
        PlayedForm{"open Test Utility\nkey dialog Enter\npress Box\nexpect dialog closed by Enter\n", ""},
        PlayedForm{"open Test Utility\nkey dialog Enter\npress Box\nexpect dialog left open by none\n", ""},
        PlayedForm{"open Test Utility\nkey dialog Enter\npress Box\nexpect dialog closed by WM_CLOSE\n",
                   "expected the last action's last dialog closed by WM_CLOSE, found its EndDialog, on Enter"},
        PlayedForm{"open Oculaport\npress 1153\nexpect dialog closed by EndDialog\n",
                   "expected the last action's last dialog closed by EndDialog, found no dialog from the last action"},
        PlayedForm{"open Oculaport\npress 1152\n"
                   "expect dialog 136 caption \"About Oculaport\" owner main centred yes shown yes returned 1\n",
                   ""},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog 136 returned 0\n",
                   "expected dialog \"136\", returned \"0\" from the last action, found 136 \"About Oculaport\" owned "
                   "by the main window, centred, returned 1"},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog 136 owner panel\n",
                   "expected dialog \"136\", owner \"panel\" from the last action, found 136 \"About Oculaport\" owned "
                   "by the main window, centred, returned 1"},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog 136 centred no\n",
                   "expected dialog \"136\", centred \"no\" from the last action, found 136 \"About Oculaport\" owned "
                   "by the main window, centred, returned 1"},
        PlayedForm{"open Oculaport\npress 1152\nexpect dialog 136 shown no\n",
                   "expected dialog \"136\", shown \"no\" from the last action, found 136 \"About Oculaport\" owned "
                   "by the main window, centred, returned 1"}));

// A sequence looks only at calls of the names it lists, but at every one of those: SelectedNode
// named once fails because it was called twice. An order can also name arguments, so 250 fails
// where the spinner was set to 271.063. For picks, one press of 1204 is "started" and a second is
// "started again", and neither wording is accepted for the other.
INSTANTIATE_TEST_SUITE_P(
    BoxesLinksPicksAndCalls, FormsPlayed,
    ::testing::Values(
        PlayedForm{"open Oculaport\npress 1204\nclick Top 10 10\nexpect messagebox " NOT_PERSPECTIVE " answer OK\n", ""},
        PlayedForm{"open Oculaport\npress 1204\nclick Top 10 10\nexpect messagebox " NOT_PERSPECTIVE " answer Cancel\n",
                   "expected message box " NOT_PERSPECTIVE ", answered Cancel from the last action, found "
                   NOT_PERSPECTIVE ", caption \"\", owned by the main window, answered OK"},
        PlayedForm{"open Oculaport\npress 1153\nexpect link \"https://oculaport.example/\" verb open show 1\n", ""},
        PlayedForm{"open Oculaport\npress 1153\nexpect link \"https://oculaport.example/\" show 0\n",
                   "expected link \"https://oculaport.example/\", show \"0\" from the last action, found "
                   "\"https://oculaport.example/\", verb \"open\", show 1"},
        PlayedForm{"open Oculaport\nsend 1017 1\nexpect links 1\n", ""},
        PlayedForm{"open Oculaport\nsend 1017 1\nexpect links 2\n", "expected 2 link(s) from the last action, found 1"},
        PlayedForm{"open Oculaport\npress 1204\nexpect pick started\n", ""},
        PlayedForm{"open Oculaport\npress 1204\nexpect pick ended\n", "expected pick mode ended, found a pick mode started"},
        PlayedForm{"open Oculaport\npress 1204\nrightclick 3\nexpect pick ended\n", ""},
        PlayedForm{"open Oculaport\npress 1204\nrightclick 3\nexpect pick started again\n",
                   "expected pick mode started again, found the pick mode ended"},
        PlayedForm{"open Oculaport\npress 1204\npress 1204\nexpect pick started again\n", ""},
        PlayedForm{"open Oculaport\npress 1204\npress 1204\nexpect pick started\n",
                   "expected pick mode started, found a pick mode before and after, started again"},
        PlayedForm{"open Oculaport\npress 1204\nclick 3 200 150\nexpect pick stays active after AcceptPick\n", ""},
        PlayedForm{"open Oculaport\npress 1204\nclick 3 200 150\nexpect pick stays active after TestHit\n",
                   "expected pick mode stays active after TestHit, found a pick mode before and after, AcceptPick "
                   "returned false"},
        PlayedForm{"open Test Utility\npress Pick\nclick 3 10 10\nexpect pick stays active after AcceptPick\n", ""},
        PlayedForm{"open Oculaport\nlook 3 through Camera01\nselect Sphere01\n"
                   "expect sequence EnableSpinner SetSpinnerValue SetSpinnerScale\n",
                   ""},
        PlayedForm{"open Oculaport\nlook 3 through Camera01\nselect Sphere01\nexpect sequence SetSpinnerValue EnableSpinner\n",
                   "expected the last action's calls of those names to be SetSpinnerValue, EnableSpinner, in that "
                   "order, found EnableSpinner, SetSpinnerValue"},
        PlayedForm{"open Oculaport\nlook 3 through Camera01\nselect Sphere01\nexpect sequence EnableSpinner\n"
                   "expect sequence SelectedNode\n",
                   "expected the last action's calls of those names to be SelectedNode, in that order, found "
                   "SelectedNode, SelectedNode"},
        PlayedForm{"open Oculaport\nlook 3 through Camera01\nselect Sphere01\n"
                   "expect order \"SetSpinnerValue(1036, 271.063, notify 0)\" \"ReturnViewport(3 Camera01)\"\n",
                   ""},
        PlayedForm{"open Oculaport\nlook 3 through Camera01\nselect Sphere01\n"
                   "expect order \"SetSpinnerValue(1036, 250, notify 0)\" ReturnViewport\n",
                   "expected calls SetSpinnerValue(1036, 250, notify 0), ReturnViewport in that order in the last "
                   "action, found SetSpinnerValue(1036, 271.063, notify 0), ReturnViewport(3 Camera01)"}));

}  // namespace
