#pragma once

// Programs run as child processes, several at once, each with a time
// limit: its standard input given from a text, its output kept.

#include <windows.h>

#include <string>
#include <vector>

namespace fuzz {

struct Launch {
    std::string commandLine;  // the program first, as CreateProcess takes it
    std::string input;        // what its standard input reads
    std::string folder;       // its working folder; its input and output files go there too
    DWORD limitMs = 30000;
};

// How a child ended. A child past its limit is ended, `timedOut`.
struct Ran {
    bool started = false;
    bool timedOut = false;
    DWORD exitCode = 0;
    std::string out, err;
    double seconds = 0;
};

// Runs every launch, `jobs` at a time; the results in the launches' order.
std::vector<Ran> RunAll(const std::vector<Launch>& launches, int jobs);

// A word of a command line, quoted as CommandLineToArgv reads it back.
std::string Argument(const std::string& word);

// The folder this program lies in, without a trailing separator.
std::string ProgramFolder();
std::string FullPath(const std::string& path);

}  // namespace fuzz
