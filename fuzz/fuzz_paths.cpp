// The whole-process cases of paths (fuzz_whole.h): names that Windows reads
// as DOS devices, among names like them that are none, for the scene, the
// pictures and the script; and a scene and a script whose names go past
// ASCII, named on a UTF-16 command line.

#include <cctype>

#include "fuzz_json.h"
#include "fuzz_whole.h"
#include "text.h"

namespace fuzz {

namespace {

using Strings = std::vector<std::string>;

std::string Utf8Of(const std::u32string& points) {
    std::string out;
    for (char32_t c : points) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

std::string Shown(const std::string& text) { return simhost::EscapeControls(text.substr(0, 200)); }

// Devices ------------------------------------------------------------------------------

// A name that Windows reads as a device, in any case, with an extension and
// in a folder now and then; `extension` is what the line needs its name to end in.
std::string DeviceName(Rng& rng, const std::string& extension) {
    static const Strings devices = {"AUX",  "NUL",  "CON",  "PRN",  "COM1", "COM2", "COM3",   "COM4",   "COM5",
                                    "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4",   "LPT5",
                                    "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};
    // Those that Wine opens, a serial port and the null device, the more often.
    std::string name = rng.Chance(50) ? rng.Pick(Strings{"AUX", "NUL", "COM1"}) : rng.Pick(devices);
    if (rng.Chance(40))
        for (char& c : name) c = char(rng.Chance(50) ? std::tolower((unsigned char)c) : std::toupper((unsigned char)c));
    switch (rng.Below(8)) {
    case 0: name += ".txt" + extension; break;
    case 1: name += ".tar" + extension; break;
    case 2: name += " " + (extension.empty() ? std::string(".") : extension); break;  // blanks before the dot are dropped
    default: name += extension.empty() && rng.Chance(50) ? ".scene" : extension;
    }
    if (rng.Chance(25)) name = rng.Pick(Strings{"sub\\", "sub/", ".\\", "sub\\..\\"}) + name;
    return name;
}

// A name that starts or ends like a device and is none.
std::string LikeADevice(Rng& rng, const std::string& extension) {
    return rng.Pick(Strings{"auxiliary", "con_1", "COM10", "nul1", "NULL", "aux_", "CONIN", "prn2", "lpt", "CONOUT",
                            "AUX1", "nul-x", "comX", "LPT10", "xcom1", "CON$"}) +
           (extension.empty() ? ".scene" : extension);
}

std::string Word(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// The JSON lines of a report as values; false, with why, when one is no JSON.
bool ReadJsonLines(const std::string& out, std::vector<JsonValue>& objects, std::string& why) {
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        JsonValue value;
        std::string error;
        if (!ParseJson(line, value, error)) {
            why = "an output line is no JSON (" + error + "): " + Shown(line);
            return false;
        }
        objects.push_back(value);
    }
    return true;
}

// Paths past ASCII ------------------------------------------------------------------------

// Every byte that is no part of well-formed UTF-8 made a '?'.
std::string Sanitized(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        out += length ? text.substr(i, length) : "?";
        i += length ? length : 1;
    }
    return out;
}

// The first line of `text` that is no well-formed UTF-8; "" when all are.
std::string FirstLineNotUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length) {
            i += length;
            continue;
        }
        const std::size_t from = text.rfind('\n', i);
        const std::size_t start = from == std::string::npos ? 0 : from + 1;
        return text.substr(start, text.find('\n', i) - start);
    }
    return "";
}

bool HasLine(const std::string& text, const std::string& start, bool digitAfter) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, start.size(), start) != 0) continue;
        if (!digitAfter || (line.size() > start.size() && std::isdigit((unsigned char)line[start.size()]))) return true;
    }
    return false;
}

}  // namespace

void MakeDeviceCase(Rng& rng, WholeCase& whole) {
    whole.limitMs = 10000;  // a read of a serial port never returns
    whole.files = {{"sub\\keep.txt", "a folder for a device in it\n"}};
    whole.deviceLines.clear();
    Strings arguments = {"--json"};
    if (rng.Chance(20)) {
        // A device for the scene or the script on the command line.
        whole.deviceArgument = true;
        const std::string device = DeviceName(rng, "");
        if (rng.Chance(50)) {
            arguments.insert(arguments.end(), {"--scene", device, "--script", ScriptFileName});
        } else {
            arguments.insert(arguments.end(), {"--script", device});
        }
        whole.arguments = arguments;
        return;
    }
    // The script: names that are none, read and written, and devices, in any order.
    Strings lines;
    for (int i = 0, n = 1 + rng.Below(4); i < n; ++i) {
        const bool device = rng.Chance(60);
        const bool scene = rng.Chance(50);
        std::string name = device ? DeviceName(rng, scene ? "" : ".png") : LikeADevice(rng, scene ? "" : ".png");
        if (!device && scene) whole.files.push_back({name, "box Plain01 pos 1 2 3\n"});
        lines.push_back((scene ? "scene " : "save picture ") + Word(name));
        whole.deviceLines[int(lines.size())] = device;
    }
    lines.push_back("print scene");
    whole.c.script.clear();
    for (const auto& line : lines) whole.c.script += line + "\n";
    const bool fromStdin = rng.Chance(30);
    arguments.insert(arguments.end(), {"--script", fromStdin ? "-" : ScriptFileName});
    if (fromStdin) whole.input = whole.c.script;
    whole.arguments = arguments;
}

std::vector<Finding> CheckDevices(const WholeCase& whole, const Ran& ran) {
    std::vector<JsonValue> objects;
    std::string why;
    if (!ReadJsonLines(ran.out, objects, why)) return {{"json", why}};
    std::vector<Finding> findings;
    int actions = 0;
    for (JsonValue& object : objects) {
        if (Utf8Of(object.members["type"].text) != "action") continue;
        ++actions;
        const int line = int(object.members["line"].number);
        const auto named = whole.deviceLines.find(line);
        if (named == whole.deviceLines.end()) continue;
        const std::string outcome = Utf8Of(object.members["outcome"].text);
        const std::string text = Utf8Of(object.members["text"].text);
        std::string report;
        for (const JsonValue& said : object.members["report"].items) report += (report.empty() ? "" : "; ") + Utf8Of(said.text);
        if (named->second && outcome != "stopped")
            findings.push_back({"device", "line " + std::to_string(line) + " (" + Shown(text) + ") names a device, yet " +
                                              outcome + ": " + Shown(report)});
        if (!named->second && outcome == "stopped")
            findings.push_back({"device", "line " + std::to_string(line) + " (" + Shown(text) +
                                              ") names no device, yet stopped: " +
                                              Shown(Utf8Of(object.members["error"].text))});
    }
    if (whole.deviceArgument && (ran.exitCode != 2 || actions > 0))
        findings.push_back({"device", "a device on the command line was taken: exit " + std::to_string(ran.exitCode) +
                                          ", " + std::to_string(actions) + " action(s)"});
    return findings;
}

void MakeUtf8Case(Rng& rng, WholeCase& whole) {
    Case& c = whole.c;
    c.scene = Sanitized(c.scene);
    c.script = Sanitized(c.script);
    whole.scenePath = rng.Pick(Strings{"sc\xc3\xa8ne-\xe4\xb8\xad.scene", "\xf0\x9f\x98\x80 take.scene",
                                       "\xce\xa9mega-\xc3\xa9.scene", "dossier-\xc3\xa9\\\xe4\xb8\xad.scene",
                                       "\xc3\x9f\\\xf0\x9f\x98\x80.scene"});
    whole.scriptPath = rng.Pick(Strings{"scr\xc3\xafpt-\xe5\x90\x8d.session", "\xf0\x9f\x8e\xa5 take.session",
                                        "\xd0\x96.session", "dossier-\xc3\xa9\\\xc3\xa9.session",
                                        "\xc3\x9f\\\xe5\x90\x8d.session"});
    whole.files = {{whole.scenePath, c.scene}, {whole.scriptPath, c.script}};
    // The script's own `scene` lines name the scene beside it.
    const std::size_t slash = whole.scriptPath.find('\\');
    if (slash != std::string::npos)
        whole.files.push_back({whole.scriptPath.substr(0, slash + 1) + SceneFileName, c.scene});
    whole.arguments = {"--scene", whole.scenePath, "--script", whole.scriptPath};
}

std::vector<Finding> CheckUtf8Paths(const WholeCase& whole, const Ran& ran) {
    for (const std::string* stream : {&ran.out, &ran.err}) {
        const std::string line = FirstLineNotUtf8(*stream);
        if (!line.empty())
            return {{"path", std::string(stream == &ran.out ? "standard output" : "standard error") +
                                 " has a line that is no UTF-8: " + Shown(line)}};
    }
    const std::string& script = whole.scriptPath;
    const std::string& scene = whole.scenePath;
    const bool scriptRead = HasLine(ran.out, "oculahost session " + script, false);
    if (!scriptRead && !HasLine(ran.err, "oculahost: " + script + ":", true))
        return {{"path", "the script was not read as " + Shown(script) + ": " +
                             Shown(ran.err.substr(0, ran.err.find('\n')))}};
    if (scriptRead && !HasLine(ran.out, "scene: " + scene + ", ", false) &&
        !HasLine(ran.err, "oculahost: " + scene + ":", true))
        return {{"path", "the scene was not read as " + Shown(scene) + ": " +
                             Shown(ran.err.substr(0, ran.err.find('\n')))}};
    return {};
}

}  // namespace fuzz
