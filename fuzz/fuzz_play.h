#pragma once

// A case played in this process through the Session API, with what must
// hold for every input checked as it goes (fuzz_sink.h), each line's words
// against the documented reading, and at the end: undoing every step gives
// back the scene as it was after the last new scene, and redoing them the
// scene as the session left it.

#include <string>
#include <vector>

#include "fuzz_case.h"
#include "fuzz_sink.h"

namespace fuzz {

// The controls of the utility's page, read from a host that opens it.
PanelNames ReadPanelNames(const std::string& plugins);

// Writes the case's scene and script into `folder` (made if need be).
bool WriteCase(const Case& c, const std::string& folder);

// Plays the case written in `folder` (WriteCase) on a new host with the
// plug-ins of `plugins`.
PlayResult PlayInProcess(const Case& c, const std::string& folder, const std::string& plugins);

}  // namespace fuzz
