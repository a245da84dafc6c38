#pragma once

// The registry of the validator's checks, as the child process runs them:
// each hosts the plug-ins itself, puts one utility through one check and
// tells its result as a record (check_record.h: pass or fail, the check and
// the utility, its figures or what went wrong), with a doing record before
// each round for the parent to tell where a crash happened.

#include <string>
#include <vector>

#include "validation_options.h"

namespace simhost {

struct UtilityCheck {
    const char* name;
    int fromLevel;  // the lowest level that runs it
};
// In the order they run.
const std::vector<UtilityCheck>& UtilityChecks();
// Every plug-in file loaded and unloaded, again and again.
constexpr const char* LoadCheckName = "load";
// The plug-ins loaded once: a utility record for each utility found, for
// the parent to check (its load check among them, side by side), and no
// pass or fail of its own.
constexpr const char* UtilitiesListName = "utilities";

// options.check on options.utility in this process. 0 passed, 1 failed.
int RunCheckHere(const ValidationOptions& options);

std::string DefaultPluginFolder();

}  // namespace simhost
