#pragma once

#include "validation_options.h"

namespace simhost {

// oculahost --validate [--level N] [--plugins DIR]: every plug-in of the
// folder loaded and unloaded, and every utility it registers put through the
// checks of the level, each in a child process of its own so that a crash
// fails that check and the run goes on. One line per check, then
// "N checks passed, M failed".
// Exit code: 0 when every check passed, 1 when one failed, 2 for a bad
// argument (oculahost's command line reads the options, the folder here).
int RunValidation(const ValidationOptions& options);

// The levels and what each adds, for --help and docs/validator.md.
const char* ValidationHelp();

}  // namespace simhost
