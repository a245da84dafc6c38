// The registry of the validator's checks: each check's name, the level it
// comes in at, its family's function and the scene it starts from.

#include "validation_checks.h"

#include <windows.h>

#include "text.h"
#include "validation_checker.h"

namespace simhost {

namespace {

using checks::Checker;

struct Registered {
    UtilityCheck check;
    Checker::Check run;
    bool extremeScene;  // nodes far beyond float range, huge scales, two aims from one eye
};

// In the order they run.
const Registered registered[] = {
    {{"open-close", 1}, &Checker::OpenClose, false},
    {{"controls", 1}, &Checker::Controls, false},
    {{"selection", checks::SelectionLevel}, &Checker::Selection, false},
    {{"picks", checks::PickLevel}, &Checker::Picks, false},
    {{"alloc", checks::AllocationLevel}, &Checker::Allocations, false},
    {{"faults", checks::FaultLevel}, &Checker::Faults, false},
    {{"dialogs", checks::PictureLevel}, &Checker::Dialogs, false},
    {{"far-nodes", checks::ExtremeLevel}, &Checker::FarNodes, true},
    {{"huge-scales", checks::ExtremeLevel}, &Checker::HugeScales, true},
    {{"tripod-eyes", checks::ExtremeLevel}, &Checker::TripodEyes, true},
    {{"host-values", checks::ExtremeLevel}, &Checker::HostValues, true},
};

}  // namespace

const std::vector<UtilityCheck>& UtilityChecks() {
    static const std::vector<UtilityCheck> list = [] {
        std::vector<UtilityCheck> checks;
        for (const Registered& r : registered) checks.push_back(r.check);
        return checks;
    }();
    return list;
}

std::string DefaultPluginFolder() { return ModuleFolder() + "\\plugins"; }

int RunCheckHere(const ValidationOptions& options) {
    AddVectoredExceptionHandler(1, checks::NotePluginFault);
    if (options.check == LoadCheckName) return checks::RunLoadCheck(options);
    if (options.check == UtilitiesListName) return checks::ListUtilities(options);
    const Registered* found = nullptr;
    for (const Registered& r : registered)
        if (options.check == r.check.name) found = &r;
    Checker checker(options);
    return checker.Run(found ? found->run : nullptr, found && found->extremeScene);
}

}  // namespace simhost
