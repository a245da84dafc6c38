#include "faults.h"

#include <algorithm>
#include <map>

#include "hostside.h"
#include "call_log.h"

namespace simhost {

namespace {
// Calls still to let through before the one that gives none, per armed service.
std::map<std::string, int> armed;
}  // namespace

const std::vector<std::string>& FaultableServices() {
    static const std::vector<std::string> services = {
        "SelectedNode",   "AcquireActiveViewport", "MainWindow",     "AddPanelPage",
        "MakeObject",     "MakeObjectNode",        "FindNodeByName", "Parameters",
        "ParameterBlock", "BaseObject",            "EvaluateAtTime", "ObjectReference",
        "CameraNode",     "ViewWindowOf",
    };
    return services;
}

bool ArmFault(const std::string& service, int skip) {
    const auto& known = FaultableServices();
    if (std::find(known.begin(), known.end(), service) == known.end() || skip < 0) return false;
    armed[service] = skip;
    return true;
}

void ClearFaults() { armed.clear(); }

bool TakeFault(CallLog* log, const char* service) {
    if (armed.empty()) return false;
    auto it = armed.find(service);
    if (it == armed.end()) return false;
    if (it->second-- > 0) return false;
    armed.erase(it);
    if (log) log->Record(Call::ToHost, service, "fault -> none");
    return true;
}

}  // namespace simhost
