#pragma once

#include <string>
#include <vector>

namespace bench {

// What the host's memory comes to, each row with its limit: the undo's bytes
// a node a step, and the process's peak, for every node of a scene aligned
// again and again; and a node's bytes in a scene of a great many. Printed
// as a table, written to memory.csv in `outDir`; the rows over their limits
// are added to `failed`. False when something could not run.
bool MeasureMemory(const std::string& outDir, std::vector<std::string>& failed);

}  // namespace bench
