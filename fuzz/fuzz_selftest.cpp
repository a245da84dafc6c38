// The fuzzer's own checks put to cases whose answer is known: each must
// find the fault planted in its case and nothing in the same case done
// right. `oculaport_fuzz --self-test`; the test fuzz_oracles runs it.

#include "fuzz_selftest.h"

#include <cstdio>
#include <limits>
#include <sstream>

#include "fuzz_json.h"
#include "fuzz_sink.h"
#include "fuzz_whole.h"
#include "host.h"

namespace fuzz {

namespace {

using Strings = std::vector<std::string>;

// Counts over the whole process and is never set back; RunSelfTest turns it into the exit code.
int failures = 0;

// Reports a failure and carries on, so one run shows every check that does not hold.
void Expect(bool held, const std::string& what) {
    if (held) return;
    ++failures;
    std::printf("FAILED %s\n", what.c_str());
}

// The brackets show where each word starts and ends: the words "a b" and "c" print as [a b][c].
std::string Joined(const Strings& words) {
    std::string text;
    for (const auto& w : words) text += "[" + w + "]";
    return text;
}

void DocumentedWordsReadAsTheDocsSay() {
    struct Row {
        const char* line;
        Strings words;
        bool closed = true;
    };
    // Inside quotes, a backslash is dropped before n, a quote or another backslash, and stays
    // before anything else, as in \t and \x41. A quote in the middle of a bare word is an ordinary
    // character, so a"b c" is two words, while a closing quote ends its word even with no blank
    // after it. The last row stays open because its final quote is escaped.
    const Row rows[] = {
        {"save picture \"sub\\p.png\"", {"save", "picture", "sub\\p.png"}},
        {"echo \"a\\nb\"", {"echo", "a\nb"}},
        {"echo \"say \\\"hi\\\"\"", {"echo", "say \"hi\""}},
        {"echo \"C:\\\\dir\"", {"echo", "C:\\dir"}},
        {"echo \"\\t\\x41\\\xc3\xa9\"", {"echo", "\\t\\x41\\\xc3\xa9"}},
        {"echo a\"b c\"", {"echo", "a\"b", "c\""}},
        {"echo \"ab\"cd", {"echo", "ab", "cd"}},
        {"echo\t\"two words\"  # a comment", {"echo", "two words"}},
        {"echo \"open", {}, false},
        {"echo \"open\\\"", {}, false},
    };
    for (const Row& row : rows) {
        Strings words;
        const bool closed = DocumentedWords(row.line, words);
        // For a line that is not closed, the words are not compared: only the false result counts.
        Expect(closed == row.closed && (!closed || words == row.words),
               std::string("the documented words of ") + row.line + ": " + Joined(words));
    }
}

void RefusalsAreJudged() {
    Case c;
    const std::string longWord(3000, 'a');
    c.marked = {{3, MarkedLine::Why::BeyondFloat, "1e39"}, {5, MarkedLine::Why::LongWord, longWord}};
    struct Row {
        int line;
        std::string message;
        bool wrong;
    };
    const Row rows[] = {
        {3, "s:3: expected three numbers after 'pos', found '1e39'", true},
        {3, "s:3: 1e39 is beyond a float's range", false},
        {3, "s:3: expected a number, found '1e39', out of range", false},
        {5, "s:5: expected the name of a node of the scene, found '" + longWord + "'", true},
        {5, "s:5: expected the name of a node of the scene, found 'aaaaaaaaaa...' (3000 bytes)", false},
        {4, "s:4: expected a number, found '" + std::string(2500, 'x') + "'", true},
        {4, "s:4: expected the name of a node of the scene, found 'Box9'", false},
    };
    // WrongRefusal gives "" for a good refusal, so the check holds when emptiness and `wrong`
    // differ. The text names the mistaken verdict: a row marked wrong that fails here was judged
    // right.
    for (const Row& row : rows)
        Expect(WrongRefusal(c, row.line, row.message).empty() != row.wrong,
               "the refusal of line " + std::to_string(row.line) + " judged " + (row.wrong ? "right: " : "wrong: ") +
                   row.message.substr(0, 80));
}

void CallLinesAreOneCall() {
    // The last three rows are what a message with line breaks leaves when it is cut into lines: an
    // opening with no closing quote, a middle, and an end whose bracket closes a call that is not
    // on the line.
    const std::pair<const char*, bool> rows[] = {
        {"  MessageBoxA(window 1, \"a\\nb\", \"\", style 0x0)", true},
        {"  -> AcceptPick(0 Top)", true},
        {"  MessageBoxA(window 1, \"Sorry, I can only work with Perspective views.", false},
        {"   - Perspective.", false},
        {"   - Spot Light.\", \"\", style 0x0)", false},
    };
    for (const auto& [line, call] : rows) Expect(IsCallLine(line) == call, std::string("a line of the log: ") + line);
}

void FindingsArePrintable() {
    // The bytes c3 a9 form a whole character and stay, while e5 90 lacks its third byte, so each
    // of the two is shown as an escape.
    Expect(Printable("Box\xff\x01 \xc3\xa9\xe5\x90") == "Box\\xff\\x01 \xc3\xa9\\xe5\\x90",
           "a finding's stray bytes and control characters shown as \\xNN: " + Printable("Box\xff\x01 \xc3\xa9\xe5\x90"));
}

void EyesCoincideWithinRounding() {
    struct Row {
        simhost::V3d a, b;
        bool coincide;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The tolerance grows with the coordinates: 0.001 apart at 1000 counts as the same place,
    // 0.0001 apart at the origin does not. An infinite eye is taken as coinciding, because nothing
    // can be told from it and a finding would be groundless.
    const Row rows[] = {
        {{0, 0, 0}, {1e-17, -4e-17, 0}, true},
        {{1000, 0, 0}, {1000.001, 0, 0}, true},
        {{0, 0, 0}, {1e-4, 0, 0}, false},
        {{3.4e38, 3.4e38, 3.4e38}, {150, -150, 120}, false},
        {{inf, 0, 0}, {150, -150, 120}, true},  // no eye to tell
    };
    for (const Row& row : rows)
        Expect(EyesCoincide(row.a, row.b) == row.coincide,
               "eyes (" + std::to_string(row.a.x) + ", ...) and (" + std::to_string(row.b.x) + ", ...)");
}

void TransformsBeyondAFloatAreFound() {
    simhost::Host host;
    host.UseDefaultScene();
    Expect(NonFiniteNode(host).empty(), "the built-in scene is finite");
    // Used below without a test for null, so the built-in scene has to keep a node named Box01.
    simhost::SimNode* box = host.GetScene().Find("Box01");
    // Just under the largest float, about 3.4028e38. A row (big, big, 0) is finite in each part,
    // yet its length is big times 1.414, about 4.8e38, which no float holds.
    const float big = 3.4e38f;
    // Finite rows whose lengths are beyond a float: the report's scale is infinite.
    box->SetLocalTransform(0, Matrix3(Point3(big, big, 0), Point3(-big, big, 0), Point3(0, 0, 1), Point3(0, 0, 0)));
    Expect(!NonFiniteNode(host).empty(), "a node whose scale comes apart as infinite");
    // The rows are unit vectors again, so the position alone can be at fault here: ten times `big`
    // overflows to infinity.
    box->SetLocalTransform(0, Matrix3(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(big * 10, 0, 0)));
    Expect(!NonFiniteNode(host).empty(), "a node at an infinite position");
}

// A result as RunAll would give for a child that ended by itself: `timedOut` stays false.
Ran Output(DWORD exit, const std::string& out, const std::string& err = "") {
    Ran ran;
    ran.started = true;
    ran.exitCode = exit;
    ran.out = out;
    ran.err = err;
    return ran;
}

// One report line as JSON. `text` goes in unescaped, so it must hold no quote or backslash;
// `report` is the inside of an array, its strings already quoted, or "" for none. An error is
// added just for "stopped", the one outcome for which CheckDevices reads it.
std::string Action(int line, const std::string& text, const std::string& outcome, const std::string& report) {
    return "{\"type\":\"action\",\"line\":" + std::to_string(line) + ",\"text\":\"" + text +
           "\",\"action\":\"save\",\"report\":[" + report + "],\"outcome\":\"" + outcome + "\"" +
           (outcome == "stopped" ? ",\"error\":\"case.session:1: a device\"" : "") + "}\n";
}

void DevicesAreJudged() {
    const std::string start = "{\"type\":\"start\",\"script\":\"case.session\",\"scene\":\"the built-in default\"}\n";
    WholeCase whole;
    whole.kind = WholeKind::Devices;
    whole.deviceLines = {{1, true}, {2, false}};
    const std::string saved = Action(1, "save picture AUX.png", "done", "\"picture saved to AUX.png\"");
    const std::string refused = Action(1, "save picture AUX.png", "stopped", "");
    const std::string ordinary = Action(2, "scene auxiliary.scene", "done", "\"scene of 1 node(s)\"");
    const std::string ordinaryRefused = Action(2, "scene auxiliary.scene", "stopped", "");
    const std::string end0 = "{\"type\":\"end\",\"exit\":0}\n", end2 = "{\"type\":\"end\",\"exit\":2}\n";
    struct Row {
        const char* what;
        Ran ran;
        bool found;
    };
    const Row rows[] = {
        {"a picture saved to a device", Output(0, start + saved + ordinary + end0), true},
        {"a device refused, a name like one read", Output(2, start + ordinary + refused + end2), false},
        {"a name like a device refused", Output(2, start + ordinaryRefused + end2), true},
        {"a report that is no JSON", Output(0, start + "picture saved\n"), true},
        {"a case that never ended", [] {
             // Empty output holds no line to parse, and CheckDevices finds nothing in it, so this
             // row needs CheckWhole to judge the timeout apart from the output.
             Ran ran = Output(0, "");
             ran.timedOut = true;
             return ran;
         }(), true},
    };
    for (const Row& row : rows)
        Expect(CheckWhole(whole, row.ran).empty() != row.found, std::string("devices: ") + row.what);
    // From here the device stands on the command line, so no script line is expected to name one.
    // The run must then exit with 2 and report no action: the first output breaks both, the second
    // neither.
    whole.deviceLines.clear();
    whole.deviceArgument = true;
    Expect(!CheckWhole(whole, Output(0, start + ordinary + end0)).empty(), "devices: --scene NUL taken");
    Expect(CheckWhole(whole, Output(2, start + end2)).empty(), "devices: --scene NUL refused");
}

void Utf8PathsAreJudged() {
    WholeCase whole;
    whole.kind = WholeKind::Utf8Paths;
    whole.scenePath = "sc\xc3\xa8ne-\xe4\xb8\xad.scene";
    whole.scriptPath = "scr\xc3\xafpt-\xe5\x90\x8d.session";
    // Starts with the line by which CheckUtf8Paths knows that the script was read; the scene is
    // judged only after that.
    const std::string session = "oculahost session " + whole.scriptPath + "\nplug-in oculaport.dlu: Oculaport\n";
    struct Row {
        const char* what;
        Ran ran;
        bool found;
    };
    // A lone ef or e8 byte is no UTF-8 and is found in any line of either stream. "?.session" is
    // plain ASCII, so it is caught for not being the script's name. A refusal with a line number
    // after the path proves that the file was read, which is why the last two rows pass despite
    // exit code 2.
    const Row rows[] = {
        {"a script named in the ANSI code page", Output(2, "", "oculahost: scr\xefpt-?.session: cannot open the script\n"),
         true},
        {"a script not found", Output(2, "", "oculahost: ?.session: cannot open the script\n"), true},
        {"a scene named in the ANSI code page", Output(2, session, "oculahost: sc\xe8ne-?.scene: cannot be read\n"), true},
        {"both read", Output(0, session + "scene: " + whole.scenePath + ", 3 node(s)\n> open Oculaport\n"), false},
        {"a scene read and refused", Output(2, session, "oculahost: " + whole.scenePath + ":3: expected a name\n"),
         false},
        {"a script read and refused", Output(2, "", "oculahost: " + whole.scriptPath + ":4: expected a number\n"),
         false},
    };
    for (const Row& row : rows)
        Expect(CheckWhole(whole, row.ran).empty() != row.found, std::string("paths past ASCII: ") + row.what);
}

void SpacedLevelsAreJudged() {
    WholeCase whole;
    whole.kind = WholeKind::WholeOptions;
    // The level is a blank and a digit in one argument, which must be refused rather than read as
    // 1.
    whole.arguments = {"--validate", "--level", " 1", "--plugins", "plugins"};
    Expect(!CheckWhole(whole, Output(0, "3 checks passed, 0 failed\n")).empty(), "--level ' 1' taken");
    Expect(CheckWhole(whole, Output(2, "", "oculahost: --level needs a number from 1 to 10, found ' 1'\n")).empty(),
           "--level ' 1' refused");
}

// What a case marks lies on the line it names.
void MarkedLinesAreWhereTheySay(const PanelNames& panel) {
    // Counts the marks over all seeds, so that the test cannot pass merely because no case marked
    // anything.
    int marked = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const Case c = MakeCase(seed, panel);
        Strings lines;
        std::istringstream in(c.script);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (const MarkedLine& m : c.marked) {
            ++marked;
            // The first 20 bytes are enough to recognise a word and keep the search independent of
            // the rest of a very long one.
            const std::string part = m.word.substr(0, 20);
            // The range is tested first, since the line number, counted from 1, is then used as an
            // index less one.
            Expect(m.line >= 1 && m.line <= int(lines.size()) && lines[m.line - 1].find(part) != std::string::npos,
                   "seed " + std::to_string(seed) + ": the marked word is not on line " + std::to_string(m.line));
        }
    }
    Expect(marked > 10, "cases of words mark lines");
}

}  // namespace

// Runs every group even after failures and gives 0 or 1, fit for a process's exit code. `panel` is
// needed just for the generated cases; the other checks build their own input.
int RunSelfTest(const PanelNames& panel) {
    DocumentedWordsReadAsTheDocsSay();
    RefusalsAreJudged();
    CallLinesAreOneCall();
    FindingsArePrintable();
    EyesCoincideWithinRounding();
    TransformsBeyondAFloatAreFound();
    DevicesAreJudged();
    Utf8PathsAreJudged();
    SpacedLevelsAreJudged();
    MarkedLinesAreWhereTheySay(panel);
    if (failures == 0) {
        std::printf("every check of the fuzzer held\n");
        return 0;
    }
    std::printf("%d check(s) of the fuzzer failed\n", failures);
    return 1;
}

}  // namespace fuzz
