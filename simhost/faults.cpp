#include "simhost/faults.h"

#include <algorithm>
#include <map>

#include "hostsdk/hostside.h"
#include "simhost/call_log.h"
#include "simhost/host.h"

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

// The host's way in, kept with the plan it arms; each service has only its one line.
bool Host::InjectFault(const std::string& service) {
    if (service != "alloc") return ArmFault(service);
    FailNextHeapAllocations(1);
    return true;
}

const std::vector<std::string>& Host::InjectableFaults() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"alloc"};
        all.insert(all.end(), FaultableServices().begin(), FaultableServices().end());
        return all;
    }();
    return names;
}

}  // namespace simhost
