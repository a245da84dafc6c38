#pragma once

// Whole-process cases: oculahost.exe itself, on a case's scene and script
// given on standard input or as a file, in every report form, and with the
// command line's options (the validator's among them) in random mixes; and
// cases of paths: device names, names past ASCII. Its exit code must be 0,
// 1 or 2, never a crash's, within a time limit; a JSON report must be JSON
// lines that give back the script's text.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_case.h"
#include "fuzz_play.h"
#include "fuzz_process.h"

namespace fuzz {

enum class WholeKind {
    StdinText,
    Json,
    Quiet,
    Options,
    Devices,       // scene files, pictures and scripts named as DOS devices, and names like them that are none
    Utf8Paths,     // a scene and a script of names past ASCII, named on a UTF-16 command line
    WholeOptions,  // --level given a whole number with a blank in it
};
const char* WholeKindName(WholeKind kind);
constexpr int WholeKinds = 7;

struct WholeCase {
    std::uint64_t seed = 0;
    WholeKind kind = WholeKind::StdinText;
    Case c;
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input
    DWORD limitMs = 20000;
    // Files besides the case's scene and script, by their path from its folder.
    std::vector<std::pair<std::string, std::string>> files;
    // Devices: the lines of the script that name a device (true) or a name
    // like one that is none (false), and whether the command line names one.
    std::map<int, bool> deviceLines;
    bool deviceArgument = false;
    // Paths past ASCII: the scene and the script as the command line names them.
    std::string scenePath, scriptPath;
};

WholeCase MakeWholeCase(std::uint64_t seed, const PanelNames& panel, const std::string& plugins);

// Writes the case and its other files into `folder`.
bool WriteWholeCase(const WholeCase& whole, const std::string& folder);

// The launch of oculahost.exe (`host`) in `folder`, where the case is written.
Launch LaunchOf(const WholeCase& whole, const std::string& host, const std::string& folder);

std::vector<Finding> CheckWhole(const WholeCase& whole, const Ran& ran);

// The kinds of paths (fuzz_paths.cpp) ----------------------------------------------

// The script's lines and the command line of a case of devices: a device
// must never be read or written as a file ("picture saved", a scene
// loaded), and a name that is none must be.
void MakeDeviceCase(Rng& rng, WholeCase& whole);
std::vector<Finding> CheckDevices(const WholeCase& whole, const Ran& ran);

// The case's scene and script written again under names past ASCII (its
// text made well-formed UTF-8), and named so on the command line: both are
// read, and every line of the output is UTF-8 that names them as written.
void MakeUtf8Case(Rng& rng, WholeCase& whole);
std::vector<Finding> CheckUtf8Paths(const WholeCase& whole, const Ran& ran);

// The command line as a person types it in the folder of the case.
std::string CommandText(const WholeCase& whole);

}  // namespace fuzz
