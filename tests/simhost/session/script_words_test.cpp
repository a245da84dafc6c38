// The words of a script as they are read and as errors and the report show
// them: backslashes in quotes, numbers too large for their reader, long
// words in errors, and report lines that stay one line whatever they tell.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host.h"
#include "session.h"
#include "session_output.h"
#include "test_utility_probe.h"

namespace {

using Lines = std::vector<std::string>;

const std::string Float = " is beyond a float's range (about -3.4e38 to 3.4e38)";
const std::string Whole = " is beyond a whole number's range (-2147483648 to 2147483647)";

std::string ParseError(const std::string& text) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    simhost::ParseScript(text, "s", lines, error);
    return error;
}

// In quotes, \n, \" and \\ are escapes and any other backslash is itself.
TEST(ScriptWords, ABackslashInQuotesStaysUnlessItEscapes) {
    struct Case {
        const char* text;
        Lines words;
    };
    const Case cases[] = {
        {R"(save picture "sub\p.png")", {"save", "picture", R"(sub\p.png)"}},
        {R"(echo "C:\Users\me\scènes\a.scene")", {"echo", R"(C:\Users\me\scènes\a.scene)"}},
        {R"(echo "\t\r\x41\u00e9\0")", {"echo", R"(\t\r\x41\u00e9\0)"}},
        {R"(echo "a\nb" "say \"hi\"" "C:\\dir\\")", {"echo", "a\nb", "say \"hi\"", R"(C:\dir\)"}},
        {R"(echo "\\\\server\share" "\\n")", {"echo", R"(\\server\share)", R"(\n)"}},
        {R"(echo "\\\"")", {"echo", R"(\")"}},
        // Unquoted words take no escapes at all.
        {R"(echo C:\dir\n a\"b)", {"echo", R"(C:\dir\n)", R"(a\"b)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        ASSERT_TRUE(simhost::ParseScript(std::string(c.text) + "\n", "s", lines, error)) << error;
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(c.words, lines[0].words);
    }
    // A backslash before the closing quote still escapes it.
    EXPECT_EQ("s:1: expected a closing double quote", ParseError("echo \"C:\\dir\\\"\n"));
}

// A number written as the readers take it but too large to hold is said to
// be so, wherever a line reads one; a word whose own range is narrower keeps
// the message that gives that range.
TEST(ScriptWords, ANumberTooLargeIsSaidToBeOutOfRange) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string big = "2147483648";
    const Case cases[] = {
        {"move Box01 pos 1e39 0 0", "'1e39'" + Float},
        {"move Box01 rot 0 -1e39 0", "'-1e39'" + Float},
        {"move Box01 scale 1e39", "'1e39'" + Float},
        {"move Box01 scale 2 1e39 3", "'1e39'" + Float},
        {"move Box01 pos 0 0 0 scale 1 1 3.5e38", "'3.5e38'" + Float},
        {"viewport 2 matrix 1 0 0 0 1 0 0 0 1 0 0 1e39", "'1e39'" + Float},
        {"zoom 0 1e39 at 10 10", "'1e39'" + Float},
        {"zoom 0 2 at 10 " + big, "'" + big + "'" + Whole},
        {"click 0 at 0 1e39 0", "'1e39'" + Float},
        {"click 0 10 -" + big + "1", "'-" + big + "1'" + Whole},
        {"spinner 1036 1e39", "'1e39'" + Float},
        {"time " + big, "'" + big + "'" + Whole},
        {"fault SelectedNode on call " + big, "'" + big + "'" + Whole},
        {"expect near Box01 0 0 1e39 0.1", "'1e39'" + Float},
        {"expect rotation Box01 0 0 0 1e39", "'1e39'" + Float},
        {"expect scale Box01 1 1 1 0.1 at " + big, "'" + big + "'" + Whole},
        {"expect count " + big + " boxes", "'" + big + "'" + Whole},
        {"expect param Box01 " + big + " 1 0", "'" + big + "'" + Whole},
        {"expect param Box01 0 1e39 0", "'1e39'" + Float},
        {"expect dialog " + big, "'" + big + "'" + Whole},
        {"expect dialog 136 returned " + big, "'" + big + "'" + Whole},
        {"expect link \"u\" show " + big, "'" + big + "'" + Whole},
        {"expect messageboxes " + big, "'" + big + "'" + Whole},
        {"expect links " + big, "'" + big + "'" + Whole},
        {"expect keys Box01 0 " + big, "'" + big + "'" + Whole},
        {"expect calls RedrawViewports " + big, "'" + big + "'" + Whole},
        {"expect spinner 1036 1e39 0.1", "'1e39'" + Float},
        {"expect spinner 1036 scale 1e39", "'1e39'" + Float},
        {"expect spinner 1036 limits 0 1e39", "'1e39'" + Float},
        {"expect rays miss below 1e39", "'1e39'" + Float},
        // A long one is quoted by its start.
        {"time 1" + std::string(99, '0'), "'1" + std::string(39, '0') + "...' (100 bytes)" + Whole},
        // Their own range says it.
        {"viewport 2 size " + big + " 300",
         "expected 'viewport VIEWPORT size W H' with whole numbers 0 to 10000, found '" + big + "'"},
        {"viewport 2 fov 1e39",
         "expected 'viewport VIEWPORT fov DEGREES', more than 0 and less than 180, found '1e39'"},
        {"send 1036 " + big,
         "expected 'send CONTROL CODE' with a notification code from 0 to 65535, found '" + big + "'"},
        {"pan 0 " + big + " 0", "expected whole numbers of pixels (at most 100000 each), found '" + big + "'"},
        // Words that are no numbers are told as before.
        {"move Box01 pos 1 2 x", "expected three numbers after 'pos', found 'x'"},
        {"zoom 0 2 at 10 y", "expected 'zoom VIEWPORT scene|selection' or 'zoom VIEWPORT F at X Y' (F more than 0), "
                              "found 'y'"},
        {"expect spinner 1036 scale wide", "expected 'expect spinner CONTROL VALUE TOL', 'expect spinner CONTROL "
                                           "enabled|disabled', 'expect spinner CONTROL scale S' or 'expect spinner "
                                           "CONTROL limits MIN MAX', found 'wide'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ("s:1: " + c.error, ParseError(c.text + "\n"));
    }
}

// What a played session says and how it stopped.
class StopSink : public simhost::SessionSink {
public:
    void LineBegins(const simhost::ScriptLine&) override {}
    void Say(const std::string&) override {}
    void ExpectationFailed(const std::string&, const std::string&, const std::string&) override {}
    void Stopped(const std::string& message) override { stopped = message; }
    void Ended(const std::string&, const std::vector<std::string>&) override {}
    std::string stopped;
};

class PlayedWords : public ::testing::Test {
protected:
    void SetUp() override {
        probe.Load(host);
        host.UseDefaultScene();
    }
    std::string Stopped(const std::string& script) {
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        EXPECT_TRUE(simhost::ParseScript(script, "s", lines, error)) << error;
        StopSink sink;
        simhost::Session(host, sink).Play("s", lines);
        return sink.stopped;
    }

    simhost::Host host;
    hosttest::TestUtilityProbe probe;
};

// A viewport or control named by a number too large is as unknown as any
// other number.
TEST_F(PlayedWords, AViewportOrControlNumberTooLargeIsRefusedAsOutOfRange) {
    EXPECT_EQ("s:1: expected a viewport number from 0 to 3, found '2147483648'", Stopped("viewport 2147483648\n"));
    EXPECT_EQ("s:2: '99999999999'" + Whole, Stopped("open Test Utility\npress 99999999999\n"));
}

// However long the word, the error quotes at most its first 40 bytes, cut
// between characters, and says how long it is.
TEST_F(PlayedWords, AnErrorQuotesALongWordByItsStartAndLength) {
    const std::string a40(40, 'a'), a39(39, 'a'), mb(1 << 20, 'x');
    struct Case {
        std::string script;
        std::string stopped;
    };
    const Case cases[] = {
        {"select " + a40 + "\n", "s:1: expected the name of a node of the scene, found '" + a40 + "'"},
        {"select " + a40 + "b\n", "s:1: expected the name of a node of the scene, found '" + a40 + "...' (41 bytes)"},
        // "é" is two bytes, at the 40th and 41st: it is left out whole.
        {"select " + a39 + "\xC3\xA9z\n",
         "s:1: expected the name of a node of the scene, found '" + a39 + "...' (42 bytes)"},
        {"select " + mb + "\n",
         "s:1: expected the name of a node of the scene, found '" + mb.substr(0, 40) + "...' (1048576 bytes)"},
        {"look 3 through " + mb + "\n",
         "s:1: expected the name of a node of the scene, found '" + mb.substr(0, 40) + "...' (1048576 bytes)"},
        {"open " + mb + "\n",
         "s:1: expected the name of a loaded utility (Test Utility), found '" + mb.substr(0, 40) +
             "...' (1048576 bytes)"},
        {"rename Box01 \"" + std::string(50, 'S') + "\"\nrename Sphere01 \"" + std::string(50, 'S') + "\"\n",
         "s:2: expected a name no other node has, found '" + std::string(40, 'S') + "...' (50 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 80));
        EXPECT_EQ(c.stopped, Stopped(c.script));
    }
    // A line's check quotes the word the same way.
    EXPECT_EQ("s:1: expected a whole number after 'time', found '" + mb.substr(0, 40) + "...' (1048576 bytes)",
              ParseError("time " + mb + "\n"));
}

// The report of a session, text and JSON, from a fresh host with the
// built-in scene and a call the plug-in might have made with a message box
// of four lines.
struct Reports {
    std::string text, json;
};

Reports PlayBothWays(const std::string& script) {
    Reports reports;
    for (const simhost::ReportForm form : {simhost::ReportForm::Text, simhost::ReportForm::Json}) {
        simhost::Host host;
        host.UseDefaultScene();
        host.Log().Record(simhost::Call::ToHost, "MessageBoxA",
                          "panel, \"one\ntwo\nthree\nfour\", \"Oops\", style 0x0");
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        EXPECT_TRUE(simhost::ParseScript(script, "s", lines, error)) << error;
        std::FILE* file = std::tmpfile();
        {
            const auto output = simhost::MakeSessionOutput(form, file, file);
            simhost::Session(host, *output).Play("s", lines);
        }
        std::string written;
        std::rewind(file);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) written.append(buffer, got);
        std::fclose(file);
        // Each line of it follows a line break.
        (form == simhost::ReportForm::Text ? reports.text : reports.json) = "\n" + written;
    }
    return reports;
}

// Each line a report tells is one line, however many line breaks or other
// control characters what it tells holds: a call's arguments, a node's name,
// an echo.
TEST(ScriptWords, EveryReportLineEscapesItsLineBreaksAndControlCharacters) {
    struct Case {
        std::string script;
        std::string line;  // a whole line of the text report, and an item of the JSON one
    };
    const Case cases[] = {
        {"print log\n", "  MessageBoxA(panel, \"one\\ntwo\\nthree\\nfour\", \"Oops\", style 0x0)"},
        {"rename Box01 \"two\\nlines\"\n", "  renamed Box01 to two\\nlines"},
        {"rename Box01 \"two\\nlines\"\nprint \"two\\nlines\"\n",
         "  two\\nlines: box, pos (-40, 30, 0), rot (0, 0, 30), scale (1, 1, 1), length 20, width 40, height 30"},
        {"rename Box01 \"tab\tand\x1b[31m\"\n", "  renamed Box01 to tab\\tand\\x1b[31m"},
        {"echo \"two\\nlines\"\n", "two\\nlines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Reports reports = PlayBothWays(c.script);
        EXPECT_NE(std::string::npos, reports.text.find("\n" + c.line + "\n")) << reports.text;
        const std::string item = c.line.compare(0, 2, "  ") == 0 ? c.line.substr(2) : c.line;
        EXPECT_NE(std::string::npos, reports.json.find(simhost::JsonString(item))) << reports.json;
    }
    // A byte that is no UTF-8 (as a control's text read back in the ANSI code
    // page is) keeps the text report UTF-8; JSON carries it as \u00XX of itself.
    const Reports stray = PlayBothWays("rename Box01 \"caf\xe9\"\n");
    EXPECT_NE(std::string::npos, stray.text.find("\n  renamed Box01 to caf\\xe9\n")) << stray.text;
    EXPECT_NE(std::string::npos, stray.json.find("renamed Box01 to caf\\u00e9")) << stray.json;
    // The line of a script is shown as it was written, its control characters escaped.
    const Reports reports = PlayBothWays("rename Box01 \"a\x1b" "b\"\n");
    EXPECT_NE(std::string::npos, reports.text.find("\n> rename Box01 \"a\\x1bb\"\n")) << reports.text;
}

}  // namespace
