#pragma once

// The scene's calls as the call log takes them, shared by the scene's files.

#include <string>

#include "call_log.h"
#include "hostsdk/plugin.h"

namespace simhost {

inline void Log(CallLog* log, CallName name, const std::string& arguments = {}) {
    if (log) log->Record(Call::ToHost, name, arguments);
}

inline std::string TimeText(TimeTick t) { return "t=" + std::to_string(t); }

}  // namespace simhost
