#include "call_log.h"

#include <algorithm>

namespace simhost {

namespace {

bool IsControlInterfaceCall(const std::string& name) {
    return name == "SetupFloatSpinner" || name == "GetISpinner" || name == "GetICustButton" ||
           name == "ReleaseISpinner" || name == "ReleaseICustButton";
}

void CountCall(CallCounters& counters, const Call& call) {
    if (call.effect == CallEffect::HandedOut) {
        if (call.name == "AcquireActiveViewport") ++counters.viewportsAcquired;
        if (IsControlInterfaceCall(call.name)) ++counters.controlInterfacesGot;
    } else if (call.effect == CallEffect::TakenBack) {
        if (call.name == "ReturnViewport") ++counters.viewportsReturned;
        if (IsControlInterfaceCall(call.name)) ++counters.controlInterfacesReleased;
    }
    if (call.name == "RedrawViewports")
        ++counters.redrawViewports;
    else if (call.name == "RedrawEverything")
        ++counters.redrawEverything;
    else if (call.name == "RunHostCommand")
        ++counters.hostCommands;
}

}  // namespace

void CallLog::Record(Call::Direction direction, std::string name, std::string arguments, CallEffect effect) {
    calls_.push_back({direction, std::move(name), std::move(arguments), effect});
    // The counters balance what the plug-in asks of the host.
    if (direction == Call::ToHost) CountCall(counters_, calls_.back());
}

void CallLog::Clear() {
    calls_.clear();
    counters_ = {};
}

std::vector<std::string> CallLog::Names(const std::vector<std::string>& only) const {
    std::vector<std::string> names;
    for (const Call& call : calls_)
        if (only.empty() || std::find(only.begin(), only.end(), call.name) != only.end())
            names.push_back(call.name);
    return names;
}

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
