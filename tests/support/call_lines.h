#pragma once

// The stand-in host's call log as lines for SameSequence: "name(arguments)",
// calls into the plug-in marked "-> ".

#include <string>
#include <vector>

#include "call_log.h"

namespace support {

// Every call, or only the calls of the names in `only`, in order.
std::vector<std::string> CallLines(const simhost::CallLog& log, const std::vector<std::string>& only = {});

}  // namespace support
