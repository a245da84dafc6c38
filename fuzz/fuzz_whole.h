#pragma once

// Whole-process cases: oculahost.exe itself, on a case's scene and script
// given on standard input or as a file, in every report form, and with the
// command line's options (the validator's among them) in random mixes. Its
// exit code must be 0, 1 or 2, never a crash's, within a time limit; a JSON
// report must be JSON lines that give back the script's text.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "fuzz_play.h"
#include "fuzz_process.h"

namespace fuzz {

enum class WholeKind { StdinText, Json, Quiet, Options };
const char* WholeKindName(WholeKind kind);
constexpr int WholeKinds = 4;

struct WholeCase {
    std::uint64_t seed = 0;
    WholeKind kind = WholeKind::StdinText;
    Case c;
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input
    DWORD limitMs = 20000;
};

WholeCase MakeWholeCase(std::uint64_t seed, const PanelNames& panel, const std::string& plugins);

// The launch of oculahost.exe (`host`) in `folder`, where the case is written.
Launch LaunchOf(const WholeCase& whole, const std::string& host, const std::string& folder);

std::vector<Finding> CheckWhole(const WholeCase& whole, const Ran& ran);

// The command line as a person types it in the folder of the case.
std::string CommandText(const WholeCase& whole);

}  // namespace fuzz
