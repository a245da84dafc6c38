#pragma once

#include <string>
#include <vector>

#include "host.h"
#include "undo.h"

namespace simhost {

// The lines that say what undoing (or redoing) a step did, once it is done:
// "undo: Sphere02 removed", "undo: Box01 moved back to pos (-40, 30, 0)".
// `viewLabels` are the viewports' labels after it.
std::vector<std::string> DescribeReplay(const UndoStep& step, bool undone, const Scene& scene, const SimNode* grid,
                                        const std::vector<std::string>& viewLabels);

// Undoes (or redoes) the host's last step and says what that did, or
// "undo: nothing to undo".
std::vector<std::string> UndoAndTell(Host& host);
std::vector<std::string> RedoAndTell(Host& host);

}  // namespace simhost
