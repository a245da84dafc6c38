#pragma once

// oculahost's command line: the options it knows, their help, and what a
// given command line asks for.

#include <string>

#include "session_output.h"
#include "validator.h"

namespace simhost {

struct CommandLine {
    bool help = false;  // -h or --help: nothing else is looked at
    bool list = false;
    bool version = false;
    bool window = false;
    std::string pluginFolder;  // empty: plugins\ beside the program
    std::string scenePath;
    std::string scriptPath;  // "-" is standard input
    std::string recordPath;  // --window --record: where the session is written as played
    ReportForm report = ReportForm::Text;
    // --validate, or a validator's child running one check (--validate-check);
    // its options are then in `validation` alone.
    bool validate = false;
    ValidationOptions validation;
};

// False with one line saying what is wrong (no "oculahost: " before it).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

// The usage lines and every option, for --help.
std::string CommandLineHelp();

// One line a person reads after an error.
const char* UsageHint();

}  // namespace simhost
