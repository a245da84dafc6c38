// Session scripts: the form of a line, checked before anything runs, and
// what a played script tells its sink, line by line.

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

// A script's form is checked line by line before anything runs.
TEST(SessionScript, BadLinesAreNamedWithWhatWasExpected) {
    // Each row is one whole script with the start of the message it must give. Nothing here builds
    // a Host or a Session, so a name such as Box01 need not exist anywhere: a row can test only
    // what the parser decides from the text alone.
    struct Case {
        const char* text;
        // When not empty, this is a prefix and may stop anywhere in the message, which keeps the
        // long lists of keys, buttons and services out of the table. It must still run far enough
        // to tell this refusal from others that begin alike, since many begin with "s.script:1:
        // expected '".
        const char* error;  // "" when the script is good
    };
    // The number after "s.script:" counts every line of the text, blank ones too: "\n\nclick 3
    // 12\n" is refused at 3. A row of several lines with an empty error needs all of them to be
    // good, so a failure there does not by itself say which line was refused, and the parser's
    // message printed with it is what tells.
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
         "panel|main|command|none|TITLE', 'expect messagebox \"TEXT\" style STYLE' or 'expect messagebox \"TEXT\" "
         "answer BUTTON|none', found 'title'"},
        {"expect messagebox \"x\" answer OK\nexpect messagebox \"x\" ANSWER cancel caption \"\"\n"
         "expect messagebox \"x\" answer \"Try Again\"\nexpect messagebox \"x\" answer none\n",
         ""},
        {"expect messagebox \"x\" answer Maybe\n",
         "s.script:1: expected a button (OK, Cancel, Yes, No, ...) or none, found 'Maybe'"},
        {"expect keys Box01\n", "s.script:1: expected 'expect keys NODE T...|none', found the end of the line"},
        {"expect link\n", "s.script:1: expected 'expect link \"URL\"|none' or 'expect link \"URL\" verb VERB show N', "
                          "found the end of the line"},
        {"expect link \"u\" show 1 verb open\nexpect links 0\n", ""},
        {"expect link \"u\" show normal\n", "s.script:1: expected a show command, a whole number, found 'normal'"},
        {"expect link none verb open\n", "s.script:1: expected nothing after 'none', found 'verb'"},
        {"expect links\n", "s.script:1: expected 'expect links N' with a whole number, found the end of the line"},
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
                                "VIEWPORT matrix M...', 'viewport VIEWPORT fov DEGREES' or 'viewport VIEWPORT names "
                                "auto|all|none', found 'zoom'"},
        {"viewport 2 names auto\nviewport Top NAMES None\nviewport 3 names ALL\n", ""},
        {"viewport 2 names some\n", "s.script:1: expected 'viewport VIEWPORT names auto|all|none', found 'some'"},
        {"viewport 2 names\n", "s.script:1: expected 'viewport VIEWPORT names auto|all|none', found the end"},
        {"viewport 2 names all now\n", "s.script:1: expected 'viewport VIEWPORT names auto|all|none', found 'now'"},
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
        {"time 2147483648\n", "s.script:1: '2147483648' is beyond a whole number's range (-2147483648 to 2147483647)"},
        {"time -2147483649\n", "s.script:1: '-2147483649' is beyond a whole number's range"},
        {"time 99999999999999999999999\n", "s.script:1: '99999999999999999999999' is beyond a whole number's range"},
        {"time 0x10\n", "s.script:1: expected a whole number after 'time', found '0x10'"},
        {"expect count 4294967298 nodes\n", "s.script:1: '4294967298' is beyond a whole number's range"},
        {"click 3 120 5000000000\n", "s.script:1: '5000000000' is beyond a whole number's range"},
        {"spinner 2003 -2.5e+1\nspinner 2003 .5\nspinner 2003 7.\n", ""},
        {"spinner 2003 0x1p3\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number, found '0x1p3'"},
        {"spinner 2003 inf\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 nan\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 1e\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 \" 5\"\n", "s.script:1: expected 'spinner CONTROL VALUE' with a number"},
        {"spinner 2003 1e99\n", "s.script:1: '1e99' is beyond a float's range (about -3.4e38 to 3.4e38)"},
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
        {"expect order \"SetSpinnerValue(1036, 250, notify 0)\" RedrawViewports\nexpect sequence OnExit\n", ""},
        {"expect sequence\n", "s.script:1: expected 'expect sequence CALL...' with a call or more, found the end"},
        {"expect sequence \"EnableSpinner(1036\"\n",
         "s.script:1: expected a call's name, or its name and (ARGUMENTS) as the log writes them, found 'EnableSpinner("},
        {"expect order A \"(1)\"\n", "s.script:1: expected a call's name, or its name and (ARGUMENTS)"},
        {"expect dialog closed by host\nexpect dialog closed by EndDialog\nexpect dialog CLOSED BY escape\n"
         "expect dialog closed by WM_CLOSE\nexpect dialog closed by person\n",
         ""},
        {"expect dialog closed\n",
         "s.script:1: expected 'expect dialog closed by WM_CLOSE|KEY|EndDialog|host|person', found the end"},
        {"expect dialog closed with host\n",
         "s.script:1: expected 'expect dialog closed by WM_CLOSE|KEY|EndDialog|host|person', found 'with'"},
        {"expect dialog closed by host now\n",
         "s.script:1: expected 'expect dialog closed by WM_CLOSE|KEY|EndDialog|host|person', found 'now'"},
        {"expect dialog left open by Escape\nexpect dialog LEFT OPEN BY none\n", ""},
        {"expect dialog left by Escape\n", "s.script:1: expected 'expect dialog left open by KEY|none', found 'by'"},
        {"expect dialog left open by\n", "s.script:1: expected 'expect dialog left open by KEY|none', found the end"},
        {"expect dialog 136 returned 1 centred yes caption \"About Oculaport\" owner main shown yes\n", ""},
        {"expect dialog 136 centred maybe\n", "s.script:1: expected yes or no, found 'maybe'"},
        {"expect dialog 136 returned one\n", "s.script:1: expected a whole number, found 'one'"},
        {"expect dialog 136 returned 1 returned 1\n", "s.script:1: expected 'returned' at most once"},
        {"expect dialog none owner main\n", "s.script:1: expected nothing after 'none', found 'owner'"},
        {"expect dialog 136 title \"x\"\n", "s.script:1: expected 'expect dialog TEMPLATE|none', "},
        {"expect pick started\nexpect pick ENDED\nexpect pick started again\n"
         "expect pick stays active after AcceptPick\nexpect pick stays active after testhit\n",
         ""},
        {"expect pick started twice\n", "s.script:1: expected 'expect pick active|inactive', "},
        {"expect pick stays active after OnEnter\n", "s.script:1: expected 'expect pick active|inactive', "},
        {"expect pick stays put\n", "s.script:1: expected 'expect pick active|inactive'"},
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
    for (const Case& c : cases) {
        // All rows go through the same checks below, so a failure's line number alone would not
        // say which row it came from. The trace adds the script's text.
        SCOPED_TRACE(c.text);
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        // The name passed here is what each message starts with, so it has to agree with the
        // "s.script:" written in the table. Both lines and error are made anew for each row, so
        // nothing left by one script can be taken for the result of the next.
        const bool good = simhost::ParseScript(c.text, "s.script", lines, error);
        // *c.error is the first character of the expected text, and it is 0 just for "". A row
        // without an error therefore demands true and a row with one demands false. The message is
        // streamed so that a good script wrongly refused shows why.
        EXPECT_EQ(good, *c.error == 0) << error;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether error begins with c.error: 0 when it does, npos when it does not. With an empty
        // c.error the answer is 0 whatever error holds, so for good scripts the check above is the
        // one that decides.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Every ASCII space is blank, however a line ends; a byte-order mark from a
// Windows editor opens the text without being part of its first line.
TEST(SessionScript, LinesOfOnlyWhitespaceAreBlankAndAByteOrderMarkIsSkipped) {
    struct Case {
        std::string text;
        // Lines without words are dropped but still counted, so the numbers may have gaps. In
        // "time 5\r\r\n\r\r\ntime 6\r\r\n" only \n ends a line: the second line holds nothing but
        // carriage returns and goes, and "time 6" keeps number 3.
        std::vector<std::pair<int, Lines>> lines;  // the number and words of each line kept
    };
    // Besides blank lines the rows cover blanks inside a line: in "\t\v\f\r time\v5\f\n" the
    // vertical tab parts "time" from "5" just as a space would. An empty list means that the parse
    // succeeds and keeps nothing, which is not an error. The last row has no line end after "time
    // 5", and its line must be kept all the same.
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
        // PrintToString writes the control characters as escapes. Streamed raw, rows that differ
        // only in \v, \f or \r would look alike in the failure output.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        std::vector<simhost::ScriptLine> parsed;
        std::string error;
        // ASSERT leaves the whole test, not just this row: after a refused parse the comparison
        // below would say nothing useful, and the rows that follow are not tried.
        ASSERT_TRUE(simhost::ParseScript(c.text, "s", parsed, error)) << error;
        // The parsed lines are cut down to the two things the table states, number and words.
        // Comparing the complete lists, rather than looking lines up, also catches a blank line
        // that was kept or a line that was lost.
        std::vector<std::pair<int, Lines>> got;
        for (const auto& line : parsed) got.push_back({line.number, line.words});
        EXPECT_EQ(c.lines, got);
    }
}

// A word's control characters and NUL are shown as escapes, so that the
// message stays one whole line that a terminal shows as it is.
TEST(SessionScript, ErrorsShowTheControlCharactersOfWordsEscaped) {
    using namespace std::string_literals;
    // Two layers of escapes meet here. "a\\nb" reaches the parser as a backslash and an n, which
    // the quoted word turns into a real newline, and the message must show it as \n again; the raw
    // strings hold that backslash literally. The s suffix is needed where the script holds a NUL,
    // because a plain literal turned into a string would end there. In a new row, mind that \x
    // takes every hex digit that follows it.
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
        // Here the whole message must match, not only its beginning, because a stray control
        // character or an unescaped byte could just as well stand at the end of the quoted word.
        EXPECT_EQ(want, error);
    }
}

// The message for an unknown fault carries its own list of names in brackets. This test reads the
// list back and holds it against what the host says it can inject, so a fault added to one and not
// to the other is noticed.
TEST(SessionScript, AnUnknownFaultListsEveryFaultTheHostTakes) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    ASSERT_FALSE(simhost::ParseScript("fault next Everything none\n", "s", lines, error));
    // The first '(' and the first ')' are taken as the ends of the list. A bracket placed earlier
    // in the message, or within a fault's name, would make this read the wrong stretch.
    const std::size_t open = error.find('('), close = error.find(')');
    ASSERT_TRUE(open != std::string::npos && close > open) << error;
    Lines listed;
    // Both brackets are left out: the text starts one past the '(' and is close - open - 1 long.
    // For "(a, b)", with the brackets at 0 and 5, that is 4 characters from position 1, "a, b".
    std::istringstream list(error.substr(open + 1, close - open - 1));
    // getline cuts at each comma, and std::ws first eats the blank that follows the one before.
    // From "a, b" come "a" and "b" with no leading space, which would otherwise spoil the
    // comparison. The loop ends when the stream has no more text to give.
    for (std::string name; std::getline(list >> std::ws, name, ',');) listed.push_back(name);
    // Vectors are compared element by element, so the order counts as well as the names: the
    // message must list the faults in the order the host returns them.
    EXPECT_EQ(simhost::Host::InjectableFaults(), listed) << error;
}

// What a played session tells its sink, line by line.
class RecordingSink : public simhost::SessionSink {
public:
    // Failures, the stop message and the closing summary share one list, so a test can check their
    // order and that nothing else was told. LineBegins and Say stay empty below: the script's own
    // lines and its output would only get in the way of that exact comparison.
    Lines told;
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string&) override {}
    void ExpectationFailed(const std::string& where, const std::string& expected, const std::string& found) override {
        told.push_back("FAILED " + where + ": expected " + expected + ", found " + found);
    }
    void Stopped(const std::string& message) override { told.push_back("stopped: " + message); }
    // Only the summary is kept; the list of strings that comes with it is ignored.
    void Ended(const std::string& summary, const std::vector<std::string>&) override { told.push_back(summary); }
};

// These scripts are well formed, so they parse; the odd names are met only when the session looks
// them up. That makes this the counterpart, for messages made while playing, of the test on the
// parser's own messages.
TEST(SessionScript, FailedAndStoppedLinesShowControlCharactersEscaped) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        // The complete list the sink must hold at the end. A failed expectation does not stop the
        // session, so its row has a second entry, the summary that counts it. A line that cannot
        // be carried out stops the session, and then no summary follows, so the row has one entry.
        Lines told;
    };
    // No row loads a scene, so every node name is unknown and the selection is empty, which is
    // where "found no such node" and "found none" come from. The last script needs its s suffix to
    // carry the NUL in "a\0b" past the end of an ordinary C string.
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
        ASSERT_TRUE(simhost::ParseScript(c.script, "s", lines, error)) << error;
        // A new host and sink for each row keep a selection or a told line from one script out of
        // the next. Both are named variables because the Session works on them and the test reads
        // the sink once the Session is gone.
        simhost::Host host;
        RecordingSink sink;
        // The Session is a temporary that lives until Play has returned. Its result is not looked
        // at, since the told lines already show whether the script failed or stopped.
        simhost::Session(host, sink).Play("s", lines);
        EXPECT_EQ(c.told, sink.told);
    }
}

// Which names a view draws is a setting of the view alone: the undo after
// it puts back the selection before it, and the settings stay.
TEST(SessionScript, AViewsNamesAreItsOwnSettingAndNoStepToUndo) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    // The script brings its own scene, so that Box01 can be selected on a bare host. The selection
    // comes before the viewport lines on purpose: the single undo at the end must pass over all
    // four of them to reach it.
    ASSERT_TRUE(simhost::ParseScript("scene default\nselect Box01\nviewport Top names none\nviewport 1 names ALL\n"
                                     "viewport Perspective names all\nviewport 3 names auto\nundo\n",
                                     "s", lines, error))
        << error;
    simhost::Host host;
    RecordingSink sink;
    simhost::Session(host, sink).Play("s", lines);
    // By viewport index: Top is 0 and was set to none, 1 was set to all, 2 was never touched and
    // shows the default, and 3, Perspective, went to all and back to auto. Had the undo taken back
    // the last names line, 3 would show All.
    const simhost::NameLabels wanted[] = {simhost::NameLabels::None, simhost::NameLabels::All,
                                          simhost::NameLabels::Auto, simhost::NameLabels::Auto};
    // The casts to int make a failure print plain numbers for the enum values.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int(wanted[i]), int(host.ViewportAt(i).NamesShown())) << "viewport " << i;
    // Empty means that the undo reached the select. If a names line had made a step of its own,
    // that step would have been undone instead and Box01 would still be selected.
    EXPECT_TRUE(host.GetScene().Selection().empty()) << "the undo put back the selection";
    // Undo acts as well as answers, so this call has to come after the checks on the settings and
    // the selection. The null also shows that loading the scene left no step behind: the select
    // was the only one.
    EXPECT_EQ(nullptr, host.Undo()) << "nothing more to undo: the names made no step";
}

TEST(SessionScript, QuotedWordsKeepSpacesAndEscapes) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    // Without the C++ escapes the script reads: expect messagebox "Two\nlines \"quoted\"". The
    // parser must therefore turn \n into a newline and \" into a quote that does not close the
    // word.
    ASSERT_TRUE(simhost::ParseScript("expect messagebox \"Two\\nlines \\\"quoted\\\"\"\n", "s", lines, error)) << error;
    // ASSERT, because lines[0] is read next and would be out of bounds if nothing had been kept.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 1);
    // Three words: the outer quotes are gone and the space after "lines" did not split the third.
    // The brackets around Lines{...} are needed because the preprocessor would otherwise take the
    // commas between the braces as separators of macro arguments.
    EXPECT_EQ(lines[0].words, (Lines{"expect", "messagebox", "Two\nlines \"quoted\""}));
}

}  // namespace
