/*
 * Turns the program's arguments into a CommandLine, in stages that stop at the first error. One
 * table of options drives both the reading and the help text. Reading fills a map from each
 * option's long name to its value; the later stages work from that map, refusing combinations that
 * do not fit and copying values over. A validation run branches off before the session options are
 * read, so the two kinds of run have separate rules. The order of the stages decides which of
 * several mistakes is reported.
 */
#include "command_line.h"

#include <windows.h>

#include <cstdlib>
#include <map>

#include "numbers.h"
#include "quoted_word.h"
#include "text.h"

namespace simhost {

namespace {

// A null `value` marks a switch, which takes no argument. A row with a `value` must have `needs`
// too, since the error for a missing argument appends it to a string.
struct Option {
    const char* name;
    const char* shortName;  // or none
    const char* value;      // what follows the option, or none for a switch
    const char* needs;      // what a missing value is said to be: "--level needs ..."
    const char* help;       // lines of --help; none for the validator's own child options
};

// Adding an option: a row here, and what it means in ParseCommandLine.
const Option options[] = {
    {"--script", nullptr, "FILE", "a FILE", "play a session script and print a report of what\n"
                                  "happened; FILE - reads the script from standard input"},
    {"--scene", nullptr, "FILE", "a FILE", "the scene to start the session on (default: the\n"
                                 "built-in scene)"},
    {"--plugins", nullptr, "DIR", "a DIR", "where to look for *.dlu plug-ins (default: plugins\\\n"
                                  "beside oculahost.exe)"},
    {"--quiet", nullptr, nullptr, nullptr, "print only the closing line of the report (failures\n"
                                  "go to standard error, as always)"},
    {"--report", nullptr, "json", "json or text", "write the report as JSON lines: one object for the\n"
                                  "start, one for each line of the script, one for the\n"
                                  "end (--json says the same)"},
    {"--list", nullptr, nullptr, nullptr, "list every plug-in found and the classes it registers"},
    {"--version", nullptr, nullptr, nullptr, "print the host's version and each plug-in's"},
    {"--window", nullptr, nullptr, nullptr,
     "show the host's window, for a person to try the plug-in by\n"
     "hand: the four viewports, the Utilities list and the command\n"
     "panel with the open utility (\"Oculaport\" unless the script\n"
     "opened another), and a status line. A script given too is\n"
     "played first. Each thing a person does is played as the\n"
     "session line a script would write, and the session's report\n"
     "is printed as a script's is. Message boxes wait for the\n"
     "person; links are printed, not opened. Needs a display: under\n"
     "Wine, OCULAPORT_WINE_GRAPHICS=x11 (xvfb-run gives one where\n"
     "there is none). The mouse and the keys:\n"
     "  left click      make a view active; pick, in a pick mode;\n"
     "                  else select what is under it (Ctrl+click\n"
     "                  adds or removes, empty space clears)\n"
     "  right click     end a pick mode; on a view's label, its\n"
     "                  menu of views, cameras, fit and zoom\n"
     "  wheel           zoom the view under the cursor about it\n"
     "  middle drag     pan; with Alt, orbit the Perspective view\n"
     "  1 to 4          make view 1 to 4 the active one\n"
     "  Alt+W           the active view fills the window, or back\n"
     "  Z               zoom the active view to the selection\n"
     "  Escape          end a pick mode (in a field: its old value)\n"
     "  Tab, a click    a field takes what was typed, as Enter does\n"
     "  Ctrl+Z, Ctrl+Y  undo, redo\n"
     "  Delete          delete the selected nodes\n"
     "  Ctrl+S          save the session so far as a script"},
    {"--record", nullptr, "FILE", "a FILE",
     "with --window: write each action to FILE as it is played, a\n"
     "session script after the line of the scene it started on;\n"
     "--script FILE plays it again, to the same report and scene"},
    {"--validate", nullptr, nullptr, nullptr,
     "put every plug-in of the folder through the validator's\n"
     "checks (below)"},
    {"--level", nullptr, "N", "a number from 1 to 10",
     "with --validate: the level of the checks, 1 to 10\n"
     "(default 5)"},
    // A validator's child process: the one check to run, and on which utility.
    {"--validate-check", nullptr, "CHECK", "a check", nullptr},
    {"--utility", nullptr, "NAME", "a utility name", nullptr},
    {"--help", "-h", nullptr, nullptr, "show this text"},
};

// Matches the whole argument, case included, so "--script=FILE" is not found. The result points
// into the static table and is null for an unknown argument.
const Option* FindOption(const std::string& argument) {
    for (const Option& option : options)
        if (argument == option.name || (option.shortName && argument == option.shortName)) return &option;
    return nullptr;
}

}  // namespace

const char* UsageHint() {
    return "usage: oculahost [--plugins DIR] [--scene FILE] --script FILE|--window|--list|--version|--validate "
           "(oculahost --help tells more)";
}

namespace {

// The validator's run, or a child of it running one check: only the plug-ins
// folder and the level go with it (and the utility, with a check).
bool ReadValidation(std::map<std::string, std::string>& given, CommandLine& line, std::string& error) {
    // Returning true with line.validate still false means that this is no validation run, and the
    // caller goes on to the session options.
    const bool parent = given.count("--validate") != 0, child = given.count("--validate-check") != 0;
    if (parent && child) {
        error = "--validate and --validate-check do not go together";
        return false;
    }
    if (!parent && !child) {
        // Outside a validation run these two would otherwise be accepted and then ignored, as no
        // later stage reads them.
        for (const char* own : {"--level", "--utility"}) {
            if (given.count(own)) {
                error = std::string(own) + " goes with --validate only";
                return false;
            }
        }
        return true;
    }
    const char* const run = parent ? "--validate" : "--validate-check";
    // The map is sorted by name, so the option reported is the first alphabetically, not the first
    // typed: "--window --scene a --validate" complains of --scene.
    for (const auto& option : given) {
        const std::string& name = option.first;
        if (name == run || name == "--plugins" || name == "--level" || (child && name == "--utility")) continue;
        error = std::string(run) + " goes with --plugins and --level only, found " + name;
        return false;
    }
    line.validate = true;
    ValidationOptions& options = line.validation;
    if (child) options.check = given["--validate-check"];
    if (given.count("--utility")) options.utility = given["--utility"];
    if (given.count("--plugins")) options.pluginFolder = given["--plugins"];
    if (given.count("--level")) {
        const std::string& n = given["--level"];
        long level = 0;
        // The range is tested on the long, before the value is narrowed to int. The message spells
        // the limits out, so it must be changed along with the two constants.
        if (!ReadWhole(n, level) || level < MinimumLevel || level > MaximumLevel) {
            error = "--level needs a number from 1 to 10, found " + QuotedWord(n);
            return false;
        }
        options.level = static_cast<int>(level);
    }
    return true;
}

// Each argument by its option's long name, with its value; a help option
// ends the reading with line.help set.
bool ReadArguments(int argc, const char* const* argv, std::map<std::string, std::string>& given, CommandLine& line,
                   std::string& error) {
    // argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // "--json" has no row of its own: it is looked up as --report with the value "json"
        // already filled in, and takes no following argument.
        const bool json = argument == "--json";
        const Option* option = FindOption(json ? "--report" : argument);
        if (!option) {
            error = "unknown argument '" + argument + "'";
            return false;
        }
        // Arguments before the help option have been checked by now, those after it are not read:
        // "--bogus --help" is an error, "--help --bogus" shows the help.
        if (std::string(option->name) == "--help") {
            line.help = true;
            return true;
        }
        std::string value = json ? "json" : "";
        if (option->value && !json) {
            // Whatever comes next is the value, even if it looks like an option: "--scene --list"
            // names a scene file called "--list". This also lets "--script -" through.
            if (i + 1 >= argc) {
                error = argument + " needs " + option->needs;
                return false;
            }
            value = argv[++i];
        }
        // emplace leaves an existing entry alone and says so, which makes a repeated option an
        // error even when both values agree.
        if (!given.emplace(option->name, value).second) {
            error = std::string(option->name) + " given twice";
            // Explains a clash the person may not see in what they typed: "--report text --json"
            // gives "--report given twice (--json is --report json)".
            if (json || argument != option->name) error += " (" + argument + " is " + option->name + " json)";
            return false;
        }
    }
    return true;
}

// What to do, where the plug-ins and the scene are, and what to play and record.
bool ReadSession(std::map<std::string, std::string>& given, CommandLine& line, std::string& error) {
    const auto has = [&given](const char* name) { return given.count(name) != 0; };
    line.list = has("--list");
    line.version = has("--version");
    line.window = has("--window");
    // Looking up a missing name with [] would add it to the map, and CheckTogether later counts
    // the entries, so each lookup here is guarded by has().
    if (has("--plugins")) line.pluginFolder = given["--plugins"];
    if (has("--scene")) line.scenePath = given["--scene"];
    if (has("--script")) line.scriptPath = given["--script"];
    if (has("--record")) {
        // Reads line.window, so the switches above have to be copied first.
        if (!line.window) {
            error = "--record goes with --window only";
            return false;
        }
        line.recordPath = given["--record"];
    }
    // A device's name is a bad argument before anything loads.
    for (const char* file : {"--scene", "--script", "--record"}) {
        const auto path = given.find(file);
        // Only --script may name standard input; "--scene -" still goes through the file name
        // check.
        if (path == given.end() || (path->first == "--script" && path->second == "-")) continue;
        // An empty answer means that the name will do; otherwise it is the reason shown to the
        // person.
        const std::string why = WhyNoFileName(path->second);
        if (!why.empty()) {
            error = path->first + " " + ShownText(path->second) + ": " + why;
            return false;
        }
    }
    return true;
}

// The report's form: text, JSON lines, or its closing line alone.
bool ReadReportForm(std::map<std::string, std::string>& given, CommandLine& line, std::string& error) {
    // "text" needs no assignment, as it is the form a fresh CommandLine starts with.
    if (given.count("--report")) {
        const std::string& form = given["--report"];
        if (form != "json" && form != "text") {
            error = "--report takes json or text, found '" + form + "'";
            return false;
        }
        if (form == "json") line.report = ReportForm::Json;
    }
    if (given.count("--quiet")) {
        // Depends on --report having been read above: "--json --quiet" is refused, while "--report
        // text --quiet" passes and ends up quiet.
        if (line.report == ReportForm::Json) {
            error = "--quiet and --report json do not go together";
            return false;
        }
        line.report = ReportForm::Quiet;
    }
    return true;
}

// Something to do, and only options that go with it.
bool CheckTogether(const std::map<std::string, std::string>& given, const CommandLine& line, std::string& error) {
    const auto has = [&given](const char* name) { return given.count(name) != 0; };
    const bool script = has("--script");
    // --plugins, --scene or a report option alone asks for no action, so it ends here.
    if (!line.list && !line.version && !script && !line.window) {
        error = "nothing to do: give --script FILE, --window, --list or --version";
        return false;
    }
    // The size test below would refuse these too; coming first, this one gives the more helpful
    // message.
    if (line.list && (script || line.window)) {
        error = "choose one of --list, --script and --window (only --script goes with --window)";
        return false;
    }
    // Counts the distinct options given: the action itself, plus --plugins if present. "--list
    // --plugins d --scene f" makes 3, over the limit of 2, and "--list --version" makes 2, over
    // the limit of 1, so those two exclude each other as well.
    if ((line.list || line.version) && given.size() > (has("--plugins") ? 2u : 1u)) {
        error = std::string(line.list ? "--list" : "--version") + " goes with --plugins only";
        return false;
    }
    for (const char* shaping : {"--quiet", "--report"}) {
        // --list and --version have been dealt with above, so this mainly turns away the window,
        // with or without a script: "--script a --window --json" fails here.
        if (has(shaping) && (!script || line.window)) {
            error = std::string(shaping) + " goes with --script only, not with --window";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse stays. After a failure the line may
    // be partly filled and is not to be used; `error` is not cleared on success.
    line = CommandLine();
    std::map<std::string, std::string> given;  // by the option's long name
    if (!ReadArguments(argc, argv, given, line, error)) return false;
    // Help comes before the checks on combinations, so "--list --window --help" still shows it.
    if (line.help) return true;
    if (!ReadValidation(given, line, error)) return false;
    if (line.validate) {
        // Only a folder the person named is checked; without --plugins the path stays empty and is
        // left to the caller.
        if (given.count("--plugins") && !IsFolder(line.validation.pluginFolder)) {
            error = "no plug-ins folder " + line.validation.pluginFolder;
            return false;
        }
        return true;
    }
    // The order matters: CheckTogether relies on the switches that ReadSession has copied into the
    // line.
    if (!ReadSession(given, line, error) || !ReadReportForm(given, line, error) || !CheckTogether(given, line, error))
        return false;
    // Checked last, so a command line that asks for nothing gets that message rather than one
    // about its folder.
    if (given.count("--plugins") && !IsFolder(line.pluginFolder)) {
        error = "no plug-ins folder " + line.pluginFolder;
        return false;
    }
    return true;
}

std::string CommandLineHelp() {
    std::string text =
        "usage: oculahost [--plugins DIR] --list\n"
        "       oculahost [--plugins DIR] --version\n"
        "       oculahost [--plugins DIR] [--scene FILE] [--quiet | --json] --script FILE\n"
        "       oculahost [--plugins DIR] [--scene FILE] [--script FILE] [--record FILE] --window\n"
        "       oculahost [--plugins DIR] --validate [--level N]\n"
        "       oculahost -h | --help\n";
    for (const Option& option : options) {
        // The validator's child options are accepted by the parser but stay out of the help.
        if (!option.help) continue;
        std::string head = std::string("  ") + (option.shortName ? option.shortName + std::string(", ") : "") +
                           option.name + (option.value ? std::string(" ") + option.value : "");
        const std::string indent(20, ' ');
        // Help text starts at column 20: "  --quiet" is 9 characters long and gets 11 spaces. A
        // head of 20 or more would put its help on the next line.
        head += head.size() < indent.size() ? std::string(indent.size() - head.size(), ' ') : "\n" + indent;
        // The indent follows each line break inside the text, so a row's help should not end with
        // one: that would leave a line of blanks.
        for (const char* c = option.help; *c; ++c) head += *c == '\n' ? "\n" + indent : std::string(1, *c);
        text += head + "\n";
    }
    text +=
        "Exit code: 0 when all went well; 1 when an expectation of the script failed, or\n"
        "--list refused a plug-in or found none; 2 for a bad argument, script or scene file.\n";
    return text;
}

}  // namespace simhost
