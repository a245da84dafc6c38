/*
 * Turns the logged calls into text in one pass, keeping their order.
 */
#include "call_lines.h"

#include <algorithm>

namespace support {

std::vector<std::string> CallLines(const simhost::CallLog& log, const std::vector<std::string>& only) {
    std::vector<std::string> lines;
    for (const simhost::Call& call : log.Calls()) {
        // An empty `only` lets every call through; otherwise the name must match an entry exactly.
        if (!only.empty() && std::find(only.begin(), only.end(), call.name) == only.end()) continue;
        lines.push_back((call.direction == simhost::Call::ToPlugin ? "-> " : "") + call.name + "(" +
                        call.arguments + ")");
    }
    return lines;
}

}  // namespace support
