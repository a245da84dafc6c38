#pragma once

// The command line of a child process, written so that the child's
// CommandLineToArgvW, or its C runtime, reads back each argument as it was.

#include <string>
#include <vector>

namespace simhost {

// One argument in double quotes, by the rules those readers share: a quote
// is written \", the backslashes before a quote or before the closing quote
// are doubled, and any other backslash stays as it is.
std::string QuotedArgument(const std::string& argument);

// The program, then each argument, quoted and separated by spaces. The
// program's own name takes no escapes: a path holds no quote.
std::string ChildCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace simhost
