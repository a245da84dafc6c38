// Session scripts: the form of a line, checked before anything runs, and the
// table of the language that --help and the README show.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/scene_file.h"
#include "simhost/session.h"
#include "simhost/session_language.h"

namespace {

using Lines = std::vector<std::string>;
using simhost::Usage;
using simhost::Verb;

// A script's form is checked line by line before anything runs.
TEST(SessionScript, BadLinesAreNamedWithWhatWasExpected) {
    // Each error is compared as the start of the message, so a row may leave out the end of a long
    // one but must give the script's name and the line number.
    struct Case {
        const char* text;
        const char* error;  // "" when the script is good
    };
    // The number limits are tried from both sides: 2147483647 passes after 'time' and 2147483648
    // is refused. Values that C's number functions would take, such as 0x1p3, inf and nan, are
    // refused for a spinner. A good row may hold several lines, and all of them must pass.
    const Case cases[] = {
        {"# only a comment\n\nopen Test Utility   # and a trailing one\n", ""},
        {"select Box01\nfly away\n", "s.script:2: expected an action"},
        {"time soon\n", "s.script:1: expected a whole number after 'time', found 'soon'"},
        {"\n\nclick 3 12\n", "s.script:3: expected 'click VIEWPORT X Y', 'click VIEWPORT at X Y Z' or"},
        {"click 3 at 1 2 zed\n", "s.script:1: expected 'click VIEWPORT X Y'"},
        {"echo \"unclosed\n", "s.script:1: expected a closing double quote"},
        {"expect near Box01 1 2 3\n", "s.script:1: expected 'expect near NODE X Y Z TOL', found the end of the line"},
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
        {"undo\nredo\nexpect rays miss below 0.5\nexpect rays angle above 80\n", ""},
        {"undo 2\n", "s.script:1: expected nothing after 'undo', found '2'"},
        {"expect rays miss above 1\n", "s.script:1: expected 'expect rays miss below D' or 'expect rays angle above A'"},
        {"expect rays angle above wide\n", "s.script:1: expected a number, found 'wide'"},
    };
    for (const Case& c : cases) {
        // The script is attached to each failure, because the check lines are the same for every
        // row.
        SCOPED_TRACE(c.text);
        std::vector<simhost::ScriptLine> lines;
        std::string error;
        const bool good = simhost::ParseScript(c.text, "s.script", lines, error);
        // An empty expected text means that the script is good, so the result must be true for
        // exactly those rows.
        EXPECT_EQ(good, *c.error == 0) << error;
        // The position 0 allows a match only at the start, so the result is 0 when the message
        // begins with the expected text and npos when it doesn't.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SessionScript, QuotedWordsKeepSpacesAndEscapes) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    // The script itself holds backslashes before the n and the inner quotes; turning them into a
    // newline and plain quotes is left to ParseScript.
    ASSERT_TRUE(simhost::ParseScript("expect messagebox \"Two\\nlines \\\"quoted\\\"\"\n", "s", lines, error)) << error;
    // This has to be an ASSERT, as reading lines[0] from an empty list would be undefined.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].words, (Lines{"expect", "messagebox", "Two\nlines \"quoted\""}));
}

// README ------------------------------------------------------------------------------

std::string Show(const std::vector<Lines>& rows) {
    // Brackets around each form show where one ends and the next begins, which matters when forms
    // contain spaces.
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
        const std::size_t end = text.find('`', at + 1);
        // A backquote without a partner ends the scan and adds no span.
        if (end == std::string::npos) break;
        std::string span = text.substr(at + 1, end - at - 1);
        // One character is erased each time, the backslash, so the bar stays and a\|b is read as
        // a|b.
        for (std::size_t bar; (bar = span.find("\\|")) != std::string::npos;) span.erase(bar, 1);
        spans.push_back(span);
        // The next search starts after the closing backquote, so quotes are taken in pairs.
        at = end + 1;
    }
    return spans;
}

// The first cell of each row of the table of actions, as its forms.
std::vector<Lines> ReadmeActions(const std::string& readme) {
    std::vector<Lines> rows;
    std::istringstream in(readme);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // The head switches the reading on and is itself no row. Lines before it are ignored, even
        // if they belong to another table.
        if (line.rfind("| Action |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line without a leading bar ends the table, so whatever follows it in the
        // README can't add rows.
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        // The cell ends at the first bar that is not escaped.
        std::size_t end = 1;
        while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
        // The text runs from just after the first bar to just before the closing one, so
        // backquoted words in the later cells are not taken for forms.
        rows.push_back(Quoted(line.substr(1, end - 1)));
    }
    return rows;
}

// The forms of the paragraph that starts "Expectations:", in order.
Lines ReadmeExpectations(const std::string& readme) {
    std::istringstream in(readme);
    std::string paragraph;
    for (std::string line; std::getline(in, line);) {
        // An empty paragraph doubles as the sign that the start has not been found. Once one line
        // is in, the text is no longer empty and every further line is taken until a blank one.
        if (paragraph.empty() && line.rfind("Expectations:", 0) != 0) continue;
        if (line.empty()) break;
        // The added space stands in for the line break, so a span that wraps from one line to the
        // next comes out whole, with a single space where it was broken.
        paragraph += line + " ";
    }
    Lines forms;
    // Other words in backquotes may stand in the paragraph; only spans that start with "expect "
    // count as forms.
    for (const auto& span : Quoted(paragraph))
        if (span.rfind("expect ", 0) == 0) forms.push_back(span);
    return forms;
}

TEST(SessionLanguage, TheReadmeShowsTheTablesActionsAndExpectations) {
    std::string readme;
    ASSERT_TRUE(simhost::ReadWholeFile(README_PATH, readme)) << README_PATH;

    std::vector<Lines> actions;
    // Each usage becomes one row, whatever verb it belongs to, as the README has one row for a
    // usage.
    for (const Verb& action : simhost::SessionActions())
        for (const Usage& usage : action.usages) actions.emplace_back(usage.forms.begin(), usage.forms.end());
    std::vector<Lines> documented = ReadmeActions(readme);
    // A README without the table stops the test here with a message that says so, before the
    // comparison prints a long list of differences.
    ASSERT_FALSE(documented.empty()) << "no table of actions in " << README_PATH;
    // Both lists are sorted, so the README may order its actions freely. The forms inside one row
    // keep their order and must match it.
    std::sort(actions.begin(), actions.end());
    std::sort(documented.begin(), documented.end());
    EXPECT_EQ(actions, documented) << "the table:\n" << Show(actions) << "the README:\n" << Show(documented);

    // The expectations are one flat list and are not sorted, so unlike the actions they must
    // appear in the README in the order of the table.
    Lines expectations;
    for (const Verb& expectation : simhost::SessionExpectations())
        for (const Usage& usage : expectation.usages)
            expectations.insert(expectations.end(), usage.forms.begin(), usage.forms.end());
    const Lines listed = ReadmeExpectations(readme);
    // The extra braces make the flat list a single row, which is the shape that Show takes.
    EXPECT_EQ(expectations, listed) << "the table:\n" << Show({expectations}) << "the README:\n" << Show({listed});
}

// Every form the table shows, with its placeholders filled in, is a line its
// own check takes, and --help shows it.
const std::pair<const char*, const char*> placeholders[] = {
    {"FILE", "a.scene"}, {"FILE.png", "a.png"}, {"VIEWPORT", "Front"},  {"NODE", "Box01"},
    {"NAME", "Box01"},   {"NAME...", "Box01 Sphere01"}, {"UTILITY", "Oculaport"}, {"CONTROL", "1036"},
    {"VALUE", "2.5"},    {"X", "120"},       {"Y", "-80"},          {"Z", "5"},
    {"TOL", "0.01"},     {"N", "2"},         {"T", "160"},          {"INDEX", "0"},
    {"TEMPLATE", "136"}, {"\"TEXT\"", "\"hi there\""}, {"\"URL\"", "\"http://example.com\""}, {"TEXT", "hi"},
    {"D", "0.5"},        {"A", "80"},
};

// Each line a form stands for: "a|b" is either, "[a|b]" either or nothing.
Lines Expand(const std::string& form) {
    // One empty line is the starting point to which the first word is joined; with no line at all,
    // the loops below would have nothing to extend.
    Lines lines = {""};
    std::istringstream in(form);
    for (std::string word; in >> word;) {
        Lines choices;
        // Only a word with both brackets on it is optional here. It adds an empty choice, so
        // "[a|b]" gives three lines: without the word, with a and with b.
        const bool optional = word.front() == '[' && word.back() == ']';
        if (optional) {
            word = word.substr(1, word.size() - 2);
            choices.push_back("");
        }
        std::istringstream alternatives(word);
        for (std::string choice; std::getline(alternatives, choice, '|');) {
            // Filling in comes after the split at bars, and a placeholder must be the whole
            // alternative. No value in the list is itself a placeholder, which matters because the
            // loop goes on after a match.
            for (const auto& [placeholder, filled] : placeholders)
                if (choice == placeholder) choice = filled;
            choices.push_back(choice);
        }
        // Every line so far is joined with every choice, so two words with two alternatives each
        // give four lines. A form without choices, such as "expect rays miss below D", gives one:
        // "expect rays miss below 0.5".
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
    for (const auto* verbs : {&simhost::SessionActions(), &simhost::SessionExpectations()}) {
        for (const Verb& verb : *verbs) {
            for (const Usage& usage : verb.usages) {
                for (const char* form : usage.forms) {
                    // The help text is searched for the form as written, before its placeholders
                    // are replaced.
                    EXPECT_NE(help.find(form), std::string::npos) << "--help lacks '" << form << "'\n" << help;
                    if (std::string(form) == "expect ...") continue;  // stands for the expectations
                    for (const auto& line : Expand(form)) {
                        std::vector<simhost::ScriptLine> parsed;
                        std::string error;
                        // The message shows the filled-in line and the form it came from, since
                        // one form can give several lines and only some of them may be refused.
                        EXPECT_TRUE(simhost::ParseScript(line + "\n", "s", parsed, error))
                            << "'" << line << "' from '" << form << "': " << error;
                    }
                }
            }
        }
    }
}

}  // namespace
