#include "child_command_line.h"

namespace simhost {

std::string QuotedArgument(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, 2n + 1 backslashes read back as n and the quote itself.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    // Before the closing quote, 2n read back as n, and the quote still closes.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

std::string ChildCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line = "\"" + program + "\"";
    for (const auto& argument : arguments) line += " " + QuotedArgument(argument);
    return line;
}

}  // namespace simhost
