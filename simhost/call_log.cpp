/*
 * Keeps the calls between host and plug-in in the order they were recorded, and beside them
 * running totals of what the plug-in got and gave back. Record feeds both; the queries read only
 * the list of calls, so they also see calls the totals leave out.
 */
#include "simhost/call_log.h"

#include <algorithm>

namespace simhost {

namespace {

// Handing out nothing, or taking back what was never handed out, is no
// interface or viewport got or returned.
bool CameToNothing(const std::string& arguments) {
    auto endsWith = [&](const std::string& tail) {
        // The size is tested first, as the unsigned subtraction would wrap for a text shorter than
        // the tail.
        return arguments.size() >= tail.size() && arguments.compare(arguments.size() - tail.size(), tail.size(), tail) == 0;
    };
    // An armed fault records "fault -> none", which ends in " -> none", so a viewport refused that
    // way is not counted as acquired.
    return arguments == "none" || endsWith(" -> none") || endsWith(" (not acquired)");
}

void CountCall(CallCounters& counters, const std::string& name, const std::string& arguments) {
    if (name == "AcquireActiveViewport") {
        if (!CameToNothing(arguments)) ++counters.viewportsAcquired;
    }
    else if (name == "ReturnViewport") {
        if (!CameToNothing(arguments)) ++counters.viewportsReturned;
    } else if (name == "SetupFloatSpinner" || name == "GetISpinner" || name == "GetICustButton") {
        if (!CameToNothing(arguments)) ++counters.controlInterfacesGot;
    } else if (name == "ReleaseISpinner" || name == "ReleaseICustButton") {
        if (!CameToNothing(arguments)) ++counters.controlInterfacesReleased;
    } else if (name == "RedrawViewports")
        ++counters.redrawViewports;
    else if (name == "RedrawEverything")
        ++counters.redrawEverything;
    else if (name == "RunHostCommand")
        ++counters.hostCommands;
}

}  // namespace

// Counting comes before the push, which moves the name and arguments away.
void CallLog::Record(Call::Direction direction, std::string name, std::string arguments) {
    // The counters balance what the plug-in asks of the host.
    if (direction == Call::ToHost) CountCall(counters_, name, arguments);
    calls_.push_back({direction, std::move(name), std::move(arguments)});
}

// Best called with nothing outstanding: a viewport acquired before and returned after leaves 0
// acquired against 1 returned.
void CallLog::Clear() {
    calls_.clear();
    counters_ = {};
}

// An empty filter lets every name through; repeats stay, in call order.
std::vector<std::string> CallLog::Names(const std::vector<std::string>& only) const {
    std::vector<std::string> names;
    for (const Call& call : calls_)
        if (only.empty() || std::find(only.begin(), only.end(), call.name) != only.end())
            names.push_back(call.name);
    return names;
}

// Takes both directions and calls that came to nothing, unlike the counters.
int CallLog::Count(const std::string& name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& call) { return call.name == name; }));
}

std::string CallLog::Dump() const {
    std::string text;
    for (const Call& call : calls_) {
        if (call.direction == Call::ToPlugin) text += "-> ";
        text += call.name + "(" + call.arguments + ")\n";
    }
    return text;
}

}  // namespace simhost
