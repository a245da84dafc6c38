// Session scripts: the form of a line, checked before anything runs, and the
// table of the language that --help and docs/session-language.md show.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "text.h"
#include "host.h"
#include "scene_file.h"
#include "session.h"
#include "session_language.h"

namespace {

using Lines = std::vector<std::string>;
using simhost::Usage;
using simhost::Verb;

// A script's form is checked line by line before anything runs.
TEST(SessionScript, BadLinesAreNamedWithWhatWasExpected) {
    // The text is a plain C string, so no row here can hold a NUL byte. The error is the start of
    // the message and not the whole of it, which lets a row stop before a long list of forms ends.
    // Each bad row still begins with the script's name and line number, so the place of the
    // mistake is checked as well as the wording.
    struct Case {
        const char* text;
        const char* error;  // "" when the script is good
    };
    // Blank lines count towards the line number: "\n\nclick 3 12\n" goes wrong on its third line
    // and must say s.script:3. Many good rows sit next to bad ones to mark a limit. After 'time',
    // 2147483647 and -2147483648 pass, while 2147483648 and -2147483649, one step further out, are
    // refused. A spinner takes -2.5e+1, .5 and 7. but not 1e99, although a double could hold it.
    const Case cases[] = {
        {"# only a comment\n\nopen Test Utility   # and a trailing one\n", ""},
        {"select Box01\nfly away\n", "s.script:2: expected an action"},
        {"time soon\n", "s.script:1: expected a whole number after 'time', found 'soon'"},
        {"\n\nclick 3 12\n", "s.script:3: expected 'click VIEWPORT X Y', 'click VIEWPORT at X Y Z' or"},
        {"click 3 at 1 2 zed\n", "s.script:1: expected 'click VIEWPORT X Y'"},
        {"echo \"unclosed\n", "s.script:1: expected a closing double quote"},
        {"expect near Box01 1 2 3\n", "s.script:1: expected 'expect near NODE X Y Z TOL [at T]', found the end of the line"},
        {"expect near Box01 1 2 3 0.1 at\n", "s.script:1: expected a whole number after 'at', found the end of the line"},
        {"expect scale Box01 1 2 3 0.1 when 5\n", "s.script:1: expected 'at T' or the end of the line, found 'when'"},
        {"expect param Box01 0 20 0.1 at 1.5\n", "s.script:1: expected a whole number after 'at', found '1.5'"},
        {"expect keys Box01 soon\n", "s.script:1: expected the times of the node's keys, found 'soon'"},
        {"expect messagebox \"x\" caption\n", "s.script:1: expected what after 'caption', found the end of the line"},
        {"expect messagebox none caption \"x\"\n", "s.script:1: expected nothing after 'none', found 'caption'"},
        {"expect messagebox \"x\" owner panel owner main\n", "s.script:1: expected 'owner' at most once"},
        {"expect messagebox \"x\" title \"y\"\n",
         "s.script:1: expected 'expect messagebox \"TEXT\"|none', 'expect messagebox \"TEXT\" caption \"C\" owner "
         "panel|main|command|none|TITLE' or 'expect messagebox \"TEXT\" style STYLE', found 'title'"},
        {"expect keys Box01\n", "s.script:1: expected 'expect keys NODE T...|none', found the end of the line"},
        {"expect link\n", "s.script:1: expected 'expect link \"URL\"|none', found the end of the line"},
        {"expect messageboxes -1\n", "s.script:1: expected 'expect messageboxes N' with a whole number, found '-1'"},
        {"expect calls RedrawEverything\n", "s.script:1: expected 'expect calls NAME [ARGUMENTS] N'"},
        {"expect calls RedrawEverything 1 once\n", "s.script:1: expected 'expect calls NAME [ARGUMENTS] N'"},
        {"expect balanced now\n", "s.script:1: expected nothing after 'balanced', found 'now'"},
        {"expect panel ajar\n", "s.script:1: expected 'expect panel open [\"TITLE\"]' or 'expect panel closed'"},
        {"expect spinner 1036 limits 0\n", "s.script:1: expected 'expect spinner CONTROL VALUE TOL'"},
        {"viewport 2 size -1 300\n", "s.script:1: expected 'viewport VIEWPORT size W H' with whole numbers 0 to 10000"},
        {"viewport 2 size 400\n", "s.script:1: expected 'viewport VIEWPORT size W H'"},
        {"viewport 2 matrix 1 0 0 0 1 0 0 0 1 0 0\n", "s.script:1: expected twelve numbers after 'matrix', found the end"},
        {"viewport 2 matrix 1 0 0 0 1 0 0 0 1 0 0 0 7\n", "s.script:1: expected the end of the line after twelve numbers"},
        {"viewport 2 fov 180\n", "s.script:1: expected 'viewport VIEWPORT fov DEGREES', more than 0 and less than 180"},
        {"viewport 2 zoom 2\n", "s.script:1: expected 'viewport VIEWPORT', 'viewport VIEWPORT size W H', 'viewport "
                                "VIEWPORT matrix M...' or 'viewport VIEWPORT fov DEGREES', found 'zoom'"},
        {"rename Box01\n", "s.script:1: expected 'rename NODE NEWNAME', found the end of the line"},
        {"delete\n", "s.script:1: expected node names or 'none' after 'delete'"},
        {"move Box01\n", "s.script:1: expected 'move NODE pos X Y Z', 'move NODE rot X Y Z', 'move NODE scale X Y Z' or "
                    "'move NODE scale S', found the end"},
        {"move Box01 pos 1 2\n", "s.script:1: expected three numbers after 'pos', found the end of the line"},
        {"move Box01 scale 1 2 rot 0 0 0\n", "s.script:1: expected one number or three after 'scale', found 'rot'"},
        {"move Box01 pos 1 2 3 pos 4 5 6\n", "s.script:1: expected each of pos, rot and scale at most once"},
        {"move Box01 pos 1 2 3 4\n", "s.script:1: expected 'move NODE pos X Y Z', 'move NODE rot X Y Z', 'move NODE "
                                "scale X Y Z' or 'move NODE scale S', found '4'"},
        {"send 1036 70000\n", "s.script:1: expected 'send CONTROL CODE' with a notification code from 0 to 65535"},
        {"key 3 F13\n", "s.script:1: expected 'key VIEWPORT KEY' or 'key dialog KEY' with a key (Enter, Escape"},
        {"key dialog\n", "s.script:1: expected 'key VIEWPORT KEY' or 'key dialog KEY'"},
        {"move Box01 scale 2 pos 1 2 3\nkey dialog enter\nkey 0 q\nexpect calls SetNodeTransform \"Box01, t=0\" 0\n", ""},
        {"expect spinner 1036 fast 0.1\n", "s.script:1: expected 'expect spinner CONTROL VALUE TOL'"},
        {"expect count some nodes\n", "s.script:1: expected a whole number after 'count', found 'some'"},
        {"look 3 at Camera01\n", "s.script:1: expected 'look VIEWPORT through NODE'"},
        // Numbers are decimal and whole numbers fit in 32 bits.
        {"time 2147483647\ntime -2147483648\ntime +5\n", ""},
        {"time 2147483648\n", "s.script:1: expected a whole number after 'time', found '2147483648'"},
        {"time -2147483649\n", "s.script:1: expected a whole number after 'time'"},
        {"time 99999999999999999999999\n", "s.script:1: expected a whole number after 'time'"},
        {"time 0x10\n", "s.script:1: expected a whole number after 'time', found '0x10'"},
        {"expect count 4294967298 nodes\n", "s.script:1: expected a whole number after 'count'"},
        {"click 3 120 5000000000\n", "s.script:1: expected 'click VIEWPORT X Y'"},
        {"spinner 2003 -2.5e+1\nspinner 2003 .5\nspinner 2003 7.\n", ""},
        {"spinner 2003 0x1p3\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number, found '0x1p3'"},
        {"spinner 2003 inf\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 nan\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 1e\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 \" 5\"\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 1e99\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"expect near Box01 1 2 0x3 0.1\n", "s.script:1: expected a number, found '0x3'"},
        // What the host is to fail next: a service by its name, any case, or an allocation.
        {"fault next SelectedNode none\nfault next acquireactiveviewport NONE\nfault next alloc\n", ""},
        {"fault next Selection none\n", "s.script:1: expected what to fault (alloc, SelectedNode, "},
        {"fault SelectedNode none\n",
         "s.script:1: expected 'fault next SERVICE none', 'fault next alloc' or 'fault SERVICE on call N', "
         "found 'none'"},
        {"fault next\n", "s.script:1: expected 'fault next SERVICE none', 'fault next alloc' or 'fault SERVICE on "
                         "call N', found the end"},
        // The Nth call of a service from here on: only services, counted from 1.
        {"fault SelectedNode on call 1\nfault selectednode ON CALL 3\n", ""},
        {"fault SelectedNode on call 0\n", "s.script:1: expected a call number from 1 after 'call', found '0'"},
        {"fault SelectedNode on call\n", "s.script:1: expected a call number from 1 after 'call', found the end"},
        {"fault SelectedNode on 2\n", "s.script:1: expected 'fault next SERVICE none', 'fault next alloc' or"},
        {"fault SelectedNode on call 2 twice\n", "s.script:1: expected the end of the line, found 'twice'"},
        {"fault alloc on call 2\n", "s.script:1: expected 'next' or a service to fault (SelectedNode, "},
        {"fault Selection on call 2\n", "s.script:1: expected 'next' or a service to fault (SelectedNode, "},
        // The order of calls, how a dialog ended, a box's style.
        {"expect order LeavePickMode RemovePanelPage\nexpect order A B C\n", ""},
        {"expect order LeavePickMode\n", "s.script:1: expected 'expect order CALL CALL...' with two calls or more, "
                                          "found the end of the line"},
        {"expect dialog closed by host\nexpect dialog closed by EndDialog\nexpect dialog CLOSED BY escape\n", ""},
        {"expect dialog closed\n", "s.script:1: expected 'expect dialog closed by EndDialog|host|KEY', found the end"},
        {"expect dialog closed with host\n", "s.script:1: expected 'expect dialog closed by EndDialog|host|KEY', "
                                              "found 'with'"},
        {"expect dialog closed by host now\n", "s.script:1: expected 'expect dialog closed by EndDialog|host|KEY', "
                                                "found 'now'"},
        {"expect messagebox \"x\" style MB_OK|MB_ICONINFORMATION caption \"y\"\n", ""},
        {"expect messagebox \"x\" style MB_OK|MB_ICONSTAR\n",
         "s.script:1: expected a style of MB_ flags joined by |, such as MB_OK|MB_ICONINFORMATION, found 'MB_OK|MB_"},
        {"expect messagebox \"x\" style MB_OK||MB_ICONERROR\n", "s.script:1: expected a style of MB_ flags"},
        {"expect messagebox \"x\" style\n", "s.script:1: expected what after 'style', found the end of the line"},
        {"expect messagebox \"x\" style MB_OK style MB_OK\n", "s.script:1: expected 'style' at most once"},
        {"fault next SelectedNode\n", "s.script:1: expected 'none' after 'SelectedNode', found the end of the line"},
        {"fault next SelectedNode empty\n", "s.script:1: expected 'none' after 'SelectedNode', found 'empty'"},
        {"fault next SelectedNode none twice\n", "s.script:1: expected the end of the line, found 'twice'"},
        {"fault next alloc none\n", "s.script:1: expected the end of the line, found 'none'"},
        {"undo\nredo\nexpect rays miss below 0.5\nexpect rays angle above 80\n", ""},
        {"undo 2\n", "s.script:1: expected nothing after 'undo', found '2'"},
        {"expect rays miss above 1\n", "s.script:1: expected 'expect rays miss below D' or 'expect rays angle above A'"},
        {"expect rays angle above wide\n", "s.script:1: expected a number, found 'wide'"},
    };
    // The checks in this loop are EXPECTs, so a row that fails is reported and the rows after it
    // still run.
    for (const Case& c : cases) {
        // All rows share the same two check lines, so a failure can be tied to its row only
        // through the script text added here.
        SCOPED_TRACE(c.text);
        // Both outputs are new for each row, so lines or a message from the row before can't
        // affect the result.
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        const bool good = simhost::ParseScript(c.text, "s.script", lines, error);
        // *c.error == 0 is true when the expected text is empty, which marks a good script. Both
        // sides are then compared as bools, so a good script that is refused fails here just like
        // a bad one that is taken.
        EXPECT_EQ(good, *c.error == 0) << error;
        // With position 0, rfind can match only at the very start: it gives 0 when the message
        // begins with c.error and npos otherwise, even if the words turn up later on. An empty
        // c.error gives 0 for whatever text, so a good row is decided by the check above.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Every ASCII space is blank, however a line ends; a byte-order mark from a
// Windows editor opens the text without being part of its first line.
TEST(SessionScript, LinesOfOnlyWhitespaceAreBlankAndAByteOrderMarkIsSkipped) {
    // The expected result is the whole list of kept lines, so a blank line that slips through as
    // an entry without words fails as surely as a lost one.
    struct Case {
        std::string text;
        std::vector<std::pair<int, Lines>> lines;  // the number and words of each line kept
    };
    const Case cases[] = {
        {"\v\ntime 5\n", {{2, {"time", "5"}}}},
        {"\f\ntime 5\n\f", {{2, {"time", "5"}}}},
        {"time 5\r\r\n\r\r\ntime 6\r\r\n", {{1, {"time", "5"}}, {3, {"time", "6"}}}},
        {"\r\r\n# a comment\r\r\n \v # and one after a vertical tab\n", {}},
        {"\t\v\f\r time\v5\f\n", {{1, {"time", "5"}}}},
        {"\xEF\xBB\xBFtime 5\n", {{1, {"time", "5"}}}},
        {"\xEF\xBB\xBF\r\n\r\n", {}},
        {"\xEF\xBB\xBF# a comment first\ntime 5", {{2, {"time", "5"}}}},
    };
    for (const Case& c : cases) {
        // PrintToString writes the control characters as escapes. The raw text would put carriage
        // returns and form feeds into the test's output.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        std::vector<simhost::ScriptLine> parsed;
        std::string error;
        // An ASSERT leaves the whole test, not just this row, because lines from a refused script
        // would make the comparison below meaningless.
        ASSERT_TRUE(simhost::ParseScript(c.text, "s", parsed, error)) << error;
        // Number and words are copied into pairs, which compare with == and which gtest can print,
        // so a mismatch shows both lists in full.
        std::vector<std::pair<int, Lines>> got;
        for (const auto& line : parsed) got.push_back({line.number, line.words});
        EXPECT_EQ(c.lines, got);
    }
}

// A word's control characters and NUL are shown as escapes, so that the
// message stays one whole line that a terminal shows as it is.
TEST(SessionScript, ErrorsShowTheControlCharactersOfWordsEscaped) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"time \"a\\nb\"\n", R"(s:1: expected a whole number after 'time', found 'a\nb')"},
        {"time a\x1b[31mb\n", R"(s:1: expected a whole number after 'time', found 'a\x1b[31mb')"},
        {"time a\0b\n"s, R"(s:1: expected a whole number after 'time', found 'a\x00b')"},
        {"time \"\tx\x7f\"\n", R"(s:1: expected a whole number after 'time', found '\tx\x7f')"},
        {"time \"\r\"\n", R"(s:1: expected a whole number after 'time', found '\r')"},
        // Text beyond ASCII is the name's own.
        {"time caf\xC3\xA9\n", "s:1: expected a whole number after 'time', found 'caf\xC3\xA9'"},
        {"\xEF\xBB\xBFtime x\n", "s:1: expected a whole number after 'time', found 'x'"},
        // A byte-order mark past the start of the text is shown, not hidden.
        {"time \xEF\xBB\xBFx\n", R"(s:1: expected a whole number after 'time', found '\ufeffx')"},
        {"\xEF\xBB\xBFtime 1\ntime \xEF\xBB\xBF\xEF\xBB\xBF\n", R"(s:2: expected a whole number after 'time', found '\ufeff\ufeff')"},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        std::vector<simhost::ScriptLine> parsed;
        std::string error;
        EXPECT_FALSE(simhost::ParseScript(text, "s", parsed, error));
        // The whole message is compared, not just its start, so nothing may follow the closing
        // quote, and a control character left as it is fails the row.
        EXPECT_EQ(want, error);
    }
}

// The names listed in the message are compared with the host's own list, so a fault added to one
// and not the other makes this test fail.
TEST(SessionScript, AnUnknownFaultListsEveryFaultTheHostTakes) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    ASSERT_FALSE(simhost::ParseScript("fault next Everything none\n", "s", lines, error));
    // The names stand between the first pair of round brackets, so no bracket may come before them
    // in the message.
    const std::size_t open = error.find('('), close = error.find(')');
    ASSERT_TRUE(open != std::string::npos && close > open) << error;
    Lines listed;
    // The start and length leave out both brackets: with '(' at 10 and ')' at 20, nine characters
    // are taken from position 11.
    std::istringstream list(error.substr(open + 1, close - open - 1));
    // std::ws drops the space after each comma before getline reads up to the next one, so "alloc,
    // SelectedNode" gives "alloc" and "SelectedNode" without a leading blank.
    for (std::string name; std::getline(list >> std::ws, name, ',');) listed.push_back(name);
    // Vectors are compared, so the order of the names matters as well as the names themselves.
    EXPECT_EQ(simhost::Host::InjectableFaults(), listed) << error;
}

// What a played session tells its sink, line by line.
class RecordingSink : public simhost::SessionSink {
public:
    // Entries are kept in the order the session reports them, so a test can check the sequence as
    // well as the texts.
    Lines told;
    // This call and Say leave nothing in told, so expected lists hold only failures, stops and the
    // closing summary.
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string&) override {}
    // The three parts are joined in one fixed form, which the expected texts in the test below
    // repeat letter by letter. A change here must be made there too.
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override {
        told.push_back("FAILED " + where + ": expected " + expected + ", found " + found);
    }
    // The "stopped: " prefix tells a session that broke off from one that ran to its summary.
    void Stopped(const std::string& message) override { told.push_back("stopped: " + message); }
    void Ended(const std::string& summary, const std::vector<std::string>&) override { told.push_back(summary); }
};

// These scripts have a correct form and go wrong only when played, so the escaping is checked in
// the session's own messages and not in those of ParseScript.
TEST(SessionScript, FailedAndStoppedLinesShowControlCharactersEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        Lines told;
    };
    // The rows show two ways to go wrong. A failed expectation is told and the session carries on
    // to its summary, which names the line again, so two entries are expected. A line that can't
    // be carried out stops the session, and its message is the only entry, with no summary after
    // it.
    const Case cases[] = {
        {"expect node \"Ghost\\nBox01\" exists\n",
         {R"(FAILED s:1: expected node Ghost\nBox01 to exist, found no such node)",
          "session ended: 1 expectation(s) failed: s:1"}},
        {"expect selected \"\x1b[2J\"\n",
         {R"(FAILED s:1: expected selection \x1b[2J, found none)", "session ended: 1 expectation(s) failed: s:1"}},
        {"select \"Box01\tX\"\n", {R"(stopped: s:1: expected the name of a node of the scene, found 'Box01\tX')"}},
        {"look 3 through \"a\0b\"\n"s,
         {R"(stopped: s:1: expected the name of a node of the scene, found 'a\x00b')"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.script));
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        // The script has to pass the form check first; otherwise the messages compared below would
        // not come from playing it.
        ASSERT_TRUE(simhost::ParseScript(c.script, "s", lines, error)) << error;
        // A new host and sink for each row keep the scene, the selection and the recorded lines of
        // one script away from the next. The rows rely on the host starting with nothing selected
        // and without the nodes they name.
        simhost::Host host;
        RecordingSink sink;
        // The Session is a temporary that is gone at the end of this statement, so its results are
        // read from the sink, which outlives it.
        simhost::Session(host, sink).Play("s", lines);
        EXPECT_EQ(c.told, sink.told);
    }
}

TEST(SessionScript, QuotedWordsKeepSpacesAndEscapes) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    // With the C++ escapes taken away, the script reads: expect messagebox "Two\nlines
    // \"quoted\"". The backslashes are thus still there for ParseScript to resolve.
    ASSERT_TRUE(simhost::ParseScript("expect messagebox \"Two\\nlines \\\"quoted\\\"\"\n", "s", lines, error)) << error;
    // The size is asserted first because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 1);
    // The quoted part is one word, without its outer quotes, with a real newline and with plain
    // inner quotes. The round brackets around Lines{...} are needed because the macro would
    // otherwise take the commas in the braces as separators between its arguments.
    EXPECT_EQ(lines[0].words, (Lines{"expect", "messagebox", "Two\nlines \"quoted\""}));
}

// The language's page in docs/ -------------------------------------------------------

std::string Show(const std::vector<Lines>& rows) {
    // Each form gets its own square brackets, so a row of two forms can be told from one long form
    // when the two tables are printed one above the other.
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
    // At the top of each pass, at is the place to look for the next opening backquote.
    while ((at = text.find('`', at)) != std::string::npos) {
        const std::size_t end = text.find('`', at + 1);
        // An opening backquote without a partner ends the scan, and the spans found so far are
        // kept.
        if (end == std::string::npos) break;
        std::string span = text.substr(at + 1, end - at - 1);
        // Only the backslash is erased, so a\|b becomes a|b. The search starts again after each
        // removal and ends because every pass shortens the span.
        for (std::size_t bar; (bar = span.find("\\|")) != std::string::npos;) span.erase(bar, 1);
        spans.push_back(span);
        // Stepping over the closing backquote keeps it from being taken as the next opening one,
        // which would return the text between spans instead of the spans.
        at = end + 1;
    }
    return spans;
}

// The first cell of each row of the table whose head starts "| HEADING |", as its forms.
std::vector<Lines> TableForms(const std::string& page, const std::string& heading) {
    std::vector<Lines> rows;
    std::istringstream in(page);
    // The flag stays false until the wanted heading is seen, so other tables earlier on the page
    // are passed over.
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // The heading cell must match exactly, with one space on either side. The continue keeps
        // the head itself from becoming a row.
        if (line.rfind("| " + heading + " |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that doesn't start with a bar closes the table, and reading stops there
        // so that later tables add no rows.
        if (line.empty() || line[0] != '|') break;
        // The rule under the head must be written without a space after its first bar, as only
        // "|---" is skipped.
        if (line.rfind("|---", 0) == 0) continue;
        // The cell ends at the first bar that is not escaped.
        std::size_t end = 1;
        while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
        // In "| `a\|b` | x |" the bar at index 5 follows a backslash and is passed over, so end
        // stops at 9 and the cell is the eight characters from index 1. A cell without backquotes
        // still adds a row, an empty one, which then shows up as a difference.
        rows.push_back(Quoted(line.substr(1, end - 1)));
    }
    return rows;
}

// The forms of a table of the language, one row a usage, in any order.
std::vector<Lines> Forms(const std::vector<Verb>& verbs) {
    std::vector<Lines> rows;
    // Verbs are flattened to their usages, so a verb with two usages gives two rows, each of which
    // may hold several forms.
    for (const Verb& verb : verbs)
        for (const Usage& usage : verb.usages) rows.emplace_back(usage.forms.begin(), usage.forms.end());
    // Sorting puts the rows in a fixed order but leaves the forms within a row as they are, so the
    // page must list those in the table's order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(SessionLanguage, ItsPageShowsTheTablesActionsAndExpectations) {
    std::string page;
    ASSERT_TRUE(simhost::ReadWholeFile(SESSION_LANGUAGE_PAGE, page)) << SESSION_LANGUAGE_PAGE;
    // Heading and table are paired so that both tables of the page go through the same steps. The
    // verbs are held by reference, not copied.
    const struct {
        const char* heading;
        const std::vector<Verb>& verbs;
    } tables[] = {{"Action", simhost::SessionActions()}, {"Expectation", simhost::SessionExpectations()}};
    for (const auto& table : tables) {
        std::vector<Lines> documented = TableForms(page, table.heading);
        // Without this check a renamed or reformatted heading would appear as a table with every
        // row gone; here the message says that the table was not found.
        ASSERT_FALSE(documented.empty()) << "no table of " << table.heading << "s in " << SESSION_LANGUAGE_PAGE;
        // The rows from Forms are sorted already, so the page's rows must be too before the two
        // can be compared. The page is free to order its rows as it likes.
        std::sort(documented.begin(), documented.end());
        const std::vector<Lines> forms = Forms(table.verbs);
        // Rows are compared one to one, so a form that is on the page twice fails as well as one
        // that is absent.
        EXPECT_EQ(forms, documented) << "the table:\n" << Show(forms) << SESSION_LANGUAGE_PAGE << ":\n"
                                     << Show(documented);
    }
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
    {"CALL", "LeavePickMode"}, {"CALL...", "RemovePanelPage CloseTool"},
};

// A placeholder must be the whole word: "X" is filled in, but an X inside a longer word is left
// alone. Words not in the list, such as "at", come back unchanged.
std::string Filled(const std::string& word) {
    for (const auto& [placeholder, filled] : placeholders)
        if (word == placeholder) return filled;
    return word;
}

// Each line a form stands for: "a|b" is either, "[a|b]" either or nothing,
// "[at T]" its words filled in or nothing.
Lines Expand(const std::string& form) {
    // The list starts with one empty line because each step joins every line so far with every
    // choice. Starting from no lines, the result would stay empty.
    Lines lines = {""};
    std::istringstream in(form);
    for (std::string word; in >> word;) {
        Lines choices;
        // A word that opens a bracket without closing it, such as "[at" in "[at T]", begins a
        // group of several words, which is used whole or left out whole.
        if (word.front() == '[' && word.back() != ']') {
            std::string group = Filled(word.substr(1));
            // The inner loop reads from the same stream and so uses up the words of the group; the
            // outer loop goes on after its closing bracket. "[at T]" becomes "at 160". Words in a
            // group are filled in whole and not split at bars.
            for (std::string more; in >> more;) {
                const bool last = more.back() == ']';
                group += " " + Filled(last ? more.substr(0, more.size() - 1) : more);
                if (last) break;
            }
            choices = {"", group};
            Lines longer;
            // With the empty choice and the group, each line so far gives two: one as it was and
            // one with the group added, so every optional group doubles the number of lines.
            for (const auto& line : lines)
                for (const auto& choice : choices)
                    longer.push_back(choice.empty() ? line : line + (line.empty() ? "" : " ") + choice);
            lines = longer;
            continue;
        }
        const bool optional = word.front() == '[' && word.back() == ']';
        if (optional) {
            word = word.substr(1, word.size() - 2);
            // The empty choice stands for leaving the word out, so "[ARGUMENTS]" gives nothing or
            // "1".
            choices.push_back("");
        }
        std::istringstream alternatives(word);
        // The word is split at its bars before placeholders are filled in. This order matters for
        // STYLE, whose value MB_OK|MB_ICONINFORMATION holds a bar of its own and must stay one
        // word.
        for (std::string choice; std::getline(alternatives, choice, '|');) {
            // The search goes on after a match, so a filled-in value that equals a later
            // placeholder would be replaced again. Values in the list must therefore not be
            // placeholder names themselves.
            for (const auto& [placeholder, filled] : placeholders)
                if (choice == placeholder) choice = filled;
            choices.push_back(choice);
        }
        // An empty choice leaves the line as it is, and a space is put in only between words, so
        // no line starts or ends with a blank. 'open|closed' after "expect panel" would turn one
        // line into two.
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
    // The loop runs over pointers because a braced list can't hold references, and the tables need
    // not be copied this way.
    for (const auto* verbs : {&simhost::SessionActions(), &simhost::SessionExpectations()}) {
        for (const Verb& verb : *verbs) {
            for (const Usage& usage : verb.usages) {
                for (const char* form : usage.forms) {
                    // The form must be in the help text letter for letter, with its brackets and
                    // placeholders, so this check comes before anything is filled in.
                    EXPECT_NE(help.find(form), std::string::npos) << "--help lacks '" << form << "'\n" << help;
                    // The form is made a std::string first, since == on two const char* would
                    // compare addresses and not text.
                    if (std::string(form) == "expect ...") continue;  // stands for the expectations
                    for (const auto& line : Expand(form)) {
                        std::vector<simhost::ScriptLine> parsed;
                        std::string error;
                        // EXPECT lets the loops go on after a refused line, so one run names every
                        // form that its check doesn't take, together with the filled-in line and
                        // the reason.
                        EXPECT_TRUE(simhost::ParseScript(line + "\n", "s", parsed, error))
                            << "'" << line << "' from '" << form << "': " << error;
                    }
                }
            }
        }
    }
}

}  // namespace
