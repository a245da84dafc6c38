#pragma once

#include <string>
#include <vector>

#include "timed_session.h"

namespace bench {

// Deleting many nodes as one action: every node of the scene at `scenePath`
// (named `names`), that delete undone and redone, a session's delete line
// naming them all, and every other node of a chain of parents as long.
void MeasureDeletes(Bench& b, simhost::Host& host, int nodes, const std::string& scenePath,
                    const std::vector<std::string>& names, const std::string& outDir, std::vector<Measure>& measures);

}  // namespace bench
