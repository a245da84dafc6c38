// The checks of what the host lends: each host-heap allocation failed in
// turn, each service that may give none giving none, one call at a time.

#include "validation_checker.h"

#include "hostside.h"
#include "faults.h"

namespace simhost::checks {

// Allocations are counted as the library reports them; the one after the
// counted ones is made to fail.
struct AllocationCounter {
    static Host* host;
    static int seen;
    static int failAt;  // -1: none
    static void Observe(void*, const char* call, const char* arguments, CallEffect effect) {
        if (host) host->Log().Record(Call::ToHost, std::string_view(call ? call : ""), arguments ? arguments : "", effect);
        if (lstrcmpA(call, "HeapAllocate") == 0 && effect == CallEffect::HandedOut && ++seen == failAt)
            FailNextHeapAllocations(1);
    }
};
Host* AllocationCounter::host = nullptr;
int AllocationCounter::seen = 0;
int AllocationCounter::failAt = -1;

std::string Checker::Allocations() {
    AllocationCounter::host = &host_;
    SetLibraryCallObserver(&AllocationCounter::Observe, nullptr);
    AllocationCounter::seen = 0;
    AllocationCounter::failAt = -1;
    if (!Round("the scenario with every allocation given", [&] { Scenario(); })) return {};
    const int allocations = AllocationCounter::seen;
    for (int k = 0; k < allocations; ++k) {
        AllocationCounter::seen = 0;
        AllocationCounter::failAt = k;
        if (k == 0) FailNextHeapAllocations(1);
        const bool passed =
            Round("allocation " + std::to_string(k + 1) + " of " + std::to_string(allocations) + " failed",
                  [&] { Scenario(); });
        FailNextHeapAllocations(0);
        if (!passed) return {};
    }
    FailNextHeapAllocations(1 << 20);
    const bool passed = Round("every allocation failed", [&] { Scenario(); });
    FailNextHeapAllocations(0);
    if (!passed) return {};
    return "each of " + std::to_string(allocations) + " allocation(s) failed in turn, then all of them";
}

std::string Checker::Faults() {
    // Services a real host may give none from, in the order of the table;
    // from NeverNoneLevel on also those it never leaves empty, after them.
    std::vector<std::string> services, neverEmpty;
    for (const std::string& name : FaultableServices())
        (NoHostLeavesEmpty(*ServiceNamed(name)) ? neverEmpty : services).push_back(name);
    if (options_.level >= NeverNoneLevel) services.insert(services.end(), neverEmpty.begin(), neverEmpty.end());
    host_.Log().Clear();
    if (!Round("the scenario with every service giving", [&] { Scenario(); })) return {};
    const auto calls = host_.Log().Calls();
    const int cap = 2 * options_.level;
    int injected = 0;
    for (const auto& service : services) {
        int made = 0;
        for (const auto& call : calls)
            if (call.direction == Call::ToHost && call.name == service) ++made;
        for (int k = 0; k < made && k < cap; ++k) {
            ArmFault(service, k);
            const bool passed = Round(service + " giving none at call " + std::to_string(k + 1) + " of " +
                                          std::to_string(made),
                                      [&] { Scenario(); });
            ClearFaults();
            if (!passed) return {};
            ++injected;
        }
    }
    return std::to_string(injected) + " faults of " + std::to_string(services.size()) + " services";
}

}  // namespace simhost::checks
