/*
 * Turns a seed into one run of the host program and judges what that run gave back. A WholeCase
 * carries everything between the steps: MakeWholeCase fills it, WriteWholeCase puts its files into
 * a folder, LaunchOf describes the process to start in that same folder, and CheckWhole holds the
 * result against the case. The case has to stay unchanged until it is checked, because the checks
 * read its script, arguments and time limit again. The two kinds about paths are made and checked
 * by functions of their own, called from here.
 */
#include "fuzz_whole.h"

#include <cstdio>
#include <map>

#include "fuzz_json.h"
#include "session.h"
#include "text.h"

namespace fuzz {

namespace {

using Strings = std::vector<std::string>;

// Random mixes of the command line's options, the validator's among them.
// A level the validator takes comes seldom: a whole validation takes seconds.
Strings MixedOptions(Rng& rng, const std::string& plugins) {
    // Each piece is an option together with its value, or an option whose value is left out.
    // Pieces are joined as they come, so a bare "--level" followed by "--json" leaves the next
    // option standing where the number belongs. 2147483648 is one more than a 32-bit int holds.
    const std::vector<Strings> pieces = {
        {"--script", ScriptFileName}, {"--script", "-"},     {"--script"},          {"--scene", SceneFileName},
        {"--scene"},                  {"--scene", "nowhere.scene"}, {"--plugins", plugins}, {"--plugins", "nowhere"},
        {"--quiet"},                  {"--json"},            {"--report", "json"},  {"--report", "text"},
        {"--report", "xml"},          {"--report"},          {"--list"},            {"--version"},
        {"--window"},                 {"--validate"},        {"--level", "0"},      {"--level", "11"},
        {"--level", "-3"},            {"--level", "abc"},    {"--level", ""},       {"--level", "2147483648"},
        {"--level"},                  {"-h"},                {"--bogus"},           {"\xc3\xa9"},
        {""},                         {"--LEVEL", "3"},      {"-"},                 {"--script=case.session"},
        {"--level", " 1"},            {"--level", "1 "},
    };
    Strings arguments;
    const int count = 1 + rng.Below(5);
    for (int i = 0; i < count; ++i) {
        // Picks may repeat, so the same option can occur twice, even with different values.
        const Strings& piece = rng.Pick(pieces);
        arguments.insert(arguments.end(), piece.begin(), piece.end());
    }
    // Now and then a validation that runs: level 1, on the plug-ins.
    if (rng.Chance(3)) arguments = {"--validate", "--level", "1", "--plugins", plugins};
    return arguments;
}

// A whole number with a blank in it, before, after or inside; or a sign
// parted from its digits.
const Strings& SpacedLevels() {
    // Low levels: one that is taken runs a validation at that level, which grows long with it.
    static const Strings levels = {" 1", "\t2", " +1", "\n1", "\v1", " 2", "1 ", "+ 1", "- 1", " -1", "1\t", "\f1"};
    return levels;
}

// One character per code point, '?' for each one past ASCII. That is enough to compare with plain
// words such as "start"; it is no conversion for text that must come back whole.
std::string Narrow(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

// The JSON report's lines, each checked; what went wrong, "" when all is well.
std::string CheckJsonReport(const WholeCase& whole, const Ran& ran) {
    std::vector<simhost::ScriptLine> lines;
    std::string error;
    const bool parsed = simhost::ParseScript(whole.c.script, "script", lines, error);
    // Points into `lines`, which therefore must not grow or move from here on.
    std::map<int, const simhost::ScriptLine*> byNumber;
    for (const auto& line : lines) byNumber[line.number] = &line;
    std::vector<JsonValue> objects;
    std::size_t start = 0;
    int number = 0;
    while (start < ran.out.size()) {
        std::size_t end = ran.out.find('\n', start);
        // A last line without a line feed is checked like the others; `start` then lands past the
        // end and the loop stops.
        if (end == std::string::npos) end = ran.out.size();
        std::string text = ran.out.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        JsonValue value;
        if (!ParseJson(text, value, error))
            return "output line " + std::to_string(number) + " is no JSON (" + error + "): " +
                   simhost::EscapeControls(text.substr(0, 200));
        if (value.kind != JsonValue::Object || value.members["type"].kind != JsonValue::String)
            return "output line " + std::to_string(number) + " is no object with a type";
        objects.push_back(value);
    }
    // With two objects or more, front and back are different ones, so a single line cannot pass as
    // both start and end.
    if (objects.size() < 2) return "expected a start and an end line, found " + std::to_string(objects.size()) + " line(s)";
    if (Narrow(objects.front().members["type"].text) != "start") return "the first line is no start";
    JsonValue& last = objects.back();
    if (Narrow(last.members["type"].text) != "end") return "the last line is no end";
    if (last.members["exit"].kind != JsonValue::Number || DWORD(last.members["exit"].number) != ran.exitCode)
        return "the end line's exit is not the process's exit code " + std::to_string(ran.exitCode);
    std::size_t actions = 0;
    for (std::size_t i = 1; i + 1 < objects.size(); ++i) {
        JsonValue& action = objects[i];
        if (Narrow(action.members["type"].text) != "action")
            return "line " + std::to_string(i + 1) + " between start and end is no action";
        ++actions;
        const int line = int(action.members["line"].number);
        const auto found = byNumber.find(line);
        if (found == byNumber.end()) return "an action of line " + std::to_string(line) + ", which the script has not";
        // Compared as code points, since that is how the parsed JSON holds its text; the script's
        // bytes are brought to the same form first.
        if (action.members["text"].text != ReportCodePoints(found->second->text))
            return "the text of line " + std::to_string(line) + " does not come back as the script has it: " +
                   simhost::EscapeControls(found->second->text.substr(0, 120));
        if (action.members["report"].kind != JsonValue::Array) return "an action without its report lines";
    }
    // The script is parsed here by the same ParseScript rules the report is held to: if it is
    // refused, the report may hold only its start and end lines, and the exit code must be 2.
    if (!parsed && actions != 0) return "a script refused before it ran, yet " + std::to_string(actions) + " action(s)";
    if (!parsed && ran.exitCode != 2) return "a script refused before it ran, yet exit " + std::to_string(ran.exitCode);
    // Fewer actions than lines is accepted. This bound catches lines reported repeatedly, which
    // the lookup by number lets through.
    if (actions > lines.size()) return "more actions than the script has lines";
    return "";
}

}  // namespace

const char* WholeKindName(WholeKind kind) {
    switch (kind) {
    case WholeKind::StdinText: return "script on stdin, text report";
    case WholeKind::Json: return "JSON report";
    case WholeKind::Quiet: return "quiet report";
    case WholeKind::Options: return "command-line options";
    case WholeKind::Devices: return "device names";
    case WholeKind::Utf8Paths: return "paths past ASCII on a UTF-16 command line";
    case WholeKind::WholeOptions: return "--level with a blank in its number";
    }
    return "";
}

// The same seed, panel and plug-in folder are meant to give the same case again, so the order of
// the draws from `rng` matters: one added or moved changes what existing seeds produce.
WholeCase MakeWholeCase(std::uint64_t seed, const PanelNames& panel, const std::string& plugins) {
    WholeCase whole;
    whole.seed = seed;
    whole.c = MakeCase(seed, panel);
    Rng rng(seed ^ 0x5DEECE66Dull);
    // The cast needs WholeKinds to match the number of enumerators, which count up from 0.
    whole.kind = WholeKind(rng.Below(WholeKinds));
    Strings scene;
    if (!whole.c.defaultScene) scene = {"--scene", SceneFileName};
    // Drawn for every kind, also for those that do not use it.
    const bool fromStdin = rng.Chance(50);
    Strings& a = whole.arguments;
    switch (whole.kind) {
    case WholeKind::StdinText:
        a = scene;
        a.insert(a.end(), {"--script", "-"});
        whole.input = whole.c.script;
        break;
    case WholeKind::Json:
        a = scene;
        a.insert(a.end(), {rng.Chance(50) ? "--json" : "--report", "--script", fromStdin ? "-" : ScriptFileName});
        // "--report" needs its value right behind it. From "--report", "--script", "-" the third
        // word from the end is "--report", and inserting before the last two gives "--report",
        // "json", "--script", "-". With "--json" in that place nothing is added.
        if (a[a.size() - 3] == "--report") a.insert(a.end() - 2, "json");
        if (fromStdin) whole.input = whole.c.script;
        break;
    case WholeKind::Quiet:
        a = scene;
        a.insert(a.end(), {"--quiet", "--script", fromStdin ? "-" : ScriptFileName});
        if (fromStdin) whole.input = whole.c.script;
        break;
    case WholeKind::Options:
        a = MixedOptions(rng, plugins);
        // The mix may contain "--script" with "-", so the script is supplied whatever was picked.
        // The longer limit leaves room for a mix that starts a validation.
        whole.input = whole.c.script;
        whole.limitMs = 180000;
        break;
    case WholeKind::Devices: MakeDeviceCase(rng, whole); break;
    case WholeKind::Utf8Paths: MakeUtf8Case(rng, whole); break;
    case WholeKind::WholeOptions:
        // CheckWhole quotes the level as arguments[2], so its place in this list must stay.
        a = {"--validate", "--level", rng.Pick(SpacedLevels()), "--plugins", plugins};
        whole.limitMs = 60000;
        break;
    }
    return whole;
}

bool WriteWholeCase(const WholeCase& whole, const std::string& folder) {
    if (!WriteCase(whole.c, folder)) return false;
    // For a path a\b\c.txt this makes a, then a\b. The result of making a folder is not looked at,
    // as it may exist already; a folder that is really lacking shows when the file is written.
    for (const auto& [path, text] : whole.files) {
        // Each folder on the way, made.
        for (std::size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1))
            CreateDirectoryW(Wide(folder + "\\" + path.substr(0, slash)).c_str(), nullptr);
        if (!simhost::WriteWholeFile(folder + "\\" + path, text)) return false;
    }
    return true;
}

Launch LaunchOf(const WholeCase& whole, const std::string& host, const std::string& folder) {
    Launch launch;
    launch.commandLine = Argument(host);
    for (const auto& word : whole.arguments) launch.commandLine += " " + Argument(word);
    launch.input = whole.input;
    launch.folder = folder;
    launch.limitMs = whole.limitMs;
    return launch;
}

// A run that did not start, hung or crashed yields that one finding, and its output is not judged
// further.
std::vector<Finding> CheckWhole(const WholeCase& whole, const Ran& ran) {
    std::vector<Finding> findings;
    if (!ran.started) {
        findings.push_back({"exit", "oculahost.exe could not be started"});
        return findings;
    }
    if (ran.timedOut) {
        findings.push_back({"hang", "still running after " + std::to_string(whole.limitMs / 1000) + " s, and ended there"});
        return findings;
    }
    // Codes are compared unsigned, so a crash's code such as 0xC0000005 lies far above 2.
    if (ran.exitCode > 2) {
        char code[32];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(ran.exitCode));
        findings.push_back({"exit", std::string("exit code ") + code + "; standard error: " +
                                        simhost::EscapeControls(ran.err.substr(0, 300))});
        return findings;
    }
    if (whole.kind == WholeKind::Json) {
        const std::string wrong = CheckJsonReport(whole, ran);
        if (!wrong.empty()) findings.push_back({"json", wrong});
    }
    // Returning the other function's list loses nothing: up to here only the JSON kind can have
    // added a finding.
    if (whole.kind == WholeKind::Devices) return CheckDevices(whole, ran);
    if (whole.kind == WholeKind::Utf8Paths) return CheckUtf8Paths(whole, ran);
    // Exit 2 alone is not enough: standard error must also name --level, or the refusal may have
    // had another cause.
    if (whole.kind == WholeKind::WholeOptions && (ran.exitCode != 2 || ran.err.find("--level") == std::string::npos))
        findings.push_back({"option", "--level " + simhost::EscapeControls(whole.arguments[2]) + " was taken: exit " +
                                          std::to_string(ran.exitCode)});
    return findings;
}

std::string CommandText(const WholeCase& whole) {
    std::string text = "oculahost.exe";
    for (const auto& word : whole.arguments) text += " " + Argument(word);
    if (!whole.input.empty()) text += " < " + std::string(ScriptFileName);
    // Escaped as a whole, because arguments can hold tabs and line feeds, as the spaced levels do.
    return simhost::EscapeControls(text);
}

}  // namespace fuzz
