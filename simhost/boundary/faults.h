#pragma once

#include <optional>
#include <string>
#include <vector>

namespace simhost {

class CallLog;

// Host services that a plug-in must be ready to get none from, made to give
// none for one call: "fault next SERVICE none" in a session, the validator's
// injected faults. One plan per process, like the one Host.
enum class Service {
    SelectedNode, AcquireActiveViewport, MainWindow, AddPanelPage, MakeObject,
    MakeObjectNode, FindNodeByName,   // the core interface
    Parameters, ParameterBlock, BaseObject,  // an object
    EvaluateAtTime, ObjectReference,  // a node: its state's object, its object
    CameraNode, ViewWindowOf,         // a viewport
};

// The service's name as the call log, scripts and messages write it.
const char* ServiceName(Service service);
// The service of that exact name; none for another.
std::optional<Service> ServiceNamed(const std::string& name);
// Every service's name, in the order of Service.
const std::vector<std::string>& FaultableServices();
// A service no real host leaves empty (a selected node in range, a
// viewport's window): made to give none only by the strictest checks.
bool NoHostLeavesEmpty(Service service);

// The service's call after the next `skip` ones gives none. False for a
// negative skip, or a name not in FaultableServices.
bool ArmFault(Service service, int skip = 0);
bool ArmFault(const std::string& service, int skip = 0);
void ClearFaults();
// Called by each service as it starts: true when this call is to give none.
// The call is then logged as handing out nothing ("SERVICE(fault -> none)").
bool TakeFault(CallLog* log, Service service);

}  // namespace simhost
