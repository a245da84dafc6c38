#pragma once

#include <string>
#include <vector>

#include "hostside.h"

namespace simhost {

// Every call across the host boundary, in order: the services a plug-in calls
// (core interface, handles, control functions and interfaces, host heap) and
// the operations the host calls on the plug-in's objects.
struct Call {
    enum Direction { ToHost, ToPlugin };
    Direction direction = ToHost;
    std::string name;       // "AcquireActiveViewport", "SetButtonChecked", "OnExit", ...
    std::string arguments;  // as text, "" when there are none
    CallEffect effect = CallEffect::None;  // what the plug-in was handed or gave back
};

// Counted from the calls' names and effects: a call that handed out nothing
// or took back what was never handed out counts for neither side.
struct CallCounters {
    int viewportsAcquired = 0;
    int viewportsReturned = 0;
    int controlInterfacesGot = 0;       // SetupFloatSpinner, GetISpinner, GetICustButton
    int controlInterfacesReleased = 0;  // ReleaseISpinner, ReleaseICustButton
    int redrawViewports = 0;
    int redrawEverything = 0;
    int hostCommands = 0;
};

class CallLog {
public:
    void Record(Call::Direction direction, std::string name, std::string arguments = {},
                CallEffect effect = CallEffect::None);
    void Clear();

    const std::vector<Call>& Calls() const { return calls_; }
    const CallCounters& Counters() const { return counters_; }

    // The names of the calls in order, optionally only those in `only`.
    std::vector<std::string> Names(const std::vector<std::string>& only = {}) const;
    int Count(const std::string& name) const;
    // "name(arguments)" one a line, for failure messages.
    std::string Dump() const;

private:
    std::vector<Call> calls_;
    CallCounters counters_;
};

}  // namespace simhost
