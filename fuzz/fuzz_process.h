#pragma once

// Programs run as child processes, several at once, each with a time
// limit: its standard input given from a text, its output kept.

#include <windows.h>

#include <string>
#include <vector>

namespace fuzz {

struct Launch {
    std::string commandLine;  // UTF-8, the program first, as CreateProcessW takes it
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

// UTF-16 of UTF-8 text.
std::wstring Wide(const std::string& text);

// A word of a command line, quoted as CommandLineToArgv reads it back.
std::string Argument(const std::string& word);

// Removes the folder and everything in it.
void RemoveFolder(const std::string& folder);

// The folder this program lies in, without a trailing separator.
std::string ProgramFolder();
std::string FullPath(const std::string& path);

}  // namespace fuzz
