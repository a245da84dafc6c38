#pragma once

// A case played in this process through the Session API, with what must
// hold for every input checked as it goes: after every action no node has a
// world transform that is not finite, and at the end undoing every step
// gives back the scene as it was after the last new scene, and redoing them
// the scene as the session left it.

#include <string>
#include <vector>

#include "fuzz_case.h"

namespace simhost {
class Host;
}

namespace fuzz {

// What went wrong in a case: `kind` is a word or two ("non-finite", "undo",
// "redo", "words", "refusal", "report line", "pick", "crash", "hang",
// "exit", "json", "device", "path", "option"), `detail` says where and what.
struct Finding {
    std::string kind;
    std::string detail;
};

struct PlayResult {
    std::vector<Finding> findings;
    bool sceneRefused = false;   // the scene file was refused: the case ran on the built-in scene
    bool scriptRefused = false;  // a bad line stopped the script before anything ran
    int actions = 0;             // lines played
    int undone = 0;              // steps undone and redone at the end
    std::string stopped;         // the message of the line that stopped the session, or of the refused script
};

// The scene as values, exactly: every node (who it is, its name, parent,
// object, every transform key and every parameter key), the selection and
// the active grid, and each node's line of `print scene` at time 0. The
// time and the views are left out: setting them is no step to undo.
std::vector<std::string> SceneState(simhost::Host& host);

// The controls of the utility's page, read from a host that opens it.
PanelNames ReadPanelNames(const std::string& plugins);

// Writes the case's scene and script into `folder` (made if need be).
bool WriteCase(const Case& c, const std::string& folder);

// Plays the case written in `folder` (WriteCase) on a new host with the
// plug-ins of `plugins`.
PlayResult PlayInProcess(const Case& c, const std::string& folder, const std::string& plugins);

}  // namespace fuzz
