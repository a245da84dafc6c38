#include "faults.h"

#include <map>

#include "call_log.h"

namespace simhost {

namespace {

// The one list of names, in the order of Service.
const char* const serviceNames[] = {
    "SelectedNode",   "AcquireActiveViewport", "MainWindow",     "AddPanelPage",
    "MakeObject",     "MakeObjectNode",        "FindNodeByName", "Parameters",
    "ParameterBlock", "BaseObject",            "EvaluateAtTime", "ObjectReference",
    "CameraNode",     "ViewWindowOf",
};
constexpr int serviceCount = static_cast<int>(Service::ViewWindowOf) + 1;
// Stops the build when the enum and the list differ in length; it cannot notice a swapped order.
static_assert(sizeof serviceNames / sizeof serviceNames[0] == serviceCount, "a name for every service");

// Calls still to let through before the one that gives none, per armed service.
std::map<Service, int> armed;

}  // namespace

const char* ServiceName(Service service) { return serviceNames[static_cast<int>(service)]; }

std::optional<Service> ServiceNamed(const std::string& name) {
    for (int i = 0; i < serviceCount; ++i)
        if (name == serviceNames[i]) return static_cast<Service>(i);
    return std::nullopt;
}

const std::vector<std::string>& FaultableServices() {
    static const std::vector<std::string> names(std::begin(serviceNames), std::end(serviceNames));
    return names;
}

bool NoHostLeavesEmpty(Service service) { return service == Service::SelectedNode || service == Service::ViewWindowOf; }

bool ArmFault(Service service, int skip) {
    if (skip < 0) return false;
    // Arming a service again replaces its earlier count.
    armed[service] = skip;
    return true;
}

bool ArmFault(const std::string& service, int skip) {
    const std::optional<Service> named = ServiceNamed(service);
    return named && ArmFault(*named, skip);
}

void ClearFaults() { armed.clear(); }

bool TakeFault(CallLog* log, Service service) {
    if (armed.empty()) return false;
    auto it = armed.find(service);
    if (it == armed.end()) return false;
    if (it->second-- > 0) return false;
    armed.erase(it);
    if (log) log->Record(Call::ToHost, std::string_view(ServiceName(service)), "fault -> none");
    return true;
}

}  // namespace simhost
